// The YADIF driver of YUY2 and YVYU: luma in the even bytes; the chroma order does not matter.
#include "qv_video_processing/cpp/qv_deinterlace_plane_walk.h"

namespace {

constexpr QuovantSoftware::yadif::plane_layout kYUY2{
    2, true, &qv_deinterlace_row_yadif_mode0_yuy2_8u, &qv_deinterlace_row_yadif_mode2_yuy2_8u};

} // namespace

namespace QuovantSoftware {

eQvStatus qvDeinterlaceImageYADIF_YUY2_8u(const IMAGE* pDestination, const IMAGE* pPrevious, const IMAGE* pCurrent,
                                          const IMAGE* pNext, qvRegion roi, eFieldPosition fieldIntact,
                                          ePictureStructure picStructure, uint32_t doTemporalChecking)
{
    const bool own = pDestination->format.colorFormat == QV_FORMAT_YUY2 || pDestination->format.colorFormat == QV_FORMAT_YVYU;
    return yadif::run_single_plane(kYUY2, own, pDestination, pPrevious, pCurrent, pNext, roi, fieldIntact,
                                   picStructure, doTemporalChecking);
}

} // namespace QuovantSoftware
