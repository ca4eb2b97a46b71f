// Y41P to 4:2:2 (packed UYVY, YUY2, YVYU and Y16 blocks): signatures and
// rows. Width a multiple of 8 (16 for Y16); whole groups only.
#pragma once

#include "qv_cpu_features/qv_kernel_kinds.h"

QV_IMAGE_PAIR_ROW(qv_convert_y41p_to_uyvy_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_y41p_to_uyvy_8u_sse2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_y41p_to_yuy2_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_y41p_to_yuy2_8u_sse2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_y41p_to_yvyu_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_y41p_to_yvyu_8u_sse2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_y41p_to_y16_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_y41p_to_y16_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_y41p_to_y16_8u_sse3s_asm);
