// The SSE2 rows of the block transforms, sums and quantisers, on 128-bit
// vectors. One unit holds an instruction set's rows: its name gives them their
// compiler options.

#include "qv_codec/block/asm/qv_codec_dct_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"
#include "qv_codec/block/asm/qv_codec_idct_skeleton.h"
#include "qv_codec/block/asm/qv_codec_simd_vectors.h"
#include "qv_codec/block/asm/qv_codec_quant_skeleton.h"

// The whole source is read before the destination is written, so it may be the
// same block.
void qv_do_2x4x8_dct_scale_dv_16s_sse2_asm(int16_t* psDestinationBlock, const int16_t* psSourceBlock)
{
    dct_2x4x8<V128, qv_do_2x4x8_dct_scale_dv_16s_sse2_asm>(psDestinationBlock, psSourceBlock);
}

// One field-mode block, in 128-bit vectors.
void qv_do_2x4x8_idct_block_dv_16s_sse2_asm(int16_t* psBlock, uint32_t numLevels)
{
    idct_2x4x8_block<qv_do_2x4x8_idct_block_dv_16s_sse2_asm>(psBlock, numLevels);
}

// One block a step in 128-bit vectors.
void qv_do_8x8_dct_16s_sse2_asm(int16_t* psBlocks, uint32_t numBlocks)
{
    for (uint32_t b = 0; b < numBlocks; ++b)
        dct_8x8_step<V128, qv_do_8x8_dct_16s_sse2_asm>(psBlocks + 64 * size_t{b}, 4, true);
}

// Every bit depth through the prescale shift.
void qv_do_8x8_dct_scale15_16s_sse2_asm(int16_t* psBlocks, uint32_t numBlocks, uint32_t bitDepthMinus8)
{
    const int prescale = 4 - static_cast<int>(bitDepthMinus8);
    for (uint32_t b = 0; b < numBlocks; ++b)
        dct_8x8_step<V128, qv_do_8x8_dct_scale15_16s_sse2_asm>(psBlocks + 64 * size_t{b}, prescale, false);
}

// One block a step in 128-bit vectors.
void qv_do_8x8_dct_scale_16s_sse2_asm(int16_t* psBlocks, uint32_t numBlocks)
{
    for (uint32_t b = 0; b < numBlocks; ++b)
        dct_8x8_step<V128, qv_do_8x8_dct_scale_16s_sse2_asm>(psBlocks + 64 * size_t{b}, 4, false);
}

// Plain coefficients of 8-bit samples in 128-bit vectors; deeper samples go to
// the reference, which honours their bit depth.
void qv_do_8x8_idct_16s_sse2_asm(const QV_IDCT_MCU* pMCU)
{
    if (pMCU->bitDepthMinus8 != 0) {
        qv_do_8x8_idct_16s_reference(pMCU);
        return;
    }
    for (uint32_t i = 0; i < pMCU->numBlocks; ++i)
        idct_8x8_block<qv_do_8x8_idct_16s_sse2_asm>(pMCU->psMCU + 64 * size_t{i}, pMCU->pNumLevels[i], 0);
}

// One block of plain coefficients, in 128-bit vectors.
void qv_do_8x8_idct_block_16s_sse2_asm(int16_t* psBlock, uint32_t numLevels)
{
    idct_8x8_block<qv_do_8x8_idct_block_16s_sse2_asm>(psBlock, numLevels, 0);
}

// Coefficients with four fraction bits, in 128-bit vectors.
void qv_do_8x8_idct_scaled_4_bits_16s_sse2_asm(const QV_IDCT_MCU* pMCU)
{
    for (uint32_t i = 0; i < pMCU->numBlocks; ++i)
        idct_8x8_block<qv_do_8x8_idct_scaled_4_bits_16s_sse2_asm>(pMCU->psMCU + 64 * size_t{i}, pMCU->pNumLevels[i], 4);
}

// Row qv_get_sum_of_abs_8x8_16s_sse2_asm, one row a vector; -32768 counts
// 32767 (a saturating negation).
uint32_t qv_get_sum_of_abs_8x8_16s_sse2_asm(const int16_t* psBlock)
{
    using V = V128;
    using T = V::T;
    T sum = V::zero();
    for (int i = 0; i < 64; i += V::kLanes) {
        const T x = V::loadu(psBlock + i);
        sum = V::add32(sum, V::madd(V::max16(x, V::subs(V::zero(), x)), V::set16(1)));
    }
    return V::hsum32(sum);
}

// A block of 10 levels or fewer has only its 4x4 corner multiplied, where the
// first ten positions of both scans lie; the decoders clear every block first,
// so the rest is zero.
void qv_inverse_quantize_blocks_16s_sse2_asm(const QV_INVERSE_QUANTIZING_PARAMETERS* p)
{
    using V = V128;
    const V::T corner = V::setr16(-1, -1, -1, -1, 0, 0, 0, 0);
    for (uint32_t b = 0; b < p->numBlocks; ++b) {
        int16_t* block = p->psBlocks + 64 * size_t{b};
        if (p->pNumLevels[b] <= 10) {
            for (int r = 0; r < 4; ++r) {
                const V::T x = V::load(block + 8 * r);
                const V::T y = V::mullo(x, V::load(p->psTable + 8 * r));
                V::store(block + 8 * r, V::or_(V::and_(corner, y), V::andnot(corner, x)));
            }
        } else {
            for (int r = 0; r < 8; ++r)
                V::store(block + 8 * r, V::mullo(V::load(block + 8 * r), V::load(p->psTable + 8 * r)));
        }
    }
}

// The 16-bit products of the matrix and the scale; entry 0 is the DC
// multiplier of the precision alone, as MPEG-2 ignores the matrix there.
namespace {
// A plain copy of the default matrix: a standard container's accessors would
// be instantiated under this unit's options.
struct Matrix {
    alignas(16) int16_t v[64];
};
constexpr Matrix kDefault = [] {
    Matrix m{};
    for (int i = 0; i < 64; ++i)
        m.v[i] = static_cast<int16_t>(QuovantSoftware::codec::DefaultQuantizingMaxtrix[i]);
    return m;
}();
} // namespace

void qv_prepare_inverse_quantizing_matrix_mpeg2_16s_sse2_asm(int16_t* psMatrix, const int16_t* psUserMatrix,
                                                             uint32_t intra_dc_precision, uint32_t quantiser_scale)
{
    using V = V128;
    const int16_t* m = psUserMatrix ? psUserMatrix : kDefault.v;
    const V::T scale = V::set16(static_cast<int16_t>(quantiser_scale));
    for (int r = 0; r < 8; ++r) {
        V::T y = V::mullo(V::loadu(m + 8 * r), scale);
        if (r == 0)
            y = _mm_insert_epi16(y, 16 << (3 - intra_dc_precision), 0);
        V::store(psMatrix + 8 * r, y);
    }
}

// Row qv_quantize_block_11bits_and_descale_16s_sse2_asm, one row a vector;
// equal to the reference for table entries -8192..8191: the table is
// multiplied by 4 in 16 bits, then the high half rounded.
void qv_quantize_block_11bits_and_descale_16s_sse2_asm(int16_t* psDestination, uint32_t* pNumLevels,
                                                       const int16_t* psSource, const int16_t* psTable)
{
    using V = V128;
    using T = V::T;
    *pNumLevels = quantise_block<V>(psSource, psDestination, [&](T x, int i) { return descale15_by_high_half<V>(x, V::template slli16<2>(V::loadu(psTable + i))); });
}

// Row qv_quantize_blocks_11bits_and_descale_16s_sse2_asm, one row a vector;
// equal to the reference for table entries -8192..8191: the table is
// multiplied by 4 in 16 bits, then the high half rounded.
void qv_quantize_blocks_11bits_and_descale_16s_sse2_asm(const QV_QUANTIZE_PARAMETERS* p)
{
    using V = V128;
    using T = V::T;
    quantise_run<V>(p, [&](T x, int i) { return descale15_by_high_half<V>(x, V::template slli16<2>(V::loadu(p->psTable + i))); });
}

// Row qv_quantize_blocks_14bits_16s_sse2_asm, one row a vector; equal to the
// reference for sources -4096..4095: the source is multiplied by 8 in 16 bits,
// then the high half rounded.
void qv_quantize_blocks_14bits_16s_sse2_asm(const QV_QUANTIZE_PARAMETERS* p)
{
    using V = V128;
    using T = V::T;
    quantise_run<V>(p, [&](T x, int i) { return descale15_by_high_half<V>(V::template slli16<3>(x), V::loadu(p->psTable + i)); });
}

// Row qv_quantize_blocks_on_value_16s_sse2_asm, one row a vector; equal to the
// reference for AC sources -8192..8191: the source is multiplied by 4 in 16
// bits.
void qv_quantize_blocks_on_value_16s_sse2_asm(const QV_QUANTIZE_PARAMETERS* p)
{
    using V = V128;
    using T = V::T;
    quantise_on_value_run<V>(p, [](T x, T r) { return descale15_by_high_half<V>(V::template slli16<2>(x), r); });
}
