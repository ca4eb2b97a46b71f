// Alpha combining, AVX2 row: 32-byte blocks widened to 16-bit lanes.
#include "qv_video_processing/asm/qv_combine_planes_alpha_body.h"

QV_COMBINE_ROW(qv_combine_planes_alpha_8u_avx2_asm)
{
    qv_combine_alpha::combine<qv_combine_alpha::V256>(pDst, dstStride, pSrcFwd, fwdStride, pSrcBck, bckStride, width,
                                                      height, alphaFwd);
}
