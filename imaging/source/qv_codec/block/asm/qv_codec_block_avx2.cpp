// The AVX2 rows of the block transforms, sums and quantisers, on 256-bit
// vectors. One unit holds an instruction set's rows: its name gives them their
// compiler options.

#include "qv_codec/block/asm/qv_codec_dct_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"
#include "qv_codec/block/asm/qv_codec_idct_skeleton.h"
#include "qv_codec/block/asm/qv_codec_simd_vectors.h"
#include "qv_codec/block/asm/qv_codec_quant_skeleton.h"

#include <immintrin.h>
#include <cstddef>

// Two blocks a step in 256-bit vectors, then a last single one.
void qv_do_8x8_dct_scale_16s_avx2_asm(int16_t* psBlocks, uint32_t numBlocks)
{
    uint32_t b = 0;
    for (; b + 2 <= numBlocks; b += 2)
        dct_8x8_step<V256, qv_do_8x8_dct_scale_16s_avx2_asm>(psBlocks + 64 * size_t{b}, 4, false);
    if (b < numBlocks)
        dct_8x8_step<V128, qv_do_8x8_dct_scale_16s_avx2_asm>(psBlocks + 64 * size_t{b}, 4, false);
}

// Plain coefficients of 8-bit samples, two blocks a pass where their paths
// agree; deeper samples go to the reference, which honours their bit depth.
void qv_do_8x8_idct_16s_avx2_asm(const QV_IDCT_MCU* pMCU)
{
    if (pMCU->bitDepthMinus8 != 0) {
        qv_do_8x8_idct_16s_reference(pMCU);
        return;
    }
    idct_8x8_blocks_avx2<qv_do_8x8_idct_16s_avx2_asm>(pMCU->psMCU, pMCU->pNumLevels, pMCU->numBlocks, 0);
}

// Coefficients with four fraction bits, two blocks a pass where their paths
// agree.
void qv_do_8x8_idct_scaled_4_bits_16s_avx2_asm(const QV_IDCT_MCU* pMCU)
{
    idct_8x8_blocks_avx2<qv_do_8x8_idct_scaled_4_bits_16s_avx2_asm>(pMCU->psMCU, pMCU->pNumLevels, pMCU->numBlocks, 4);
}

// The block sum and the quantisers, two block rows a 256-bit vector.
using Rows = BlockRows<V256, ExactSteps<V256>>;

uint32_t qv_get_sum_of_abs_8x8_16s_avx2_asm(const int16_t* psBlock) { return Rows::sum_of_abs_8x8(psBlock); }

// Every block whole, four vectors of 16 products, with no test of its levels:
// a guess at the block's shape that the processor mispredicts costs more than
// the products saved.
void qv_inverse_quantize_blocks_16s_avx2_asm(const QV_INVERSE_QUANTIZING_PARAMETERS* p)
{
    __m256i t[4];
    for (int i = 0; i < 4; ++i)
        t[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p->psTable + 16 * i));
    for (uint32_t b = 0; b < p->numBlocks; ++b) {
        __m256i* block = reinterpret_cast<__m256i*>(p->psBlocks + 64 * size_t{b});
        for (int i = 0; i < 4; ++i)
            _mm256_storeu_si256(block + i, _mm256_mullo_epi16(_mm256_loadu_si256(block + i), t[i]));
    }
}

void qv_quantize_block_11bits_and_descale_16s_avx2_asm(int16_t* psDestination, uint32_t* pNumLevels,
                                                       const int16_t* psSource, const int16_t* psTable)
{
    Rows::quantize_block_11bits(psDestination, pNumLevels, psSource, psTable);
}

void qv_quantize_blocks_11bits_and_descale_16s_avx2_asm(const QV_QUANTIZE_PARAMETERS* p)
{
    Rows::quantize_blocks_11bits(p);
}

void qv_quantize_blocks_14bits_16s_avx2_asm(const QV_QUANTIZE_PARAMETERS* p) { Rows::quantize_blocks_14bits(p); }

void qv_quantize_blocks_on_value_16s_avx2_asm(const QV_QUANTIZE_PARAMETERS* p) { Rows::quantize_blocks_on_value(p); }
