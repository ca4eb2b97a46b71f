// Routes of BGR: the width by direction on the caller's descriptors, the
// height through the plane families on 3 x W bytes a row. No handler: an
// exception reaches the caller. There is no whole-image route.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_image_resize/qv_resize_route.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_families.h"
#include "qv_image_resize/qv_scale_pixel/qv_scale_pixel_families.h"

using namespace qv_resize_route;

eQvStatus qvResizeBGRImageWidth(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (eQvStatus st = check_formats(pDestination, pSource, QV_FORMAT_BGR); st != QV_STATUS_OK)
        return st;
    const qvSize& d = pDestination->format.dimension;
    const qvSize& s = pSource->format.dimension;
    if (d.height != s.height || d.width == 0 || s.width == 0 || too_large(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    if (d.width == s.width)
        return qvCopyImage(pDestination, pSource);
    if (d.width < s.width)
        qv_scale_bgr_image_down_horz_8u_namespace::impl::p(pDestination, pSource);
    else
        qv_resize_bgr_image_width_out_8u_namespace::impl::p(pDestination, pSource);
    return QV_STATUS_OK;
}

eQvStatus qvResizeBGRImageHeight(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (eQvStatus st = check_formats(pDestination, pSource, QV_FORMAT_BGR); st != QV_STATUS_OK)
        return st;
    const qvSize& d = pDestination->format.dimension;
    const qvSize& s = pSource->format.dimension;
    if (d.width != s.width || d.height == 0 || s.height == 0 || too_large(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    // One row cannot be interpolated from.
    if (s.height < 2 && d.height > s.height)
        return QV_ERROR_BAD_SIZE;
    if (d.height == s.height)
        return qvCopyImage(pDestination, pSource);
    const uint32_t bytes = 3 * s.width;
    if (d.height < s.height)
        qv_resize_plane_image_height_in_8u_namespace::impl::p(pDestination, pSource, bytes, 0);
    else
        qv_resize_plane_image_height_out_8u_namespace::impl::p(pDestination, pSource, bytes, 0);
    return QV_STATUS_OK;
}
