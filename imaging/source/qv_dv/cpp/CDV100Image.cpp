// The picture of a DVCPRO100 frame.
#include "qv_dv/CDV100Image.h"

namespace QuovantSoftware {

eQvStatus CDV100Image::Initialize(const IMAGE& image, eVideoFormat compression, uint32_t flags)
{
    (void)flags;
    const qvSize size = image.format.dimension;
    const bool sized = (size.height == 1080 && (size.width == 1440 || size.width == 1280)) ||
                       (size.height == 720 && size.width == 960);
    if (!sized)
        return QV_ERROR_BAD_SIZE;
    uint32_t bpp = 0;
    switch (image.format.colorFormat) {
    case QV_FORMAT_BGR:
        bpp = 24;
        break;
    case QV_FORMAT_BGRA:
        bpp = 32;
        break;
    case QV_FORMAT_UYVY:
    case QV_FORMAT_YUY2:
    case QV_FORMAT_YVYU:
    case QV_FORMAT_Y16:
        bpp = 16;
        break;
    default:
        return QV_ERROR_BAD_FORMAT;
    }
    if (compression != QV_VIDEO_DVCPRO100)
        return QV_ERROR_BAD_FORMAT;
    m_image = image;
    m_bitsPerPixel = bpp;
    if (bpp >= 24) {
        m_image.pvPlane[0] = static_cast<uint8_t*>(image.pvPlane[0]) + (ptrdiff_t{size.height} - 1) * image.planeStride[0];
        m_image.planeStride[0] = -image.planeStride[0];
    }
    return QV_STATUS_OK;
}

void CDV100Image::Close()
{
    m_image = {};
    m_bitsPerPixel = 0;
}

} // namespace QuovantSoftware
