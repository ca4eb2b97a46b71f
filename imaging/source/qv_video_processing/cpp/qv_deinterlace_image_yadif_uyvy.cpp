// The YADIF driver of UYVY: luma in the odd bytes.
#include "qv_video_processing/cpp/qv_deinterlace_plane_walk.h"

namespace {

constexpr QuovantSoftware::yadif::plane_layout kUYVY{
    2, true, &qv_deinterlace_row_yadif_mode0_uyvy_8u, &qv_deinterlace_row_yadif_mode2_uyvy_8u};

} // namespace

namespace QuovantSoftware {

eQvStatus qvDeinterlaceImageYADIF_UYVY_8u(const IMAGE* pDestination, const IMAGE* pPrevious, const IMAGE* pCurrent,
                                          const IMAGE* pNext, qvRegion roi, eFieldPosition fieldIntact,
                                          ePictureStructure picStructure, uint32_t doTemporalChecking)
{
    const bool own = pDestination->format.colorFormat == QV_FORMAT_UYVY;
    return yadif::run_single_plane(kUYVY, own, pDestination, pPrevious, pCurrent, pNext, roi, fieldIntact,
                                   picStructure, doTemporalChecking);
}

} // namespace QuovantSoftware
