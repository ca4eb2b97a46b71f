// The width and two-dimension routes of one packed 4:2:2 layout (UYVY or
// YUY2), written once: the layout's families come from Fam.
#pragma once

#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_image_resize/qv_resize_route.h"
#include "qv_image_resize/qv_image_resize.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_families.h"

namespace qv_packed_route {

// Checks a pair of packed 4:2:2 images and hands the work to the scaler that fits their size
// ratio. Both routes test pointers, then the source format, then sizes, so the first failed test
// decides the status returned. Equal sizes become a copy, a differing destination format goes to
// the converting scaler, and only then are ratios compared. The two-dimension route passes
// equal-height pairs on to the width route.
inline bool odd(uint32_t v) { return (v & 1) != 0; }

// Zero sizes on either side, sizes the 32-bit weights cannot hold, and a
// one-row source whose height grows: there is nothing sound to read.
inline bool unusable(const IMAGE* d, const IMAGE* s)
{
    // The last clause lets a one-row source through when the height stays at one, so width-only
    // scaling of a single row still runs.
    const qvSize& dd = d->format.dimension;
    const qvSize& ss = s->format.dimension;
    return dd.width == 0 || dd.height == 0 || ss.width == 0 || ss.height == 0 ||
           qv_resize_route::too_large(d, s) || (ss.height < 2 && dd.height > ss.height);
}

template <class Fam>
eQvStatus width_route(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    if (pSource->format.colorFormat != Fam::format)
        return QV_ERROR_BAD_FORMAT;
    const uint32_t dstW = pDestination->format.dimension.width;
    const uint32_t srcW = pSource->format.dimension.width;
    // Two neighbouring pixels share one chroma pair in 4:2:2, so an odd width would split a pair.
    if (pDestination->format.dimension.height != pSource->format.dimension.height || odd(srcW) || odd(dstW) ||
        unusable(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    const bool sameFormat = pDestination->format.colorFormat == Fam::format;
    if (dstW == srcW)
        return sameFormat ? qvCopyImage(pDestination, pSource) : QV_ERROR_UNSUPPORTED;
    // Past this return both images are in Fam::format, which the ratio choice below relies on.
    if (!sameFormat)
        return QuovantSoftware::image_scaling::ScaleConvertXYZYImage(pDestination, pSource);
    if (dstW > srcW) {
        // Fixed ratios are tried before the general enlarger: 480 to 640 gives 1920 on both sides
        // and takes up_6to8, while 640 to 960 takes up_4to6.
        if (3 * dstW == 4 * srcW && dstW % 8 == 0)
            Fam::up_6to8::p(pDestination, pSource);
        else if (2 * dstW == 3 * srcW && srcW % 4 == 0)
            Fam::up_4to6::p(pDestination, pSource);
        else
            Fam::up_any::p(pDestination, pSource);
    } else {
        // Mirrors the enlarging choice. The 3:1 limit is inclusive for the last branch: 1920 to
        // 640 goes there, 1922 to 640 to the any-ratio reducer.
        if (3 * srcW == 4 * dstW && srcW % 8 == 0)
            Fam::down_8to6::p(pDestination, pSource);
        else if (2 * srcW == 3 * dstW && dstW % 4 == 0)
            Fam::down_6to4::p(pDestination, pSource);
        else if (srcW > 3 * dstW)
            qv_scale_yxyz_image_down_horz_8u_namespace::impl::p(pDestination, pSource);
        else
            qv_scale_yxyz_image_down_horz_1till3to1_8u_namespace::impl::p(pDestination, pSource);
    }
    return QV_STATUS_OK;
}

template <class Fam>
eQvStatus image_route(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    if (pSource->format.colorFormat != Fam::format)
        return QV_ERROR_BAD_FORMAT;
    const qvSize d = pDestination->format.Dimension(0);
    const qvSize s = pSource->format.Dimension(0);
    if (odd(d.width) || odd(s.width) || unusable(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    const bool sameFormat = pDestination->format.colorFormat == Fam::format;
    if (d.width == s.width && d.height == s.height)
        return sameFormat ? qvCopyImage(pDestination, pSource) : QV_ERROR_UNSUPPORTED;
    if (d.width == s.width)
        return sameFormat ? QuovantSoftware::image_scaling::ScaleXYZYImageHeight(pDestination, pSource)
                          : QuovantSoftware::image_scaling::ScaleConvertXYZYImage(pDestination, pSource);
    if (!sameFormat)
        return QuovantSoftware::image_scaling::ScaleConvertXYZYImage(pDestination, pSource);
    // Must follow the equal-width tests, since from here the widths differ and only the horizontal
    // ratio is left to choose.
    if (d.height == s.height)
        return width_route<Fam>(pDestination, pSource);
    // There is no general fallback when both dimensions change: 240x100 to 640x200 matches the 3:8
    // by 1:2 case, but 640x480 to 320x240 ends in QV_ERROR_NOT_IMPLEMENTED.
    if (d.width == 2 * s.width && d.height == 2 * s.height)
        qv_scale_yxyz_image_up_1to2_8u_namespace::impl::p(pDestination, pSource);
    else if (8 * s.width == 3 * d.width && d.height == 2 * s.height)
        qv_scale_yxyz_image_up_horz_3to8_vert_1to2_8u_namespace::impl::p(pDestination, pSource);
    else if (d.height == 3 * s.height && d.width == 3 * s.width)
        qv_scale_yxyz_image_up_1to3_8u_namespace::impl::p(pDestination, pSource);
    else
        return QV_ERROR_NOT_IMPLEMENTED;
    return QV_STATUS_OK;
}

} // namespace qv_packed_route
