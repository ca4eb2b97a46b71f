// Packed 4:2:2 two-dimensional enlarger 1:2, AVX2 row: the horizontal sums of
// each source row once per band, two 16-byte vectors a 256-bit register.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_packed_up2d_body.h"

QV_PACKED_UP2D_ROW(qv_scale_yxyz_image_up_1to2_8u_avx2_asm, 1, 2, 2, 16)
