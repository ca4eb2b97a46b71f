// QV10 unpacked into the high-aligned 16-bit P01X and P21X formats and
// repacked into V210.
#pragma once

#include "qv_cpu_features/qv_kernel_kinds.h"

QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_p01x_16u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_p01x_16u_sse3s_asm);

QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_p21x_16u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_p21x_16u_sse3s_asm);

QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_v210_16u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_v210_16u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_v210_16u_avx2_asm);
