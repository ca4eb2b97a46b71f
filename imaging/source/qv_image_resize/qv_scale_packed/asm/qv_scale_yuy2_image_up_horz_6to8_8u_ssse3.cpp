// YUY2 6:8 width row, SSSE3: compile-time shuffle and weight tables,
// whole groups a step, streaming stores on aligned rows.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_packed_fixed_body.h"

QV_PACKED_FIXED_ROW(qv_scale_yuy2_image_up_horz_6to8_8u_sse3s_asm, false, Group6to8, Madd, row_6to8, madd_table)
