// UYVY 8:6 width row, SSSE3: compile-time shuffle and weight tables,
// whole groups a step, streaming stores on aligned rows.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_packed_fixed_body.h"

QV_PACKED_FIXED_ROW(qv_scale_uyvy_image_down_horz_8to6_8u_sse3s_asm, true, Group8to6, Madd, row_8to6, madd_table)
