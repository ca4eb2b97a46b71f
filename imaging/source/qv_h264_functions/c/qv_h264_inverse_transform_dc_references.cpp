// Reference kernels of the luma DC (Intra 16x16) and chroma DC transforms:
// dequantised DC values for the pair kernels; no sample is written.
#include "qv_h264_functions/c/qv_h264_inverse_transform_reference.h"

#include <type_traits>

using namespace qv_h264_transform_detail;

// 4x4 Hadamard, rows then columns, every sum at the coefficient width; the
// cursor stays where it is.
template <class Rec>
void qv_inverse_hadamard_luma_dc_h264(const Rec* pParams, decltype(pParams->pValues) f)
{
    using R = std::remove_pointer_t<decltype(pParams->pValues)>;
    const R* c = pParams->pCoeffs;
    // Row pass into t. With c[0] = 64 as the only nonzero input, row 0 of t becomes 64, 64, 64, 64
    // and the other rows stay 0; the column pass then spreads 64 to all 16 outputs.
    R t[16];
    for (int i = 0; i < 4; ++i) {
        const R* s = c + 4 * i;
        const R a = narrow<R>(int64_t{s[0]} + s[1]), b = narrow<R>(int64_t{s[0]} - s[1]);
        const R e = narrow<R>(int64_t{s[2]} + s[3]), g = narrow<R>(int64_t{s[2]} - s[3]);
        t[4 * i + 0] = narrow<R>(int64_t{a} + e);
        t[4 * i + 1] = narrow<R>(int64_t{a} - e);
        // The four outputs carry the sign patterns + + + +, + + - -, + - - + and + - + -. Swapping
        // b - g with b + g would exchange output columns 2 and 3.
        t[4 * i + 2] = narrow<R>(int64_t{b} - g);
        t[4 * i + 3] = narrow<R>(int64_t{b} + g);
    }
    // The same butterfly goes down the columns. Neither pass rounds or shifts down, so the gain
    // stays in f for the callers to remove while dequantising.
    for (int j = 0; j < 4; ++j) {
        const R a = narrow<R>(int64_t{t[j]} + t[4 + j]), b = narrow<R>(int64_t{t[j]} - t[4 + j]);
        const R e = narrow<R>(int64_t{t[8 + j]} + t[12 + j]), g = narrow<R>(int64_t{t[8 + j]} - t[12 + j]);
        f[j] = narrow<R>(int64_t{a} + e);
        f[4 + j] = narrow<R>(int64_t{a} - e);
        f[8 + j] = narrow<R>(int64_t{b} - g);
        f[12 + j] = narrow<R>(int64_t{b} + g);
    }
}

// The flat factor 16 is folded into the shifts, so the branch lies at qP 12.
template <class Rec>
void qv_inverse_quant_transform_luma_dc_block_h264_reference(Rec* pParams)
{
    using R = std::remove_pointer_t<decltype(pParams->pValues)>;
    // The transform fills a local array first, and pValues is written only in the final loop.
    R f[16];
    qv_inverse_hadamard_luma_dc_h264(pParams, f);
    const uint32_t qp = pParams->Qp;
    const int a = static_cast<int>(qp / 6);
    // All 16 values are luma DC terms, so they share the factor of position 0; the other entries
    // of the table row are not used here.
    const int32_t n = DefaultScaleTable4x4[qp % 6][0];
    // From qP 12 the shift goes left and is exact; below that it goes right and needs half a unit
    // added first. With f 3, n 10 and qP 0 the result is (30 + 2) >> 2 = 8. Testing qp before
    // shifting also keeps both shift counts from going negative.
    for (int k = 0; k < 16; ++k)
        pParams->pValues[k] = qp >= 12 ? narrow<R>(int64_t{f[k]} * shl32(n, a - 2))
                                       : narrow<R>(narrow<int32_t>(int64_t{f[k]} * n + (int64_t{1} << (1 - a))) >> (2 - a));
}

// Matrix counterpart of the flat luma DC kernel. The matrix entries carry the factor 16
// themselves, which moves the branch from qP 12 to qP 36.
template <class Rec>
void qv_inverse_scale_transform_luma_dc_block_h264_reference(Rec* pParams)
{
    using R = std::remove_pointer_t<decltype(pParams->pValues)>;
    R f[16];
    qv_inverse_hadamard_luma_dc_h264(pParams, f);
    const uint32_t qp = pParams->Qp;
    const int a = static_cast<int>(qp / 6);
    // Only entry 0 of the matrix is used, and it is not indexed by qP, so the caller has to pass
    // the matrix that belongs to qP % 6.
    const int64_t ls = pParams->pScaleMatrix[0];
    // With f 5, ls 160 and qP 24, a is 4 and the result is (800 + 2) >> 2 = 200. The flat kernel
    // gets the same from n 10: 5 * 10 << 2 = 200.
    for (int k = 0; k < 16; ++k)
        pParams->pValues[k] = qp >= 36 ? narrow<R>(int64_t{f[k]} * shl32(ls, a - 6))
                                       : narrow<R>(narrow<int32_t>(int64_t{f[k]} * ls + (int64_t{1} << (5 - a))) >> (6 - a));
}

namespace {

// Takes the coefficient width from the record, so one template body serves both the 16s and the
// 32s entry points.
template <class Rec>
using residual_of = std::remove_pointer_t<decltype(Rec::pValues)>;

// 2x2 transform of the first four entries of the DC slot, in 32 bits.
template <class Rec>
void chroma_420_dc(Rec* p, int64_t ls, int downShift)
{
    using R = residual_of<Rec>;
    // The four inputs are read in raster order, two per row, and widened so that the sums below
    // cannot overflow before they are cut to 32 bits.
    const int64_t c00 = p->pCoeffs[0], c01 = p->pCoeffs[1], c10 = p->pCoeffs[2], c11 = p->pCoeffs[3];
    const int32_t f[4] = {narrow<int32_t>(c00 + c01 + c10 + c11), narrow<int32_t>(c00 - c01 + c10 - c11),
                          narrow<int32_t>(c00 + c01 - c10 - c11), narrow<int32_t>(c00 - c01 - c10 + c11)};
    const int a = static_cast<int>(p->Qp / 6);
    // Scales up by qP / 6 first and then shifts down without rounding. At qP 0 with f 3, the flat
    // factor 10 gives 30 >> 1 = 15, and the matrix factor 160 gives 480 >> 5 = 15.
    for (int k = 0; k < 4; ++k)
        p->pValues[k] = narrow<R>(shl32(narrow<int32_t>(f[k] * ls), a) >> downShift);
    // Only four entries are read, but the DC slot occupies 16 in the run, so the cursor skips the
    // whole slot to reach whatever follows it.
    p->pCoeffs += 16;
}

// 4x2 transform (rows of 2) with qP + 3.
template <class Rec>
void chroma_422_dc(Rec* p, int64_t ls)
{
    using R = residual_of<Rec>;
    // The input is read as four rows of two: entry 2 * i + j is row i, column j.
    const R* c = p->pCoeffs;
    // A (4x4 Hadamard) on the columns, then B (2x2) on the rows.
    int32_t t[8];
    for (int j = 0; j < 2; ++j) {
        const int64_t c0 = c[j], c1 = c[2 + j], c2 = c[4 + j], c3 = c[6 + j];
        t[0 + j] = narrow<int32_t>(c0 + c1 + c2 + c3);
        t[2 + j] = narrow<int32_t>(c0 + c1 - c2 - c3);
        t[4 + j] = narrow<int32_t>(c0 - c1 - c2 + c3);
        t[6 + j] = narrow<int32_t>(c0 - c1 + c2 - c3);
    }
    // The DC values use a qP raised by 3, and both the shift and the branch follow the raised
    // value. Qp 33 gives qpDc 36, so b is 6 and the left shift is by 0.
    const uint32_t qpDc = p->Qp + 3;
    const int b = static_cast<int>(qpDc / 6);
    for (int i = 0; i < 4; ++i) {
        const int32_t f0 = narrow<int32_t>(int64_t{t[2 * i]} + t[2 * i + 1]);
        const int32_t f1 = narrow<int32_t>(int64_t{t[2 * i]} - t[2 * i + 1]);
        for (int j = 0; j < 2; ++j) {
            // Each product is formed in 64 bits and cut to 32 before the shift. Below qpDc 36 half
            // a unit is added first: at qpDc 30, b is 5 and the step is (prod + 1) >> 1.
            const int64_t prod = int64_t{j ? f1 : f0} * ls;
            p->pValues[2 * i + j] = qpDc >= 36 ? narrow<R>(shl32(narrow<int32_t>(prod), b - 6))
                                               : narrow<R>(narrow<int32_t>(prod + (int64_t{1} << (5 - b))) >> (6 - b));
        }
    }
    // Eight values are read, but the slot is 16 entries long here too.
    p->pCoeffs += 16;
}

// No DC block: zero values, the cursor stays.
template <class Rec>
void zero_dc(Rec* p, int count)
{
    // Only the first count values are cleared, which must match the number the caller goes on to
    // read. The cursor stays because an uncoded DC block has no slot in the run.
    for (int k = 0; k < count; ++k)
        p->pValues[k] = 0;
}

} // namespace

template <class Rec>
void qv_inverse_quant_transform_chroma_422_dc_block_h264_reference(Rec* pParams)
{
    // The factor 16 lifts the flat table value to the scale of a matrix entry, so both modes can
    // share the shifts in chroma_422_dc. The table row follows the raised qP: Qp 4 selects row 7 %
    // 6 = 1.
    chroma_422_dc(pParams, 16 * int64_t{DefaultScaleTable4x4[(pParams->Qp + 3) % 6][0]});
}

// The caller's matrix is already the one for qP + 3.
template <class Rec>
void qv_inverse_scale_transform_chroma_422_dc_block_h264_reference(Rec* pParams)
{
    chroma_422_dc(pParams, pParams->pScaleMatrix[0]);
}

void qv_inverse_quant_transform_luma_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    qv_inverse_quant_transform_luma_dc_block_h264_reference(pParams);
}

void qv_inverse_scale_transform_luma_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    qv_inverse_scale_transform_luma_dc_block_h264_reference(pParams);
}

void qv_inverse_quant_transform_chroma_420_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    // The flat factor lacks the 16 that matrix entries contain, hence a down-shift of 1 here
    // against 5 in the matrix kernel.
    chroma_420_dc(pParams, DefaultScaleTable4x4[pParams->Qp % 6][0], 1);
}

void qv_inverse_scale_transform_chroma_420_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    chroma_420_dc(pParams, pParams->pScaleMatrix[0], 5);
}

void qv_inverse_quant_transform_chroma_422_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    qv_inverse_quant_transform_chroma_422_dc_block_h264_reference(pParams);
}

void qv_inverse_scale_transform_chroma_422_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    qv_inverse_scale_transform_chroma_422_dc_block_h264_reference(pParams);
}

void qv_inverse_quant_transform_chroma_420_dc_no_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    // Four values, one for each 4x4 block of a 4:2:0 component.
    zero_dc(pParams, 4);
}

void qv_inverse_quant_transform_chroma_422_dc_no_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    // Eight values, since a 4:2:2 component has twice as many 4x4 blocks.
    zero_dc(pParams, 8);
}

void qv_inverse_scale_transform_chroma_420_dc_no_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    zero_dc(pParams, 4);
}

void qv_inverse_scale_transform_chroma_422_dc_no_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    zero_dc(pParams, 8);
}

void qv_inverse_quant_transform_luma_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    // Same template as the 16s entry point, but the record's wider value type makes the Hadamard
    // sums wrap at 32 bits instead of 16.
    qv_inverse_quant_transform_luma_dc_block_h264_reference(pParams);
}

void qv_inverse_scale_transform_luma_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    qv_inverse_scale_transform_luma_dc_block_h264_reference(pParams);
}

void qv_inverse_quant_transform_chroma_420_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    chroma_420_dc(pParams, DefaultScaleTable4x4[pParams->Qp % 6][0], 1);
}

void qv_inverse_scale_transform_chroma_420_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    chroma_420_dc(pParams, pParams->pScaleMatrix[0], 5);
}

void qv_inverse_quant_transform_chroma_422_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    qv_inverse_quant_transform_chroma_422_dc_block_h264_reference(pParams);
}

void qv_inverse_scale_transform_chroma_422_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    qv_inverse_scale_transform_chroma_422_dc_block_h264_reference(pParams);
}

void qv_inverse_quant_transform_chroma_420_dc_no_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    zero_dc(pParams, 4);
}

void qv_inverse_quant_transform_chroma_422_dc_no_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    zero_dc(pParams, 8);
}

void qv_inverse_scale_transform_chroma_420_dc_no_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    zero_dc(pParams, 4);
}

void qv_inverse_scale_transform_chroma_422_dc_no_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    zero_dc(pParams, 8);
}
