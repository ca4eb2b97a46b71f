// The dispatched YADIF row entry points: each goes through its family's
// pointer, set on the first call for the processor.
#include "qv_video_processing/qv_deinterlace_row_yadif_families.h"

#define QV_YADIF_ENTRY(name)                                                                                   \
    QV_YADIF_ROW(name) { name##_namespace::impl::p(pbDst, pbPrev, pbCur, pbNext, stride, width, parity); }

QV_YADIF_ENTRY(qv_deinterlace_row_yadif_mode0_y400_8u)
QV_YADIF_ENTRY(qv_deinterlace_row_yadif_mode2_y400_8u)
QV_YADIF_ENTRY(qv_deinterlace_row_yadif_mode0_uyvy_8u)
QV_YADIF_ENTRY(qv_deinterlace_row_yadif_mode2_uyvy_8u)
QV_YADIF_ENTRY(qv_deinterlace_row_yadif_mode0_yuy2_8u)
QV_YADIF_ENTRY(qv_deinterlace_row_yadif_mode2_yuy2_8u)
