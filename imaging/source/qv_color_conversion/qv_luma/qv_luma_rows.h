// Luma of the packed 4:2:2 orders: into Y400, or into a grey packed image
// with neutral chroma.
#pragma once

#include "qv_cpu_features/qv_kernel_kinds.h"

QV_IMAGE_PAIR_ROW(qv_convert_xyzy_to_y400_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_xyzy_to_y400_8u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_xyzy_to_y400_8u_avx2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_xyzy_to_xyzy_grayscale_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_xyzy_to_xyzy_grayscale_8u_sse3s_asm);
