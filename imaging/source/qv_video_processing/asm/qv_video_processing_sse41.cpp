// The SSE4.1 rows of deinterlacing, each its family's walk
// on the ops header it includes. One unit holds an instruction set's rows:
// its name gives them their compiler options.

#include "qv_video_processing/qv_deinterlace_row_yadif_rows.h"

#include "qv_video_processing/asm/qv_deinterlace_row_yadif_y400_ops.h"
#include "qv_video_processing/asm/qv_deinterlace_row_yadif_packed.h"

// YADIF on a plane of samples, modes 0 and 2, SSE4.1 rows: the SSE2 row's walk
// with the packed absolute value, blends and the all-zero test.
QV_YADIF_ROW(qv_deinterlace_row_yadif_mode0_y400_8u_sse41_asm)
{
    qv_yadif_y400::walk_8<qv_yadif_y400::lanes_sse41, true>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

QV_YADIF_ROW(qv_deinterlace_row_yadif_mode2_y400_8u_sse41_asm)
{
    qv_yadif_y400::walk_8<qv_yadif_y400::lanes_sse41, false>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

// YADIF row of UYVY pictures with the interlacing check, up to SSE4.1.
QV_YADIF_ROW(qv_deinterlace_row_yadif_mode0_uyvy_8u_sse41_asm)
{
    using namespace yadif_packed;
    row<sse41_lanes, quarter<sse41_lanes>, true, true>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

// YADIF row of YUY2 (and YVYU) pictures with the interlacing check, up to SSE4.1.
QV_YADIF_ROW(qv_deinterlace_row_yadif_mode0_yuy2_8u_sse41_asm)
{
    using namespace yadif_packed;
    row<sse41_lanes, quarter<sse41_lanes>, true, false>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

// YADIF row of UYVY pictures without the interlacing check, up to SSE4.1.
QV_YADIF_ROW(qv_deinterlace_row_yadif_mode2_uyvy_8u_sse41_asm)
{
    using namespace yadif_packed;
    row<sse41_lanes, quarter<sse41_lanes>, false, true>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

// YADIF row of YUY2 (and YVYU) pictures without the interlacing check, up to SSE4.1.
QV_YADIF_ROW(qv_deinterlace_row_yadif_mode2_yuy2_8u_sse41_asm)
{
    using namespace yadif_packed;
    row<sse41_lanes, quarter<sse41_lanes>, false, false>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}
