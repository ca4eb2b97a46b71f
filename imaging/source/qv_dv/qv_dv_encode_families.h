// The ladders of the DV block encoding kernels.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_dv/qv_dv_encode_rows.h"

QV_KERNEL_FAMILY(qv_weight_block_15bits_dv_16s, function_t,
    QV_KERNEL_VARIANT(qv_weight_block_15bits_dv_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_block_15bits_dv_16s_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_weight_block_15bits_dv_16s_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_weight_block_15bits_dv_16s_sse41_asm, eCpu_sse41));

QV_KERNEL_FAMILY(qv_weight_block_15bits_dv100_16s, function_t,
    QV_KERNEL_VARIANT(qv_weight_block_15bits_dv100_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_block_15bits_dv100_16s_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_weight_block_15bits_dv100_16s_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_weight_block_15bits_dv100_16s_sse41_asm, eCpu_sse41));

// The VLC families' row 0 values are judged by qv_dv_encode_kernels_test
// (DvBlockEncoder.* against the standard's code list, DvSegmentEncoder.*
// read back by the segment decoders) and by qv_dv_encoder_oracle_test, whose
// frames libavcodec decodes; the other rows by qv_kernel_check against it.
QV_KERNEL_FAMILY(qv_encode_ac_vlc_dv_16s, function_t,
    QV_KERNEL_VARIANT(qv_encode_ac_vlc_dv_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_encode_ac_vlc_dv_16s_bmi_asm,   eCpu_bmi));

QV_KERNEL_FAMILY(qv_copy_ac_bits_vlc_dv_8u, function_t,
    QV_KERNEL_VARIANT(qv_copy_ac_bits_vlc_dv_8u_reference, eCpu_plain));
