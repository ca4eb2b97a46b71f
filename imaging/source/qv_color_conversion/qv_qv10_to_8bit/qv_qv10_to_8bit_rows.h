// QV10 reduced to 8-bit NV12, packed 4:2:2 and Y400: every byte is the top
// eight bits of its 10-bit sample.
#pragma once

#include "qv_cpu_features/qv_kernel_kinds.h"

QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_nv12_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_nv12_16u8u_sse3s_asm);

QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_xyzy_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_xyzy_16u8u_sse3s_asm);

QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_y400_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_y400_16u8u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_y400_16u8u_avx2_asm);
