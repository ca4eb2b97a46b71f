// Packed 4:2:2 two-dimensional enlarger 1to2, SSSE3 row: the horizontal sums of
// each source row once per band, one period of destination pixels a step.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_packed_up2d_body.h"

QV_PACKED_UP2D_ROW(qv_scale_yxyz_image_up_1to2_8u_sse3s_asm, 1, 2, 2, 8)
