// The ladders of the DV block kernels.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_dv/qv_dv_block_rows.h"

QV_KERNEL_FAMILY(qv_inverse_quantize_block_dv_16s, function_t,
    QV_KERNEL_VARIANT(qv_inverse_quantize_block_dv_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quantize_block_dv_16s_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quantize_block_dv_16s_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_inverse_quantize_block_dv100_16s, function_t,
    QV_KERNEL_VARIANT(qv_inverse_quantize_block_dv100_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quantize_block_dv100_16s_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quantize_block_dv100_16s_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_inverse_quantize_block_dv100_16s_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_decode_ac_dv_16s, function_t,
    QV_KERNEL_VARIANT(qv_decode_ac_dv_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_decode_ac_dv_16s_sse2_asm,  eCpu_sse2),
    // BMI1 and LZCNT carry no SSE bits, so this mask is not nested in the
    // SSE2 row's: a processor with both takes it, being the last that fits.
    QV_KERNEL_VARIANT(qv_decode_ac_dv_16s_bmi_asm,   eCpu_bmi));

// The AC decoder's ladder, whose loop each row runs, and a BMI2 row.
QV_KERNEL_FAMILY(qv_decode_segment_vlc_dv_16s, function_t,
    QV_KERNEL_VARIANT(qv_decode_segment_vlc_dv_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_decode_segment_vlc_dv_16s_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_decode_segment_vlc_dv_16s_bmi_asm,   eCpu_bmi),
    QV_KERNEL_VARIANT(qv_decode_segment_vlc_dv_16s_bmi2_asm,  eCpu_bmi2));
