// The three entry points: routes by the source's colour format.
#include "qv_image_resize/qv_image_resize.h"

namespace {

using route_t = eQvStatus (*)(const IMAGE*, const IMAGE*);

// Looks up the width route for a colour format without calling it. nullptr means there is none,
// which qvResizeImageWidth turns into QV_ERROR_UNSUPPORTED. A format added here needs its twin in
// height_route, or it resizes in one direction only.
route_t width_route(eColorFormat f)
{
    switch (f) {
    case QV_FORMAT_Y444: return qvResizeY444ImageWidth;
    case QV_FORMAT_Y422: return qvResizeY422ImageWidth;
    case QV_FORMAT_I420: return qvResizeI420ImageWidth;
    case QV_FORMAT_YV12: return qvResizeYV12ImageWidth;
    case QV_FORMAT_IMC1: return qvResizeIMC1ImageWidth;
    case QV_FORMAT_IMC2: return qvResizeIMC2ImageWidth;
    case QV_FORMAT_IMC3: return qvResizeIMC3ImageWidth;
    case QV_FORMAT_IMC4: return qvResizeIMC4ImageWidth;
    case QV_FORMAT_Y400: return qvResizeY400ImageWidth;
    case QV_FORMAT_S400: return qvResizeS400ImageWidth;
    case QV_FORMAT_S420: return qvResizeS420ImageWidth;
    case QV_FORMAT_S422: return qvResizeS422ImageWidth;
    case QV_FORMAT_P420: return qvResizeP420ImageWidth;
    case QV_FORMAT_P422: return qvResizeP422ImageWidth;
    case QV_FORMAT_BGR: return qvResizeBGRImageWidth;
    case QV_FORMAT_BGRA: return qvResizeBGRAImageWidth;
    case QV_FORMAT_NV12: return qvResizeNV12ImageWidth;
    case QV_FORMAT_UYVY: return qvResizeUYVYImageWidth;
    case QV_FORMAT_YUY2: return qvResizeYUY2ImageWidth;
    case QV_FORMAT_YVYU: return qvResizeYVYUImageWidth;
    default: return nullptr;
    }
}

// Lists the same formats as width_route, paired with the height entries. Nothing ties the two
// switches together, so they have to be kept in step by hand.
route_t height_route(eColorFormat f)
{
    switch (f) {
    case QV_FORMAT_Y444: return qvResizeY444ImageHeight;
    case QV_FORMAT_Y422: return qvResizeY422ImageHeight;
    case QV_FORMAT_I420: return qvResizeI420ImageHeight;
    case QV_FORMAT_YV12: return qvResizeYV12ImageHeight;
    case QV_FORMAT_IMC1: return qvResizeIMC1ImageHeight;
    case QV_FORMAT_IMC2: return qvResizeIMC2ImageHeight;
    case QV_FORMAT_IMC3: return qvResizeIMC3ImageHeight;
    case QV_FORMAT_IMC4: return qvResizeIMC4ImageHeight;
    case QV_FORMAT_Y400: return qvResizeY400ImageHeight;
    case QV_FORMAT_S400: return qvResizeS400ImageHeight;
    case QV_FORMAT_S420: return qvResizeS420ImageHeight;
    case QV_FORMAT_S422: return qvResizeS422ImageHeight;
    case QV_FORMAT_P420: return qvResizeP420ImageHeight;
    case QV_FORMAT_P422: return qvResizeP422ImageHeight;
    case QV_FORMAT_BGR: return qvResizeBGRImageHeight;
    case QV_FORMAT_BGRA: return qvResizeBGRAImageHeight;
    case QV_FORMAT_NV12: return qvResizeNV12ImageHeight;
    case QV_FORMAT_UYVY: return qvResizeUYVYImageHeight;
    case QV_FORMAT_YUY2: return qvResizeYUY2ImageHeight;
    case QV_FORMAT_YVYU: return qvResizeYVYUImageHeight;
    default: return nullptr;
    }
}

} // namespace

// Picks the route by the source's format alone. A null source has to be refused first because that
// format is read from it; a null destination is passed on, so the chosen route has to test for it.
eQvStatus qvResizeImageWidth(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pSource)
        return QV_ERROR_NULL_POINTER;
    const route_t r = width_route(pSource->format.colorFormat);
    return r ? r(pDestination, pSource) : QV_ERROR_UNSUPPORTED;
}

eQvStatus qvResizeImageHeight(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pSource)
        return QV_ERROR_NULL_POINTER;
    const route_t r = height_route(pSource->format.colorFormat);
    return r ? r(pDestination, pSource) : QV_ERROR_UNSUPPORTED;
}

// Compares the two sizes before choosing a route, so both pointers are tested here, unlike in the
// one-way entries.
eQvStatus qvResizeImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    const qvSize& d = pDestination->format.dimension;
    const qvSize& s = pSource->format.dimension;
    // Equal heights are tested first, so images of the same size take the width route too: 640x480
    // to 640x480 goes there just as 640x480 to 320x480 does.
    if (d.height == s.height)
        return qvResizeImageWidth(pDestination, pSource);
    if (d.width == s.width)
        return qvResizeImageHeight(pDestination, pSource);
    // Reached only when both dimensions differ, as in 640x480 to 320x240. Being listed does not
    // promise a two-way resize: the Y444, Y422, I420, Y400, BGRA and NV12 entries answer
    // QV_ERROR_NOT_IMPLEMENTED to it once their own tests pass.
    switch (pSource->format.colorFormat) {
    case QV_FORMAT_Y444: return qvResizeY444Image(pDestination, pSource);
    case QV_FORMAT_Y422: return qvResizeY422Image(pDestination, pSource);
    case QV_FORMAT_I420: return qvResizeI420Image(pDestination, pSource);
    case QV_FORMAT_YV12: return qvResizeYV12Image(pDestination, pSource);
    case QV_FORMAT_Y400: return qvResizeY400Image(pDestination, pSource);
    case QV_FORMAT_BGRA: return qvResizeBGRAImage(pDestination, pSource);
    case QV_FORMAT_NV12: return qvResizeNV12Image(pDestination, pSource);
    case QV_FORMAT_UYVY: return qvResizeUYVYImage(pDestination, pSource);
    case QV_FORMAT_YUY2: return qvResizeYUY2Image(pDestination, pSource);
    case QV_FORMAT_YVYU: return qvResizeYVYUImage(pDestination, pSource);
    // Formats with one-way routes only, such as BGR, end here. So does an unknown format, with
    // another code than the QV_ERROR_UNSUPPORTED it gets from the one-way entries.
    default: return QV_ERROR_NOT_IMPLEMENTED;
    }
}
