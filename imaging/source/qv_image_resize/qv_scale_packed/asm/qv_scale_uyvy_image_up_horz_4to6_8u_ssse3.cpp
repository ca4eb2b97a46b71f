// UYVY 4:6 width row, SSSE3: compile-time shuffle and weight tables,
// whole groups a step, streaming stores on aligned rows.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_packed_fixed_body.h"

QV_PACKED_FIXED_ROW(qv_scale_uyvy_image_up_horz_4to6_8u_sse3s_asm, true, Group4to6, Average, row_4to6, average_table)
