// UYVY 6:4 width row, SSSE3: compile-time shuffle and weight tables,
// whole groups a step, streaming stores on aligned rows.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_packed_fixed_body.h"

QV_PACKED_FIXED_ROW(qv_scale_uyvy_image_down_horz_6to4_8u_sse3s_asm, true, Group6to4, Madd, row_6to4, madd_table)
