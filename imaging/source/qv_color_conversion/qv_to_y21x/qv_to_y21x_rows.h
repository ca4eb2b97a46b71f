// High-aligned 16-bit planar and semi-planar 4:2:0 and 4:2:2 (P01X, P21X)
// and low-aligned S420/S422 packed into Y210/Y216.
#pragma once

#include "qv_cpu_features/qv_kernel_kinds.h"

QV_IMAGE_PAIR_ROW(qv_convert_p01x_to_y21x_16u_reference);

QV_IMAGE_PAIR_ROW(qv_convert_p21x_to_y21x_16u_reference);

QV_IMAGE_PAIR_ROW(qv_convert_s420_to_y21x_16u_reference);

QV_IMAGE_PAIR_ROW(qv_convert_s422_to_y21x_16u_reference);
