// The YADIF driver of 4:2:0 planar pictures (I420, YV12, IMC1 to IMC4): each chroma
// plane is an interlaced plane of half height, its band halved; the plane
// order does not matter, both chroma planes are treated alike.
#include "qv_video_processing/cpp/qv_deinterlace_plane_walk.h"

namespace QuovantSoftware {

eQvStatus qvDeinterlaceImageYADIF_Y420_8u(const IMAGE* pDestination, const IMAGE* pPrevious, const IMAGE* pCurrent,
                                          const IMAGE* pNext, qvRegion roi, eFieldPosition fieldIntact,
                                          ePictureStructure picStructure, uint32_t doTemporalChecking)
{
    static constexpr yadif::planar_layout kY420{32, true, 4, 1, 1};
    const eColorFormat c = pDestination->format.colorFormat;
    const bool own = c == QV_FORMAT_I420 || c == QV_FORMAT_YV12 || (c >= QV_FORMAT_IMC1 && c <= QV_FORMAT_IMC4);
    return yadif::run_planar(kY420, own, pDestination, pPrevious, pCurrent, pNext, roi, fieldIntact, picStructure,
                             doTemporalChecking);
}

} // namespace QuovantSoftware
