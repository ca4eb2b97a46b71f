// The UYVY routes, the height route every packed 4:2:2 format shares and the
// packed to NV12 scaler.
#include "qv_basic/qv_basic_image.h"
#include "qv_image_resize/qv_scale_packed_route.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_families.h"

using qv_packed_route::odd;
using qv_packed_route::unusable;

namespace {

// Resizes packed 4:2:2 images and scales them into NV12. UyvyFamilies hands the UYVY format and
// its width kernels to the shared width_route and image_route templates, while the height entry
// bypasses them for ScaleXYZYImageHeight. That function resizes rows when both formats match and
// passes a differing destination format on to ScaleConvertXYZYImage, which tries its scalers in a
// fixed order.
struct UyvyFamilies {
    static constexpr eColorFormat format = QV_FORMAT_UYVY;
    using down_8to6 = qv_scale_uyvy_image_down_horz_8to6_8u_namespace::impl;
    using down_6to4 = qv_scale_uyvy_image_down_horz_6to4_8u_namespace::impl;
    using up_6to8 = qv_scale_uyvy_image_up_horz_6to8_8u_namespace::impl;
    using up_4to6 = qv_scale_uyvy_image_up_horz_4to6_8u_namespace::impl;
    using up_any = qv_scale_uyvy_image_up_horz_8u_namespace::impl;
};

bool packed(eColorFormat f) { return f == QV_FORMAT_UYVY || f == QV_FORMAT_YUY2 || f == QV_FORMAT_YVYU; }

} // namespace

namespace QuovantSoftware::image_scaling {

// Vertical scaling never mixes neighbouring bytes, so the order of luma and chroma within a pixel
// pair doesn't matter and one path serves three formats. At two bytes per pixel, a 640-pixel row
// is 1280 columns of plane 0.
eQvStatus ScaleXYZYImageHeight(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    if (!packed(pSource->format.colorFormat))
        return QV_ERROR_BAD_FORMAT;
    const qvSize& d = pDestination->format.dimension;
    const qvSize& s = pSource->format.dimension;
    if (d.width != s.width || odd(s.width) || unusable(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    const bool sameFormat = pDestination->format.colorFormat == pSource->format.colorFormat;
    // Must come before the two-way choice below, whose else branch would otherwise treat equal
    // heights as an enlargement.
    if (d.height == s.height)
        return sameFormat ? qvCopyImage(pDestination, pSource) : QV_ERROR_UNSUPPORTED;
    if (!sameFormat)
        return ScaleConvertXYZYImage(pDestination, pSource);
    // Each byte column of the packed rows is resampled alone.
    if (d.height < s.height)
        qvResizePlaneImageHeightIn_8u(pDestination, pSource, 2 * s.width, 0);
    else
        qvResizePlaneImageHeightOut_8u(pDestination, pSource, 2 * s.width, 0);
    return QV_STATUS_OK;
}

eQvStatus ScaleConvertXYZYImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pSource || !pDestination)
        return QV_ERROR_NULL_POINTER;
    if (pDestination->format.colorFormat != QV_FORMAT_NV12 || !packed(pSource->format.colorFormat))
        return QV_ERROR_BAD_FORMAT;
    const qvSize s = pSource->format.Dimension(0);
    const qvSize d = pDestination->format.Dimension(0);
    // NV12 keeps one chroma pair per 2x2 block of pixels, so both destination sides must be even.
    if (odd(s.width) || odd(s.height) || odd(d.width) || odd(d.height))
        return QV_ERROR_BAD_SIZE;
    if (d.width == 0 || d.height == 0 || s.width == 0 || s.height == 0 ||
        qv_resize_route::too_large(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    // The caller's descriptor is const, so the fix-up changes a local copy, which the two width
    // kernels then write through.
    IMAGE dst = *pDestination;
    if (eQvStatus st = qvFixUpImage(&dst); st != QV_STATUS_OK)
        return st;
    if (d.width * 2 == s.width && d.height == s.height) {
        qv_scale_xyzy_to_nv12_down_horz_2to1_8u_namespace::impl::p(&dst, pSource);
        return QV_STATUS_OK;
    }
    // A failure here isn't final: 1920x1080 to 1280x1080 is no whole factor, yet the area average
    // below takes it.
    const eQvStatus st = ScaleDownConvertImage(pDestination, pSource);
    if (st == QV_STATUS_OK)
        return QV_STATUS_OK;
    if (d.width < s.width && d.height == s.height) {
        qv_scale_xyzy_to_nv12_down_horz_8u_namespace::impl::p(&dst, pSource);
        return QV_STATUS_OK;
    }
    // No route fitted, so the whole-factor scaler's own status is the answer.
    return st;
}

} // namespace QuovantSoftware::image_scaling

eQvStatus qvResizeUYVYImageWidth(const IMAGE* pDestination, const IMAGE* pSource)
{
    return qv_packed_route::width_route<UyvyFamilies>(pDestination, pSource);
}

eQvStatus qvResizeUYVYImageHeight(const IMAGE* pDestination, const IMAGE* pSource)
{
    return QuovantSoftware::image_scaling::ScaleXYZYImageHeight(pDestination, pSource);
}

eQvStatus qvResizeUYVYImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    return qv_packed_route::image_route<UyvyFamilies>(pDestination, pSource);
}
