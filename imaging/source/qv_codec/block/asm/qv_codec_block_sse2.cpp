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

// The 8x8 transforms, one block a step in 128-bit vectors.
void qv_do_8x8_dct_16s_sse2_asm(int16_t* psBlocks, uint32_t numBlocks)
{
    dct_8x8_blocks<qv_do_8x8_dct_16s_sse2_asm>(psBlocks, numBlocks, 4, true);
}

// Every bit depth through the prescale shift.
void qv_do_8x8_dct_scale15_16s_sse2_asm(int16_t* psBlocks, uint32_t numBlocks, uint32_t bitDepthMinus8)
{
    const int prescale = 4 - static_cast<int>(bitDepthMinus8);
    dct_8x8_blocks<qv_do_8x8_dct_scale15_16s_sse2_asm>(psBlocks, numBlocks, prescale, false);
}

void qv_do_8x8_dct_scale_16s_sse2_asm(int16_t* psBlocks, uint32_t numBlocks)
{
    dct_8x8_blocks<qv_do_8x8_dct_scale_16s_sse2_asm>(psBlocks, numBlocks, 4, false);
}

void qv_do_8x8_idct_16s_sse2_asm(const QV_IDCT_MCU* pMCU) { idct_8x8_mcu_8bit<qv_do_8x8_idct_16s_sse2_asm>(pMCU); }

void qv_do_8x8_idct_block_16s_sse2_asm(int16_t* psBlock, uint32_t numLevels)
{
    idct_8x8_block<qv_do_8x8_idct_block_16s_sse2_asm>(psBlock, numLevels, 0);
}

void qv_do_8x8_idct_scaled_4_bits_16s_sse2_asm(const QV_IDCT_MCU* pMCU)
{
    idct_8x8_mcu<qv_do_8x8_idct_scaled_4_bits_16s_sse2_asm>(pMCU, 4);
}

// The block sum and the quantisers, one block row a 128-bit vector.
using Rows = BlockRows<V128, HighHalfSteps<V128>>;

uint32_t qv_get_sum_of_abs_8x8_16s_sse2_asm(const int16_t* psBlock) { return Rows::sum_of_abs_8x8(psBlock); }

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

void qv_quantize_block_11bits_and_descale_16s_sse2_asm(int16_t* psDestination, uint32_t* pNumLevels,
                                                       const int16_t* psSource, const int16_t* psTable)
{
    Rows::quantize_block_11bits(psDestination, pNumLevels, psSource, psTable);
}

void qv_quantize_blocks_11bits_and_descale_16s_sse2_asm(const QV_QUANTIZE_PARAMETERS* p)
{
    Rows::quantize_blocks_11bits(p);
}

void qv_quantize_blocks_14bits_16s_sse2_asm(const QV_QUANTIZE_PARAMETERS* p) { Rows::quantize_blocks_14bits(p); }

void qv_quantize_blocks_on_value_16s_sse2_asm(const QV_QUANTIZE_PARAMETERS* p) { Rows::quantize_blocks_on_value(p); }
