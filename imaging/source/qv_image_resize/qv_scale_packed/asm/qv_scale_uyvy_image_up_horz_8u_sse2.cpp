// UYVY width enlarger of any ratio, SSE2 row: the end-aligned linear recurrence
// with weights rounded by the processor's conversion, two rows a pass.
// It keeps a unit of its own: in one unit with the other layout's row the
// enlarger's shared steps are inlined otherwise, and the row's code would
// change.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_packed_up_body.h"

QV_SCALE_PACKED_ROW(qv_scale_uyvy_image_up_horz_8u_sse2_asm) { qv_packed_up::enlarge<true, false>(pDestination, pSource); }
