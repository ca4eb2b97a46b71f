// The picture of a standard-definition DV-family frame and its macroblock positions.
#include "qv_dv/CDVImage.h"

namespace QuovantSoftware {

namespace {

// Checks and describes a standard-definition picture, then maps a macroblock's place in the DV
// stream to a pixel position and an address. Initialize chooses the offset tables and the
// macroblock shape from the compression and the line count, and has to succeed before positions
// are asked for. GetImagePosition uses those tables, and the plane functions turn its result into
// pointers. A depth of zero from the format lookup marks a format that cannot be read.
uint32_t bits_per_pixel(eColorFormat f)
{
    switch (f) {
    case QV_FORMAT_BGR:
        return 24;
    case QV_FORMAT_BGRA:
        return 32;
    case QV_FORMAT_Y41P:
        return 12;
    case QV_FORMAT_DV12:
        return 8;
    case QV_FORMAT_UYVY:
    case QV_FORMAT_YUY2:
    case QV_FORMAT_YVYU:
    case QV_FORMAT_Y16:
        return 16;
    default:
        return 0;
    }
}

} // namespace

eQvStatus CDVImage::Initialize(const IMAGE& image, eVideoFormat compression, uint32_t flags)
{
    (void)flags;
    const qvSize size = image.format.dimension;
    if (size.width != 720 || (size.height != 480 && size.height != 576))
        return QV_ERROR_BAD_SIZE;
    const uint32_t bpp = bits_per_pixel(image.format.colorFormat);
    if (bpp == 0 || (compression != QV_VIDEO_DV && compression != QV_VIDEO_DVCPRO && compression != QV_VIDEO_DVCPRO50))
        return QV_ERROR_BAD_FORMAT;
    m_image = image;
    m_bitsPerPixel = bpp;
    const bool ntsc = size.height == 480;
    if (compression == QV_VIDEO_DVCPRO50) {
        m_layout = eDVMCULayout::L422;
        m_pSBHorzOffset = SuperBlockOffsets::Horizontal;
        m_pSBVertOffset = ntsc ? SuperBlockOffsets::Vertical_525_422.data() : SuperBlockOffsets::Vertical_625_422.data();
        m_pMBOffset = MacroBlockOffsets::Format_422.data();
        m_mbWidth = 16;
        m_mbHeight = 8;
        // Two luma and two chroma blocks of 64 samples make 256; the other layouts have four luma
        // blocks, hence 384.
        m_mbSize = 256;
    } else if (compression == QV_VIDEO_DV && !ntsc) {
        m_layout = eDVMCULayout::L420;
        m_pSBHorzOffset = SuperBlockOffsets::Horizontal;
        m_pSBVertOffset = SuperBlockOffsets::Vertical_625.data();
        m_pMBOffset = MacroBlockOffsets::Format_420.data();
        m_mbWidth = 16;
        m_mbHeight = 16;
        m_mbSize = 384;
    } else {
        // Covers DVCPRO with either line count as well as 480-line DV.
        m_layout = eDVMCULayout::L411;
        m_pSBHorzOffset = SuperBlockOffsets::Horizontal_411;
        m_pSBVertOffset = ntsc ? SuperBlockOffsets::Vertical_525.data() : SuperBlockOffsets::Vertical_625.data();
        m_pMBOffset = MacroBlockOffsets::Format_411.data();
        m_mbWidth = 32;
        m_mbHeight = 8;
        m_mbSize = 384;
    }
    if (image.format.colorFormat == QV_FORMAT_BGR || image.format.colorFormat == QV_FORMAT_BGRA) {
        // Such pictures are stored bottom row first. Starting at the last stored row with a
        // negated stride makes row 0 the top line: with 480 lines, the base moves on by 479
        // strides.
        m_image.pvPlane[0] = static_cast<uint8_t*>(image.pvPlane[0]) + (ptrdiff_t{size.height} - 1) * image.planeStride[0];
        m_image.planeStride[0] = -image.planeStride[0];
    }
    return QV_STATUS_OK;
}

void CDVImage::Close()
{
    m_image = {};
    m_bitsPerPixel = 0;
}

qvPoint16u CDVImage::GetImagePosition(uint32_t s, uint32_t k, uint32_t j) const
{
    // Adds the macroblock's offset within its superblock, chosen by segment k, to the superblock's
    // origin. The column depends on j alone and the row on s and j, which spreads a segment's five
    // macroblocks over the picture. The indices are not checked.
    const TPoint mb = m_pMBOffset[k][j];
    return {static_cast<uint16_t>(m_pSBHorzOffset[j] + mb.x), static_cast<uint16_t>(m_pSBVertOffset[s][j] + mb.y)};
}

uint8_t* CDVImage::plane0_at(qvPoint16u p) const
{
    return static_cast<uint8_t*>(m_image.pvPlane[0]) + ptrdiff_t{p.y} * m_image.planeStride[0] +
           size_t{p.x} * m_bitsPerPixel / 8;
}

uint8_t* CDVImage::plane1_at(qvPoint16u p) const
{
    // Single-plane formats have no second plane, so callers must expect null.
    if (!m_image.pvPlane[1])
        return nullptr;
    // The plane has half the lines but as many bytes per line as there are pixels, so only y is
    // halved: (16, 16) is byte 16 of row 8.
    return static_cast<uint8_t*>(m_image.pvPlane[1]) + ptrdiff_t{p.y / 2} * m_image.planeStride[1] + p.x;
}

} // namespace QuovantSoftware
