// The SSSE3 rows of the block sums and quantisers, one block row a 128-bit
// vector. One unit holds an instruction set's rows: its name gives them their
// compiler options.

#include "qv_codec/block/asm/qv_codec_simd_vectors.h"
#include "qv_codec/block/qv_codec_block_rows.h"
#include "qv_codec/block/asm/qv_codec_quant_skeleton.h"

// The block sum and the quantisers, one block row a 128-bit vector.
using Rows = BlockRows<V128, ExactSteps<V128>>;

uint32_t qv_get_sum_of_abs_8x8_16s_sse3s_asm(const int16_t* psBlock) { return Rows::sum_of_abs_8x8(psBlock); }

void qv_quantize_block_11bits_and_descale_16s_sse3s_asm(int16_t* psDestination, uint32_t* pNumLevels,
                                                        const int16_t* psSource, const int16_t* psTable)
{
    Rows::quantize_block_11bits(psDestination, pNumLevels, psSource, psTable);
}

void qv_quantize_blocks_11bits_and_descale_16s_sse3s_asm(const QV_QUANTIZE_PARAMETERS* p)
{
    Rows::quantize_blocks_11bits(p);
}

void qv_quantize_blocks_14bits_16s_sse3s_asm(const QV_QUANTIZE_PARAMETERS* p) { Rows::quantize_blocks_14bits(p); }

void qv_quantize_blocks_on_value_16s_sse3s_asm(const QV_QUANTIZE_PARAMETERS* p) { Rows::quantize_blocks_on_value(p); }
