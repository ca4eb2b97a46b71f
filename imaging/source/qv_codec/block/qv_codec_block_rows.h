// Signatures and rows of the block families: activity, quantisers, inverse
// quantiser, MPEG-2 matrix, DCT and inverse DCT. The only header the asm/
// units of these families see.
#pragma once

#include "qv_codec/qv_codec_block_constants.h"
#include "qv_codec/qv_codec_records.h"

#include <cstdint>

// The kinds several families here share: the quantisers' parameter record,
// the inverse DCT's MCU record and the in-place block transforms.
namespace qv_quantize_kind {
using function_t = void (*)(const QV_QUANTIZE_PARAMETERS* pQuantizeParams);
}
// Repeats the signature of qv_quantize_kind::function_t; change both together, or the rows no
// longer fit the pointer type of their ladder.
#define QV_QUANTIZE_ROW(name) void name(const QV_QUANTIZE_PARAMETERS* pQuantizeParams)

namespace qv_idct_mcu_kind {
using function_t = void (*)(const QV_IDCT_MCU* pMCU);
}
// A mismatch with the function_t above would not show here but where a ladder takes the address of
// the row.
#define QV_IDCT_MCU_ROW(name) void name(const QV_IDCT_MCU* pMCU)

// The forward DCTs that transform numBlocks blocks in place, and the
// inverse DCTs of one block in place with numLevels coefficients set.
namespace qv_dct_blocks_kind {
using function_t = void (*)(int16_t* psBlocks, uint32_t numBlocks);
}
// numBlocks counts blocks, not values: 6 blocks span 6 * 64 = 384 int16_t.
#define QV_DCT_BLOCKS_ROW(name) void name(int16_t* psBlocks, uint32_t numBlocks)

namespace qv_idct_block_kind {
using function_t = void (*)(int16_t* psBlock, uint32_t numLevels);
}
// The parameter types equal those of QV_DCT_BLOCKS_ROW, so the compiler accepts a forward row in
// an inverse ladder and cannot catch numBlocks passed as numLevels.
#define QV_IDCT_BLOCK_ROW(name) void name(int16_t* psBlock, uint32_t numLevels)

namespace qv_get_sum_of_abs_8x8_16s_namespace {
using function_t = uint32_t (*)(const int16_t* psBlock);
}
// Needs the 32-bit result: 64 values of magnitude 32768 add up to 2097152.
uint32_t qv_get_sum_of_abs_8x8_16s_reference(const int16_t* psBlock);
// Rows named after an instruction set may run only where the processor has it; elsewhere they can
// fault on an illegal instruction. Go through the ladder instead of calling one directly.
uint32_t qv_get_sum_of_abs_8x8_16s_sse2_asm(const int16_t* psBlock);
uint32_t qv_get_sum_of_abs_8x8_16s_sse3s_asm(const int16_t* psBlock);
uint32_t qv_get_sum_of_abs_8x8_16s_avx2_asm(const int16_t* psBlock);

// The reference works in 32 bits, which the largest product leaves room for: 32768 * 32768 + 8192
// = 1073750016.
QV_QUANTIZE_ROW(qv_quantize_blocks_14bits_16s_reference);
QV_QUANTIZE_ROW(qv_quantize_blocks_14bits_16s_sse2_asm);
QV_QUANTIZE_ROW(qv_quantize_blocks_14bits_16s_sse3s_asm);
QV_QUANTIZE_ROW(qv_quantize_blocks_14bits_16s_avx2_asm);

// One psTable serves the whole run, while pNumLevels needs room for numBlocks counts.
QV_QUANTIZE_ROW(qv_quantize_blocks_11bits_and_descale_16s_reference);
QV_QUANTIZE_ROW(qv_quantize_blocks_11bits_and_descale_16s_sse2_asm);
QV_QUANTIZE_ROW(qv_quantize_blocks_11bits_and_descale_16s_sse3s_asm);
QV_QUANTIZE_ROW(qv_quantize_blocks_11bits_and_descale_16s_avx2_asm);

namespace qv_quantize_block_11bits_and_descale_16s_namespace {
using function_t = void (*)(int16_t* psDestination, uint32_t* pNumLevels, const int16_t* psSource,
                            const int16_t* psTable);
}
// pNumLevels points to a single count here. The reference finishes entry i before it reads entry i
// + 1, so it also works with source and destination being the same array.
void qv_quantize_block_11bits_and_descale_16s_reference(int16_t* psDestination, uint32_t* pNumLevels,
                                                        const int16_t* psSource, const int16_t* psTable);
void qv_quantize_block_11bits_and_descale_16s_sse2_asm(int16_t* psDestination, uint32_t* pNumLevels,
                                                       const int16_t* psSource, const int16_t* psTable);
void qv_quantize_block_11bits_and_descale_16s_sse3s_asm(int16_t* psDestination, uint32_t* pNumLevels,
                                                        const int16_t* psSource, const int16_t* psTable);
void qv_quantize_block_11bits_and_descale_16s_avx2_asm(int16_t* psDestination, uint32_t* pNumLevels,
                                                       const int16_t* psSource, const int16_t* psTable);

// The reference indexes InverseQValues with qValue, so the field must be in range, even for the
// values that only copy.
QV_QUANTIZE_ROW(qv_quantize_blocks_on_value_16s_reference);
QV_QUANTIZE_ROW(qv_quantize_blocks_on_value_16s_sse2_asm);
QV_QUANTIZE_ROW(qv_quantize_blocks_on_value_16s_sse3s_asm);
QV_QUANTIZE_ROW(qv_quantize_blocks_on_value_16s_avx2_asm);

namespace qv_quantize_on_value_16s_namespace {
using function_t = uint16_t (*)(uint16_t value, uint32_t qValue);
}
// The value is unsigned, so there is no sign to round around: with a reciprocal of 16384, 3 gives
// (49152 + 16384) >> 15 = 2.
uint16_t qv_quantize_on_value_16s_reference(uint16_t value, uint32_t qValue);

namespace qv_inverse_quantize_blocks_16s_namespace {
using function_t = void (*)(const QV_INVERSE_QUANTIZING_PARAMETERS* pInverseQuantizingParam);
}
// One pointer like the quantisers, but to a different record, so the types keep the two directions
// apart.
void qv_inverse_quantize_blocks_16s_reference(const QV_INVERSE_QUANTIZING_PARAMETERS* pInverseQuantizingParam);
void qv_inverse_quantize_blocks_16s_sse2_asm(const QV_INVERSE_QUANTIZING_PARAMETERS* pInverseQuantizingParam);
void qv_inverse_quantize_blocks_16s_avx2_asm(const QV_INVERSE_QUANTIZING_PARAMETERS* pInverseQuantizingParam);
void qv_inverse_quantize_blocks_16s_avx512bw_asm(const QV_INVERSE_QUANTIZING_PARAMETERS* pInverseQuantizingParam);

namespace qv_prepare_inverse_quantizing_matrix_mpeg2_16s_namespace {
using function_t = void (*)(int16_t* psMatrix, const int16_t* psUserMatrix, uint32_t intra_dc_precision,
                            uint32_t quantiser_scale);
}
// psMatrix receives 64 entries. Entry 0 depends on the precision alone, from 128 at precision 0
// down to 16 at precision 3, and quantiser_scale does not touch it.
void qv_prepare_inverse_quantizing_matrix_mpeg2_16s_reference(int16_t* psMatrix, const int16_t* psUserMatrix,
                                                              uint32_t intra_dc_precision, uint32_t quantiser_scale);
// Has to accept a null psUserMatrix as the reference does, falling back to the default factors.
void qv_prepare_inverse_quantizing_matrix_mpeg2_16s_sse2_asm(int16_t* psMatrix, const int16_t* psUserMatrix,
                                                             uint32_t intra_dc_precision, uint32_t quantiser_scale);

// The coefficients overwrite the samples, so a caller that still needs the samples must copy them
// first.
QV_DCT_BLOCKS_ROW(qv_do_8x8_dct_16s_reference);
QV_DCT_BLOCKS_ROW(qv_do_8x8_dct_16s_sse2_asm);
QV_DCT_BLOCKS_ROW(qv_do_8x8_dct_16s_avx_asm);

// Same signature as the unscaled rows above; only the name tells which scale the coefficients come
// out in.
QV_DCT_BLOCKS_ROW(qv_do_8x8_dct_scale_16s_reference);
QV_DCT_BLOCKS_ROW(qv_do_8x8_dct_scale_16s_sse2_asm);
QV_DCT_BLOCKS_ROW(qv_do_8x8_dct_scale_16s_avx_asm);
QV_DCT_BLOCKS_ROW(qv_do_8x8_dct_scale_16s_avx2_asm);
QV_DCT_BLOCKS_ROW(qv_do_8x8_dct_scale_16s_avx512bwvl_asm);

namespace qv_do_8x8_dct_scale15_16s_namespace {
using function_t = void (*)(int16_t* psBlocks, uint32_t numBlocks, uint32_t bitDepthMinus8);
}
// The depth is an argument because the samples alone do not reveal it; 12-bit samples pass 4.
void qv_do_8x8_dct_scale15_16s_reference(int16_t* psBlocks, uint32_t numBlocks, uint32_t bitDepthMinus8);
void qv_do_8x8_dct_scale15_16s_sse2_asm(int16_t* psBlocks, uint32_t numBlocks, uint32_t bitDepthMinus8);

namespace qv_do_2x4x8_dct_scale_dv_16s_namespace {
using function_t = void (*)(int16_t* psDestinationBlock, const int16_t* psSourceBlock);
}
// The source is const, so the samples survive the transform.
void qv_do_2x4x8_dct_scale_dv_16s_reference(int16_t* psDestinationBlock, const int16_t* psSourceBlock);
void qv_do_2x4x8_dct_scale_dv_16s_sse2_asm(int16_t* psDestinationBlock, const int16_t* psSourceBlock);
void qv_do_2x4x8_dct_scale_dv_16s_avx_asm(int16_t* psDestinationBlock, const int16_t* psSourceBlock);

// The scale of the coefficients is not part of the signature. The core takes it as log2DataScaled,
// and a DC of 80 gives 10 at scale 0 but (80 + 64) >> 7 = 1 at scale 4, so picking the wrong MCU
// family goes wrong without an error.
QV_IDCT_MCU_ROW(qv_do_8x8_idct_16s_reference);
QV_IDCT_MCU_ROW(qv_do_8x8_idct_16s_sse2_asm);
QV_IDCT_MCU_ROW(qv_do_8x8_idct_16s_avx_asm);
QV_IDCT_MCU_ROW(qv_do_8x8_idct_16s_avx2_asm);
QV_IDCT_MCU_ROW(qv_do_8x8_idct_16s_avx512bw_asm);

QV_IDCT_MCU_ROW(qv_do_8x8_idct_scaled_4_bits_16s_reference);
QV_IDCT_MCU_ROW(qv_do_8x8_idct_scaled_4_bits_16s_sse2_asm);
QV_IDCT_MCU_ROW(qv_do_8x8_idct_scaled_4_bits_16s_avx_asm);
QV_IDCT_MCU_ROW(qv_do_8x8_idct_scaled_4_bits_16s_avx2_asm);

// Portable code on every processor, as this family has no faster row.
QV_IDCT_MCU_ROW(qv_do_8x8_idct_scaled15_16s_reference);

// numLevels is unsigned here but int32_t in the core; counts up to 64 pass between the two
// unchanged.
QV_IDCT_BLOCK_ROW(qv_do_8x8_idct_block_16s_reference);
QV_IDCT_BLOCK_ROW(qv_do_8x8_idct_block_16s_sse2_asm);
QV_IDCT_BLOCK_ROW(qv_do_8x8_idct_block_16s_avx_asm);

// For blocks coded with the 2-4-8 transform; an 8x8 row would read the same coefficients as other
// frequencies.
QV_IDCT_BLOCK_ROW(qv_do_2x4x8_idct_block_dv_16s_reference);
QV_IDCT_BLOCK_ROW(qv_do_2x4x8_idct_block_dv_16s_sse2_asm);
QV_IDCT_BLOCK_ROW(qv_do_2x4x8_idct_block_dv_16s_avx_asm);
