// The YVYU routes: YVYU differs from YUY2 only in which chroma byte comes
// first, and every packed kernel weighs U and V alike, so where a kernel
// runs the YUY2 route serves copies of the descriptors relabelled YUY2.
// Everything else sees the caller's descriptors.
#include "qv_image_resize/qv_scale_packed_route.h"

using qv_packed_route::odd;
using qv_packed_route::unusable;

namespace {

// Copies the descriptors, not the pixels, so the kernels still write to the caller's planes while
// the caller's format fields stay YVYU. It overwrites both formats, so it is correct only when
// source and destination are both YVYU.
struct Relabelled {
    IMAGE d;
    IMAGE s;
    Relabelled(const IMAGE* pDestination, const IMAGE* pSource) : d(*pDestination), s(*pSource)
    {
        d.format.colorFormat = QV_FORMAT_YUY2;
        s.format.colorFormat = QV_FORMAT_YUY2;
    }
};

} // namespace

eQvStatus qvResizeYVYUImageWidth(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    if (pSource->format.colorFormat != QV_FORMAT_YVYU)
        return QV_ERROR_BAD_FORMAT;
    const uint32_t dstW = pDestination->format.dimension.width;
    const uint32_t srcW = pSource->format.dimension.width;
    // Odd widths are refused because two neighbouring pixels share one chroma pair.
    if (pDestination->format.dimension.height != pSource->format.dimension.height || odd(srcW) || odd(dstW) ||
        unusable(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    const bool sameFormat = pDestination->format.colorFormat == QV_FORMAT_YVYU;
    // With equal widths there is nothing to scale, so another destination format would be a pure
    // conversion, which this route does not offer.
    if (dstW == srcW)
        return sameFormat ? qvCopyImage(pDestination, pSource) : QV_ERROR_UNSUPPORTED;
    // Must come before the relabelling, which would hide both the source's byte order and the
    // format asked for.
    if (!sameFormat)
        return QuovantSoftware::image_scaling::ScaleConvertXYZYImage(pDestination, pSource);
    const Relabelled r(pDestination, pSource);
    return qvResizeYUY2ImageWidth(&r.d, &r.s);
}

// Makes no tests of its own, not even for null; the scaler gets the caller's descriptors as they
// are.
eQvStatus qvResizeYVYUImageHeight(const IMAGE* pDestination, const IMAGE* pSource)
{
    return QuovantSoftware::image_scaling::ScaleXYZYImageHeight(pDestination, pSource);
}

eQvStatus qvResizeYVYUImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    if (pSource->format.colorFormat != QV_FORMAT_YVYU)
        return QV_ERROR_BAD_FORMAT;
    const qvSize d = pDestination->format.Dimension(0);
    const qvSize s = pSource->format.Dimension(0);
    if (odd(d.width) || odd(s.width) || unusable(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    const bool sameFormat = pDestination->format.colorFormat == QV_FORMAT_YVYU;
    if (d.width == s.width && d.height == s.height)
        return sameFormat ? qvCopyImage(pDestination, pSource) : QV_ERROR_UNSUPPORTED;
    // The heights differ by now, so equal widths mean a height change, with or without conversion.
    if (d.width == s.width)
        return sameFormat ? QuovantSoftware::image_scaling::ScaleXYZYImageHeight(pDestination, pSource)
                          : QuovantSoftware::image_scaling::ScaleConvertXYZYImage(pDestination, pSource);
    if (!sameFormat)
        return QuovantSoftware::image_scaling::ScaleConvertXYZYImage(pDestination, pSource);
    if (d.height == s.height)
        return qvResizeYVYUImageWidth(pDestination, pSource);
    // Only a YVYU to YVYU change of both dimensions is left, such as 640x480 to 320x240.
    const Relabelled r(pDestination, pSource);
    return qvResizeYUY2Image(&r.d, &r.s);
}
