// Routes of BGRA: the width by direction and ratio on the caller's
// descriptors, the height through the plane families on 4 x W bytes a row.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_image_resize/qv_resize_route.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_families.h"
#include "qv_image_resize/qv_scale_pixel/qv_scale_pixel_families.h"

using namespace qv_resize_route;

// The heights must match, but a height of zero is not refused here. Equal widths are copied before
// a kernel is chosen.
eQvStatus qvResizeBGRAImageWidth(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (eQvStatus st = check_formats(pDestination, pSource, QV_FORMAT_BGRA); st != QV_STATUS_OK)
        return st;
    const qvSize& d = pDestination->format.dimension;
    const qvSize& s = pSource->format.dimension;
    if (d.height != s.height || d.width == 0 || s.width == 0 || too_large(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    if (d.width == s.width)
        return qvCopyImage(pDestination, pSource);
    const uint32_t D = d.width;
    const uint32_t S = s.width;
    // From a width of 1920, a destination of 960 or 640 takes the 1-to-3 family, since 3 x 640 is
    // not below 1920, while 600 gives 1800 < 1920 and takes the general one.
    return guarded([&] {
        // No pair-average family: 2:1 takes the table-driven one.
        if (D > S)
            qv_resize_bgra_image_width_out_8u_namespace::impl::p(pDestination, pSource);
        else if (3 * D < S)
            qv_scale_bgra_image_down_horz_8u_namespace::impl::p(pDestination, pSource);
        else
            qv_scale_bgra_image_down_horz_1till3to1_8u_namespace::impl::p(pDestination, pSource);
    });
}

// Checks everything before choosing a direction, because the plane kernels return no status that
// could report a bad size.
eQvStatus qvResizeBGRAImageHeight(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (eQvStatus st = check_formats(pDestination, pSource, QV_FORMAT_BGRA); st != QV_STATUS_OK)
        return st;
    const qvSize& d = pDestination->format.dimension;
    const qvSize& s = pSource->format.dimension;
    if (d.width != s.width || s.width == 0 || too_large(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    // No kernel can make rows from none, or interpolate from a single row.
    if (d.height == 0 || s.height == 0 || (s.height < 2 && d.height > s.height))
        return QV_ERROR_BAD_SIZE;
    if (d.height == s.height)
        return qvCopyImage(pDestination, pSource);
    // Height scaling mixes bytes only with those straight above or below, so a BGRA row can pass
    // as one plane of single bytes: 640 pixels become 2560 bytes.
    const uint32_t bytes = 4 * s.width;
    return guarded([&] {
        if (d.height < s.height)
            qv_resize_plane_image_height_in_8u_namespace::impl::p(pDestination, pSource, bytes, 0);
        else
            qv_resize_plane_image_height_out_8u_namespace::impl::p(pDestination, pSource, bytes, 0);
    });
}

// Handles equal sizes and one-way changes only; the format is tested in the one-way routes, not
// before the copy.
eQvStatus qvResizeBGRAImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    const qvSize& d = pDestination->format.dimension;
    const qvSize& s = pSource->format.dimension;
    if (d.width == s.width && d.height == s.height)
        return qvCopyImage(pDestination, pSource);
    // Remains the answer when both dimensions differ, because neither branch below runs.
    eQvStatus status = QV_ERROR_NOT_IMPLEMENTED;
    const eQvStatus guard = guarded([&] {
        if (d.height == s.height)
            status = qvResizeBGRAImageWidth(pDestination, pSource);
        else if (d.width == s.width)
            status = qvResizeBGRAImageHeight(pDestination, pSource);
    });
    // An error from guarded takes precedence over the status set inside the lambda.
    return guard != QV_STATUS_OK ? guard : status;
}
