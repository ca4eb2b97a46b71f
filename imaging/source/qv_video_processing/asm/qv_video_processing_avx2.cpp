// The AVX2 rows of deinterlacing and alpha combining, each its family's walk
// on the ops header it includes. One unit holds an instruction set's rows:
// its name gives them their compiler options.

#include "qv_video_processing/qv_deinterlace_row_yadif_rows.h"

#include "qv_video_processing/asm/qv_deinterlace_row_yadif_y400_ops.h"
#include "qv_video_processing/asm/qv_combine_planes_alpha_body.h"
#include "qv_video_processing/asm/qv_deinterlace_row_yadif_packed.h"

// YADIF on a plane of samples, modes 0 and 2, AVX2 rows: 16 samples a block in the
// body, written with streaming stores once the destination is aligned, and
// the remainder in 128-bit SSE4.1 code.
QV_YADIF_ROW(qv_deinterlace_row_yadif_mode0_y400_8u_avx2_asm)
{
    qv_yadif_y400::walk_16<true>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

QV_YADIF_ROW(qv_deinterlace_row_yadif_mode2_y400_8u_avx2_asm)
{
    qv_yadif_y400::walk_16<false>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

// Alpha combining, AVX2 row: 32-byte blocks widened to 16-bit lanes.
QV_COMBINE_ROW(qv_combine_planes_alpha_8u_avx2_asm)
{
    qv_combine_alpha::combine<qv_combine_alpha::V256>(pDst, dstStride, pSrcFwd, fwdStride, pSrcBck, bckStride, width,
                                                      height, alphaFwd);
}

// YADIF row of UYVY pictures with the interlacing check, AVX2 in the body and
// 128-bit SSE4.1 forms in the 4-pixel steps.
QV_YADIF_ROW(qv_deinterlace_row_yadif_mode0_uyvy_8u_avx2_asm)
{
    using namespace yadif_packed;
    row<avx2_lanes, quarter<sse41_lanes>, true, true>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

// YADIF row of YUY2 (and YVYU) pictures with the interlacing check, AVX2 in the body and
// 128-bit SSE4.1 forms in the 4-pixel steps.
QV_YADIF_ROW(qv_deinterlace_row_yadif_mode0_yuy2_8u_avx2_asm)
{
    using namespace yadif_packed;
    row<avx2_lanes, quarter<sse41_lanes>, true, false>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

// YADIF row of UYVY pictures without the interlacing check, AVX2 in the body and
// 128-bit SSE4.1 forms in the 4-pixel steps.
QV_YADIF_ROW(qv_deinterlace_row_yadif_mode2_uyvy_8u_avx2_asm)
{
    using namespace yadif_packed;
    row<avx2_lanes, quarter<sse41_lanes>, false, true>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

// YADIF row of YUY2 (and YVYU) pictures without the interlacing check, AVX2 in the body and
// 128-bit SSE4.1 forms in the 4-pixel steps.
QV_YADIF_ROW(qv_deinterlace_row_yadif_mode2_yuy2_8u_avx2_asm)
{
    using namespace yadif_packed;
    row<avx2_lanes, quarter<sse41_lanes>, false, false>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}
