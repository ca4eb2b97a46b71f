// Alpha combining of two images of one format and size over plane 0: every
// byte of a row mixed alike, chroma and alpha bytes included.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_services/qv_video_processing.h"
#include "qv_video_processing/qv_combine_planes_alpha_families.h"

#include <cstdint>

namespace {

struct FORMAT_DESCRIPTION {
    eColorFormat colorFormat;
    uint32_t multi; // bytes one pixel takes in plane 0
};

constexpr FORMAT_DESCRIPTION formatDescriptions[] = {
    {QV_FORMAT_BGR, 3},  {QV_FORMAT_BGRA, 4}, {QV_FORMAT_UYVY, 2},
    {QV_FORMAT_YUY2, 2}, {QV_FORMAT_YVYU, 2}, {QV_FORMAT_Y400, 1},
};

// colorSpace is not compared: the weights do not depend on it.
bool same_format(const IMAGE_FORMAT& a, const IMAGE_FORMAT& b)
{
    return a.colorFormat == b.colorFormat && a.dimension.width == b.dimension.width &&
           a.dimension.height == b.dimension.height && a.bitDepthMinus8 == b.bitDepthMinus8 &&
           a.bitDepthChromaMinus8 == b.bitDepthChromaMinus8;
}

} // namespace

eQvStatus qvCombineImagesAlpha(const IMAGE* pDestination, const IMAGE* pSourceForeground,
                               const IMAGE* pSourceBackground, uint32_t alphaForeground)
{
    if (!pDestination || !pSourceForeground || !pSourceBackground)
        return QV_ERROR_NULL_POINTER;
    if (!same_format(pDestination->format, pSourceForeground->format) ||
        !same_format(pDestination->format, pSourceBackground->format))
        return QV_ERROR_BAD_FORMAT;
    const FORMAT_DESCRIPTION* description = nullptr;
    for (const FORMAT_DESCRIPTION& d : formatDescriptions)
        if (d.colorFormat == pDestination->format.colorFormat) {
            description = &d;
            break;
        }
    if (!description)
        return QV_ERROR_NOT_IMPLEMENTED;
    if (!pDestination->pvPlane[0] || !pSourceForeground->pvPlane[0] || !pSourceBackground->pvPlane[0])
        return QV_ERROR_NULL_POINTER;
    // Above 256 the weights wrap, and the rows would disagree about how.
    if (alphaForeground > 256)
        return QV_ERROR_INVALID_PARAMETER;
    if (alphaForeground == 255)
        return qvCopyImage(pDestination, pSourceForeground);
    if (alphaForeground == 0)
        return qvCopyImage(pDestination, pSourceBackground);
    const uint32_t width = description->multi * pDestination->format.dimension.width;
    qv_combine_planes_alpha_8u_namespace::impl::p(
        static_cast<uint8_t*>(pDestination->pvPlane[0]), pDestination->planeStride[0],
        static_cast<const uint8_t*>(pSourceForeground->pvPlane[0]), pSourceForeground->planeStride[0],
        static_cast<const uint8_t*>(pSourceBackground->pvPlane[0]), pSourceBackground->planeStride[0], width,
        pDestination->format.dimension.height, alphaForeground);
    return QV_STATUS_OK;
}
