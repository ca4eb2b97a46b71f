// The YADIF driver of 4:4:4 planar pictures: three planes of one size.
#include "qv_video_processing/cpp/qv_deinterlace_plane_walk.h"

namespace QuovantSoftware {

eQvStatus qvDeinterlaceImageYADIF_Y444_8u(const IMAGE* pDestination, const IMAGE* pPrevious, const IMAGE* pCurrent,
                                          const IMAGE* pNext, qvRegion roi, eFieldPosition fieldIntact,
                                          ePictureStructure picStructure, uint32_t doTemporalChecking)
{
    static constexpr yadif::planar_layout kY444{16, false, 2, 0, 0};
    const bool own = pDestination->format.colorFormat == QV_FORMAT_Y444;
    return yadif::run_planar(kY444, own, pDestination, pPrevious, pCurrent, pNext, roi, fieldIntact, picStructure,
                             doTemporalChecking);
}

} // namespace QuovantSoftware
