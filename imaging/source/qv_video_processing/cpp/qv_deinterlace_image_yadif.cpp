// The YADIF band entry point: the four pictures and the band checked, then
// handed to the driver of the layout.
#include "qv_video_processing/qv_video_processing.h"

using namespace QuovantSoftware;

namespace {

using driver_t = eQvStatus (*)(const IMAGE*, const IMAGE*, const IMAGE*, const IMAGE*, qvRegion, eFieldPosition,
                               ePictureStructure, uint32_t);

struct route {
    driver_t driver;
    uint32_t planes; // planes every picture must point to
};

// Formats 3 to 28 without a route are refused as unsupported, the others as
// unknown.
route route_of(eColorFormat format)
{
    switch (format) {
    case QV_FORMAT_Y444: return {&qvDeinterlaceImageYADIF_Y444_8u, 3};
    case QV_FORMAT_UYVY: return {&qvDeinterlaceImageYADIF_UYVY_8u, 1};
    case QV_FORMAT_YUY2:
    case QV_FORMAT_YVYU: return {&qvDeinterlaceImageYADIF_YUY2_8u, 1};
    case QV_FORMAT_Y422: return {&qvDeinterlaceImageYADIF_Y422_8u, 3};
    case QV_FORMAT_I420:
    case QV_FORMAT_YV12:
    case QV_FORMAT_IMC1:
    case QV_FORMAT_IMC2:
    case QV_FORMAT_IMC3:
    case QV_FORMAT_IMC4: return {&qvDeinterlaceImageYADIF_Y420_8u, 3};
    case QV_FORMAT_Y400: return {&qvDeinterlaceImageYADIF_Y400_8u, 1};
    default: return {nullptr, 0};
    }
}

bool same_size(const IMAGE& a, const IMAGE& b)
{
    return a.format.dimension.width == b.format.dimension.width &&
           a.format.dimension.height == b.format.dimension.height;
}

} // namespace

eQvStatus qvDeinterlaceImageYADIF(const IMAGE* pDestination, const IMAGE* pPrevious, const IMAGE* pCurrent,
                                  const IMAGE* pNext, qvRegion roi, eFieldPosition fieldIntact,
                                  ePictureStructure picStructure, uint32_t doTemporalChecking)
{
    if (!pDestination || !pPrevious || !pCurrent || !pNext)
        return QV_ERROR_NULL_POINTER;
    const IMAGE* const sources[] = {pPrevious, pCurrent, pNext};
    const eColorFormat format = pDestination->format.colorFormat;
    for (const IMAGE* s : sources)
        if (s->format.colorFormat != format)
            return QV_ERROR_INVALID_FORMAT;
    for (const IMAGE* s : sources)
        if (!same_size(*s, *pDestination))
            return QV_ERROR_INVALID_FORMAT;
    // In 64 bits: a band near INT32_MAX must not wrap past the check.
    if (roi.height <= 0 || roi.y < 0 ||
        int64_t{roi.y} + roi.height > int64_t{pDestination->format.dimension.height})
        return QV_ERROR_BAD_SIZE;
    if (picStructure != QV_PIC_INTERLACED_TFF && picStructure != QV_PIC_INTERLACED_BFF)
        return QV_ERROR_INVALID_PARAMETER;
    const route r = route_of(format);
    if (!r.driver)
        return format >= 3 && format <= 28 ? QV_ERROR_UNSUPPORTED : QV_ERROR_INVALID_FORMAT;
    // A destination described by plane 0 alone would have the planar
    // drivers write through null chroma planes.
    for (const IMAGE* image : {pDestination, pPrevious, pCurrent, pNext})
        for (uint32_t i = 0; i < r.planes; ++i)
            if (!image->pvPlane[i])
                return QV_ERROR_NULL_POINTER;
    return r.driver(pDestination, pPrevious, pCurrent, pNext, roi, fieldIntact, picStructure, doTemporalChecking);
}
