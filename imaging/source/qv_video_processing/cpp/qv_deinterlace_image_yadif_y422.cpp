// The YADIF driver of 4:2:2 planar pictures: chroma planes of half width.
#include "qv_video_processing/cpp/qv_deinterlace_plane_walk.h"

namespace QuovantSoftware {

eQvStatus qvDeinterlaceImageYADIF_Y422_8u(const IMAGE* pDestination, const IMAGE* pPrevious, const IMAGE* pCurrent,
                                          const IMAGE* pNext, qvRegion roi, eFieldPosition fieldIntact,
                                          ePictureStructure picStructure, uint32_t doTemporalChecking)
{
    static constexpr yadif::planar_layout kY422{32, true, 2, 1, 0};
    const bool own = pDestination->format.colorFormat == QV_FORMAT_Y422;
    return yadif::run_planar(kY422, own, pDestination, pPrevious, pCurrent, pNext, roi, fieldIntact, picStructure,
                             doTemporalChecking);
}

} // namespace QuovantSoftware
