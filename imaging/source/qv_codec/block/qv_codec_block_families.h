// The ladders of the block families, rows in rising order.
#pragma once

#include "qv_codec/block/qv_codec_block_rows.h"
#include "qv_cpu_features/qv_kernel_dispatch.h"

// Lists, for each block operation, the interchangeable kernels and the processor level each one
// needs, starting with the portable reference. The public entry points call through impl::p in the
// family's namespace, so the rows of a family must share one signature. That signature is a shared
// kind where several families agree, and otherwise the function_t of the family's own namespace.
// The reference sets the expected bits for the rows above it, so a change to its rounding has to
// be carried into them as well.
QV_KERNEL_FAMILY(qv_get_sum_of_abs_8x8_16s, function_t,
    QV_KERNEL_VARIANT(qv_get_sum_of_abs_8x8_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_get_sum_of_abs_8x8_16s_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_get_sum_of_abs_8x8_16s_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_get_sum_of_abs_8x8_16s_avx2_asm,  eCpu_avx2));

// A row here has two results to match: the levels, rounded as (product + 8192) >> 14, and one
// level count per block.
QV_KERNEL_FAMILY(qv_quantize_blocks_14bits_16s, qv_quantize_kind::function_t,
    QV_KERNEL_VARIANT(qv_quantize_blocks_14bits_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_quantize_blocks_14bits_16s_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_quantize_blocks_14bits_16s_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_quantize_blocks_14bits_16s_avx2_asm,  eCpu_avx2));

// The reference loops over the single-block reference below, so a change to that function's
// rounding alters what the rows of both families must return.
QV_KERNEL_FAMILY(qv_quantize_blocks_11bits_and_descale_16s, qv_quantize_kind::function_t,
    QV_KERNEL_VARIANT(qv_quantize_blocks_11bits_and_descale_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_quantize_blocks_11bits_and_descale_16s_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_quantize_blocks_11bits_and_descale_16s_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_quantize_blocks_11bits_and_descale_16s_avx2_asm,  eCpu_avx2));

// Takes loose pointers instead of the parameter record, which is why it cannot use
// qv_quantize_kind.
QV_KERNEL_FAMILY(qv_quantize_block_11bits_and_descale_16s, function_t,
    QV_KERNEL_VARIANT(qv_quantize_block_11bits_and_descale_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_quantize_block_11bits_and_descale_16s_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_quantize_block_11bits_and_descale_16s_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_quantize_block_11bits_and_descale_16s_avx2_asm,  eCpu_avx2));

// A row has to keep both cases of the reference: qValue below 2 copies the block, and from 2 up
// the DC is copied while the 63 AC values are scaled.
QV_KERNEL_FAMILY(qv_quantize_blocks_on_value_16s, qv_quantize_kind::function_t,
    QV_KERNEL_VARIANT(qv_quantize_blocks_on_value_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_quantize_blocks_on_value_16s_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_quantize_blocks_on_value_16s_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_quantize_blocks_on_value_16s_avx2_asm,  eCpu_avx2));

// Row 0 alone: its values are judged by qv_codec_test's
// Quantizers.OnValueExamplesOnEveryRow (known values, and equal to the block
// quantiser on a non-negative AC).
QV_KERNEL_FAMILY(qv_quantize_on_value_16s, function_t,
    QV_KERNEL_VARIANT(qv_quantize_on_value_16s_reference, eCpu_plain));

// There is no sse3s row here, so a processor below AVX2 has nothing faster than the SSE2 kernel.
QV_KERNEL_FAMILY(qv_inverse_quantize_blocks_16s, function_t,
    QV_KERNEL_VARIANT(qv_inverse_quantize_blocks_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quantize_blocks_16s_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quantize_blocks_16s_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_inverse_quantize_blocks_16s_avx512bw_asm, eCpu_avx512bw));

// Rows must keep the low 16 bits of each product, as the reference does: a factor of 83 at scale
// 112 gives 9296.
QV_KERNEL_FAMILY(qv_prepare_inverse_quantizing_matrix_mpeg2_16s, function_t,
    QV_KERNEL_VARIANT(qv_prepare_inverse_quantizing_matrix_mpeg2_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_prepare_inverse_quantizing_matrix_mpeg2_16s_sse2_asm,  eCpu_sse2));

// AVX without AVX2 still has integer vectors of 128 bits, eight int16_t, so its row handles no
// more values per instruction than the SSE2 one.
QV_KERNEL_FAMILY(qv_do_8x8_dct_16s, qv_dct_blocks_kind::function_t,
    QV_KERNEL_VARIANT(qv_do_8x8_dct_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_do_8x8_dct_16s_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_do_8x8_dct_16s_avx_asm,   eCpu_avx));

// The top row needs AVX-512BW for 16-bit lanes and AVX-512VL for the shorter vector lengths, hence
// a level of its own rather than eCpu_avx512bw.
QV_KERNEL_FAMILY(qv_do_8x8_dct_scale_16s, qv_dct_blocks_kind::function_t,
    QV_KERNEL_VARIANT(qv_do_8x8_dct_scale_16s_reference,      eCpu_plain),
    QV_KERNEL_VARIANT(qv_do_8x8_dct_scale_16s_sse2_asm,       eCpu_sse2),
    QV_KERNEL_VARIANT(qv_do_8x8_dct_scale_16s_avx_asm,        eCpu_avx),
    QV_KERNEL_VARIANT(qv_do_8x8_dct_scale_16s_avx2_asm,       eCpu_avx2),
    QV_KERNEL_VARIANT(qv_do_8x8_dct_scale_16s_avx512bwvl_asm, eCpu_avx512bwvl));

// The extra bitDepthMinus8 argument keeps this family out of qv_dct_blocks_kind.
QV_KERNEL_FAMILY(qv_do_8x8_dct_scale15_16s, function_t,
    QV_KERNEL_VARIANT(qv_do_8x8_dct_scale15_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_do_8x8_dct_scale15_16s_sse2_asm,  eCpu_sse2));

// Reads one block and writes another, so it has its own signature too.
QV_KERNEL_FAMILY(qv_do_2x4x8_dct_scale_dv_16s, function_t,
    QV_KERNEL_VARIANT(qv_do_2x4x8_dct_scale_dv_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_do_2x4x8_dct_scale_dv_16s_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_do_2x4x8_dct_scale_dv_16s_avx_asm,   eCpu_avx));

// Shares its signature with the two scaled families below. A row listed under the wrong one would
// still compile, so check the names when adding rows.
QV_KERNEL_FAMILY(qv_do_8x8_idct_16s, qv_idct_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_do_8x8_idct_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_do_8x8_idct_16s_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_do_8x8_idct_16s_avx_asm,   eCpu_avx),
    QV_KERNEL_VARIANT(qv_do_8x8_idct_16s_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_do_8x8_idct_16s_avx512bw_asm, eCpu_avx512bw));

// Stops at AVX2, one row short of the unscaled family.
QV_KERNEL_FAMILY(qv_do_8x8_idct_scaled_4_bits_16s, qv_idct_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_do_8x8_idct_scaled_4_bits_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_do_8x8_idct_scaled_4_bits_16s_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_do_8x8_idct_scaled_4_bits_16s_avx_asm,   eCpu_avx),
    QV_KERNEL_VARIANT(qv_do_8x8_idct_scaled_4_bits_16s_avx2_asm,  eCpu_avx2));

// Row 0 alone: its values are judged by qv_codec_test's
// InverseTransform.FifteenBitCoefficientsAtEveryDepth (the exact inverse at
// every depth) and InverseTransform.DcOnlyOnEveryPathAndRow.
QV_KERNEL_FAMILY(qv_do_8x8_idct_scaled15_16s, qv_idct_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_do_8x8_idct_scaled15_16s_reference, eCpu_plain));

// The shared core changes path at 2 levels and above 10, and its paths round differently. A row
// that switched at other counts could differ from the reference in the last bit.
QV_KERNEL_FAMILY(qv_do_8x8_idct_block_16s, qv_idct_block_kind::function_t,
    QV_KERNEL_VARIANT(qv_do_8x8_idct_block_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_do_8x8_idct_block_16s_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_do_8x8_idct_block_16s_avx_asm,   eCpu_avx));

// Same signature as the 8x8 family above, so the compiler cannot tell them apart; the caller must
// choose by the transform the block was coded with.
QV_KERNEL_FAMILY(qv_do_2x4x8_idct_block_dv_16s, qv_idct_block_kind::function_t,
    QV_KERNEL_VARIANT(qv_do_2x4x8_idct_block_dv_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_do_2x4x8_idct_block_dv_16s_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_do_2x4x8_idct_block_dv_16s_avx_asm,   eCpu_avx));
