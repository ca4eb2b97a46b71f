// The YADIF driver of Y400: one plane of samples.
#include "qv_video_processing/cpp/qv_deinterlace_plane_walk.h"

namespace QuovantSoftware {

eQvStatus qvDeinterlaceImageYADIF_Y400_8u(const IMAGE* pDestination, const IMAGE* pPrevious, const IMAGE* pCurrent,
                                          const IMAGE* pNext, qvRegion roi, eFieldPosition fieldIntact,
                                          ePictureStructure picStructure, uint32_t doTemporalChecking)
{
    const bool own = pDestination->format.colorFormat == QV_FORMAT_Y400;
    return yadif::run_single_plane(yadif::single_plane_y400(), own, pDestination, pPrevious, pCurrent, pNext, roi,
                                   fieldIntact, picStructure, doTemporalChecking);
}

} // namespace QuovantSoftware
