// Reference kernels of the 4x4, 8x8 and pair inverse transforms: dequantise,
// transform, add to the prediction in the plane and move the cursor past
// the coefficients consumed.
#include "qv_h264_functions/c/qv_h264_inverse_transform_reference.h"

#include <type_traits>

using namespace qv_h264_transform_detail;

// The block transforms of the pair kernels: 16 residual values from 16
// coefficients; with dc, position 0 takes dc unscaled and is never read.
template <class R>
void qv_inverse_quant_transform_block_4x4_h264(R* dst, const R* src, const uint16_t* quantMatrix, int shift)
{
    // Dequantised values go to a local array, so the caller's coefficients are left unchanged.
    R d[16];
    // Each position has its own factor, and shift is qP / 6. A coefficient of 3 with factor 10 and
    // shift 2 becomes 30 << 2 = 120.
    for (int k = 0; k < 16; ++k)
        d[k] = dequant_quant_4x4(src[k], quantMatrix[k], shift);
    transform_4x4(d, dst);
}

// Overload for blocks whose DC was transformed separately. Starting the loop at 1 keeps dc from
// being scaled a second time.
template <class R>
void qv_inverse_quant_transform_block_4x4_h264(R* dst, const R* src, R dc, const uint16_t* quantMatrix, int shift)
{
    R d[16];
    d[0] = dc;
    for (int k = 1; k < 16; ++k)
        d[k] = dequant_quant_4x4(src[k], quantMatrix[k], shift);
    transform_4x4(d, dst);
}

// Matrix version. It takes the full Qp instead of a ready shift, because below qP 24 the helper
// rounds and shifts right. At qP 0, coefficient 3 with entry 160 gives (480 + 8) >> 4 = 30, which
// equals the flat 3 * 10.
template <class R>
void qv_inverse_scale_transform_block_4x4_h264(R* dst, const R* src, const uint16_t* scaleMatrix, uint32_t Qp)
{
    R d[16];
    for (int k = 0; k < 16; ++k)
        d[k] = dequant_scale_4x4(src[k], scaleMatrix[k], Qp);
    transform_4x4(d, dst);
}

template <class R>
void qv_inverse_scale_transform_block_4x4_h264(R* dst, const R* src, R dc, const uint16_t* scaleMatrix, uint32_t Qp)
{
    R d[16];
    // dc comes from the DC kernels, which have already applied their own scaling, so it goes
    // straight into the transform.
    d[0] = dc;
    for (int k = 1; k < 16; ++k)
        d[k] = dequant_scale_4x4(src[k], scaleMatrix[k], Qp);
    transform_4x4(d, dst);
}

namespace {

// The sample type decides the clipping limit: one-byte samples clip to 255, wider ones to the
// maximum for bitDepth.
template <class Rec>
using data_of = std::remove_pointer_t<decltype(Rec::pPlane)>;
// Qualifiers are stripped so that the type can declare the writable local arrays below even if the
// record points at const coefficients.
template <class Rec>
using residual_of = std::remove_cv_t<std::remove_pointer_t<decltype(Rec::pCoeffs)>>;

// Flat or matrix dequantisation of one 4x4 block, the only difference
// between the Quant and Scale kernels.
struct Quant {
    // Static policy class: the transform_add templates call Mode::block and Mode::coefficient_8x8,
    // so Quant and Scale must offer the same signatures.
    template <class Rec, class R>
    static void block(const Rec* p, R* r, const R* src)
    {
        // Qp is split into a table row and a shift: Qp 28 uses row 4 and shifts left by 4.
        qv_inverse_quant_transform_block_4x4_h264(r, src, DefaultScaleTable4x4[p->Qp % 6].data(), static_cast<int>(p->Qp / 6));
    }
    template <class Rec, class R>
    static void block(const Rec* p, R* r, const R* src, R dc)
    {
        qv_inverse_quant_transform_block_4x4_h264(r, src, dc, DefaultScaleTable4x4[p->Qp % 6].data(), static_cast<int>(p->Qp / 6));
    }
    template <class Rec, class R>
    static R coefficient_8x8(const Rec* p, R c, int k)
    {
        // The full Qp is passed along with the table entry because the 8x8 helper changes from a
        // rounded right shift to a left shift at qP 12.
        return dequant_quant_8x8(c, DefaultScaleTable8x8[p->Qp % 6][k], p->Qp);
    }
};

// Same interface as Quant, but the factors come from the record. Only qP / 6 is applied here, so
// pScaleMatrix must already be the matrix for qP % 6.
struct Scale {
    template <class Rec, class R>
    static void block(const Rec* p, R* r, const R* src)
    {
        qv_inverse_scale_transform_block_4x4_h264(r, src, p->pScaleMatrix, p->Qp);
    }
    template <class Rec, class R>
    static void block(const Rec* p, R* r, const R* src, R dc)
    {
        qv_inverse_scale_transform_block_4x4_h264(r, src, dc, p->pScaleMatrix, p->Qp);
    }
    template <class Rec, class R>
    static R coefficient_8x8(const Rec* p, R c, int k)
    {
        return dequant_scale_8x8(c, p->pScaleMatrix[k], p->Qp);
    }
};

// One 4x4 block at column offset x of the record's plane, from the cursor.
template <class Mode, class Rec>
void transform_add_4x4(Rec* p, int x)
{
    using R = residual_of<Rec>;
    // The prediction has to be in the plane before this runs, because the residual is added to the
    // samples found there. pPlane itself is not moved; x selects the left or right block of a
    // pair.
    R r[16];
    Mode::block(p, r, p->pCoeffs);
    add_block(p->pPlane + x, p->planeStride, r, 4, max_sample<data_of<Rec>>(p->bitDepth));
    // Moving the cursor is what lets a second call read the next block, so calls must follow the
    // order of the blocks in the run.
    p->pCoeffs += 16;
}

// As transform_add_4x4, with the DC value supplied. The block still occupies 16 entries in the
// run, although entry 0 is not used, so the cursor moves by 16.
template <class Mode, class Rec>
void transform_add_4x4_with_dc(Rec* p, int x, residual_of<Rec> dc)
{
    using R = residual_of<Rec>;
    R r[16];
    Mode::block(p, r, p->pCoeffs, dc);
    add_block(p->pPlane + x, p->planeStride, r, 4, max_sample<data_of<Rec>>(p->bitDepth));
    p->pCoeffs += 16;
}

// For a block without coded coefficients. It has no entries in the run, so the cursor must stay
// for the next coded block. The added amount is (dc + 32) >> 6: 31 adds 0, 32 adds 1 and 64 adds
// 1, as the full transform would give with the other 15 values at 0.
template <class Rec>
void dc_only(Rec* p, int x, residual_of<Rec> dc)
{
    add_dc_only(p->pPlane + x, p->planeStride, dc, max_sample<data_of<Rec>>(p->bitDepth));
}

template <class Mode, class Rec>
void transform_add_8x8(Rec* p)
{
    using R = residual_of<Rec>;
    // Two buffers of 64 are used: d holds the dequantised input and r the rounded residual.
    R d[64], r[64];
    // k is passed along because the factor depends on the position within the block.
    for (int k = 0; k < 64; ++k)
        d[k] = Mode::coefficient_8x8(p, p->pCoeffs[k], k);
    transform_8x8(d, r);
    add_block(p->pPlane, p->planeStride, r, 8, max_sample<data_of<Rec>>(p->bitDepth));
    // An 8x8 block takes 64 entries from the run, the same as four 4x4 blocks.
    p->pCoeffs += 64;
}

} // namespace

void qv_inverse_quant_transform_add_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    transform_add_4x4<Quant>(pParams, 0);
}

void qv_inverse_quant_transform_add_block_8x8_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    transform_add_8x8<Quant>(pParams);
}

void qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    // The left block goes first. It advances the cursor by 16, which is how the right block finds
    // its own coefficients.
    transform_add_4x4<Quant>(pParams, 0);
    transform_add_4x4<Quant>(pParams, 4);
}

void qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs)
{
    // DCs[0] belongs to the left block and DCs[1] to the right one. Only the left block has
    // coefficients, so the run advances by 16 in total.
    transform_add_4x4_with_dc<Quant>(pParams, 0, DCs[0]);
    dc_only(pParams, 4, DCs[1]);
}

void qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs)
{
    // The left block gets its DC alone and does not touch the cursor, so the next 16 coefficients
    // go to the right block.
    dc_only(pParams, 0, DCs[0]);
    transform_add_4x4_with_dc<Quant>(pParams, 4, DCs[1]);
}

void qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs)
{
    // Both blocks are coded: 32 entries are consumed, the left block's first.
    transform_add_4x4_with_dc<Quant>(pParams, 0, DCs[0]);
    transform_add_4x4_with_dc<Quant>(pParams, 4, DCs[1]);
}

void qv_inverse_quant_transform_add_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    // The 32s entry points run the same templates with 32-bit coefficients; the clipping limit
    // follows the record's sample type and bitDepth.
    transform_add_4x4<Quant>(pParams, 0);
}

void qv_inverse_quant_transform_add_block_8x8_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    transform_add_8x8<Quant>(pParams);
}

void qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    transform_add_4x4<Quant>(pParams, 0);
    transform_add_4x4<Quant>(pParams, 4);
}

void qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    // The DC array has the same element width as the record's coefficients, so no value is cut on
    // the way into the transform.
    transform_add_4x4_with_dc<Quant>(pParams, 0, DCs[0]);
    dc_only(pParams, 4, DCs[1]);
}

void qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    dc_only(pParams, 0, DCs[0]);
    transform_add_4x4_with_dc<Quant>(pParams, 4, DCs[1]);
}

void qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    transform_add_4x4_with_dc<Quant>(pParams, 0, DCs[0]);
    transform_add_4x4_with_dc<Quant>(pParams, 4, DCs[1]);
}

void qv_inverse_scale_transform_add_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    // The Scale entry points differ from the Quant ones only in where the factors come from; block
    // order, cursor movement and clipping are the same.
    transform_add_4x4<Scale>(pParams, 0);
}

void qv_inverse_scale_transform_add_block_8x8_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    // All 64 entries of pScaleMatrix are read here, against 16 for a 4x4 block.
    transform_add_8x8<Scale>(pParams);
}

void qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    transform_add_4x4<Scale>(pParams, 0);
    transform_add_4x4<Scale>(pParams, 4);
}

void qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs)
{
    // The DC is taken as it is in matrix mode as well; pScaleMatrix[0] is not applied to it.
    transform_add_4x4_with_dc<Scale>(pParams, 0, DCs[0]);
    dc_only(pParams, 4, DCs[1]);
}

void qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs)
{
    dc_only(pParams, 0, DCs[0]);
    transform_add_4x4_with_dc<Scale>(pParams, 4, DCs[1]);
}

void qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs)
{
    transform_add_4x4_with_dc<Scale>(pParams, 0, DCs[0]);
    transform_add_4x4_with_dc<Scale>(pParams, 4, DCs[1]);
}

void qv_inverse_scale_transform_add_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    transform_add_4x4<Scale>(pParams, 0);
}

void qv_inverse_scale_transform_add_block_8x8_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    transform_add_8x8<Scale>(pParams);
}

void qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    transform_add_4x4<Scale>(pParams, 0);
    transform_add_4x4<Scale>(pParams, 4);
}

void qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    transform_add_4x4_with_dc<Scale>(pParams, 0, DCs[0]);
    dc_only(pParams, 4, DCs[1]);
}

void qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    dc_only(pParams, 0, DCs[0]);
    transform_add_4x4_with_dc<Scale>(pParams, 4, DCs[1]);
}

void qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    transform_add_4x4_with_dc<Scale>(pParams, 0, DCs[0]);
    transform_add_4x4_with_dc<Scale>(pParams, 4, DCs[1]);
}

// Adding DC values alone does not depend on the dequantisation: one kernel
// serves both modes.
void qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams,
                                                                           const int16_t* DCs)
{
    // No coefficients are read and the cursor does not move. Two DC values of 0 leave the samples
    // as they were, apart from clipping to the range.
    dc_only(pParams, 0, DCs[0]);
    dc_only(pParams, 4, DCs[1]);
}

void qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams,
                                                                           const int32_t* DCs)
{
    dc_only(pParams, 0, DCs[0]);
    dc_only(pParams, 4, DCs[1]);
}
