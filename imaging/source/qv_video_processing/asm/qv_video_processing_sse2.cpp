// The SSE2 rows of deinterlacing and alpha combining, each its family's walk
// on the ops header it includes. One unit holds an instruction set's rows:
// its name gives them their compiler options.

#include "qv_video_processing/qv_deinterlace_row_yadif_rows.h"

#include "qv_video_processing/asm/qv_deinterlace_row_yadif_y400_ops.h"
#include "qv_video_processing/asm/qv_combine_planes_alpha_body.h"
#include "qv_video_processing/asm/qv_deinterlace_row_yadif_packed.h"

// YADIF on a plane of samples, modes 0 and 2, SSE2 rows: 8 samples a block in
// 16-bit lanes, SSE2 instructions only, so a processor without SSE4.1 that
// selects this row can run it.
QV_YADIF_ROW(qv_deinterlace_row_yadif_mode0_y400_8u_sse2_asm)
{
    qv_yadif_y400::walk_8<qv_yadif_y400::lanes_sse2, true>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

QV_YADIF_ROW(qv_deinterlace_row_yadif_mode2_y400_8u_sse2_asm)
{
    qv_yadif_y400::walk_8<qv_yadif_y400::lanes_sse2, false>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

// Alpha combining, SSE2 row: 16-byte blocks widened to 16-bit lanes.
QV_COMBINE_ROW(qv_combine_planes_alpha_8u_sse2_asm)
{
    qv_combine_alpha::combine<qv_combine_alpha::V128>(pDst, dstStride, pSrcFwd, fwdStride, pSrcBck, bckStride, width,
                                                      height, alphaFwd);
}

// YADIF row of UYVY pictures with the interlacing check, SSE2 only.
QV_YADIF_ROW(qv_deinterlace_row_yadif_mode0_uyvy_8u_sse2_asm)
{
    using namespace yadif_packed;
    row<sse2_lanes, quarter<sse2_lanes>, true, true>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

// YADIF row of YUY2 (and YVYU) pictures with the interlacing check, SSE2 only.
QV_YADIF_ROW(qv_deinterlace_row_yadif_mode0_yuy2_8u_sse2_asm)
{
    using namespace yadif_packed;
    row<sse2_lanes, quarter<sse2_lanes>, true, false>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

// YADIF row of UYVY pictures without the interlacing check, SSE2 only.
QV_YADIF_ROW(qv_deinterlace_row_yadif_mode2_uyvy_8u_sse2_asm)
{
    using namespace yadif_packed;
    row<sse2_lanes, quarter<sse2_lanes>, false, true>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

// YADIF row of YUY2 (and YVYU) pictures without the interlacing check, SSE2 only.
QV_YADIF_ROW(qv_deinterlace_row_yadif_mode2_yuy2_8u_sse2_asm)
{
    using namespace yadif_packed;
    row<sse2_lanes, quarter<sse2_lanes>, false, false>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}
