// The MCU-row walk over a picture that the macroblock image readers and
// writers share: bottom-up flip, field or line-by-line walks, edge clipping
// and the one-line shift of the field-order change.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qv_basic/qv_basic_types.h"
#include "qv_basic/qv_image_types.h"
#include "qv_vm/automatic_memory.h"

namespace QuovantSoftware {

template <uint32_t heightMCU, uint32_t progressive, typename Record>
class CMbImageWalk {
    static_assert(heightMCU == 8 || heightMCU == 16);
    static_assert(progressive == 0 || progressive == 1);

public:
    static constexpr uint32_t kLinesPerRow = heightMCU * (2 - progressive);

    uint32_t MbWidth() const { return m_mbWidth; }
    uint32_t MbHeight() const { return m_mbHeight; }

protected:
    CMbImageWalk() { m_pBuf.SetAlignment(64); }

    // Steps 1 to 3 and 5 of every set-up; the caller picks the kernel (step 4)
    // between Prepare and PrepareScratch.
    void Prepare(const IMAGE& image, uint32_t fieldNum, uint32_t flags)
    {
        m_image = image;
        const uint32_t H = m_image.format.dimension.height;
        if ((m_image.format.colorFormat == QV_FORMAT_BGR || m_image.format.colorFormat == QV_FORMAT_BGRA) && H > 0) {
            m_image.pvPlane[0] = static_cast<uint8_t*>(m_image.pvPlane[0]) + ptrdiff_t(H - 1) * m_image.planeStride[0];
            m_image.planeStride[0] = -m_image.planeStride[0];
        }
        m_mbWidth = (m_image.format.dimension.width + 15) >> 4;
        m_mbHeight = (H + kLinesPerRow - 1) / kLinesPerRow;
        m_fieldNum = fieldNum != 0 ? 1 : 0;
        m_changeFieldsOrder = flags & 1;
    }

    // Steps 4 to 6: the format's column step (0 when refused), then the scratch lines.
    eQvStatus Complete(bool formatFound, ptrdiff_t mbStep)
    {
        m_mbStep = formatFound ? mbStep : 0;
        if (!formatFound)
            return QV_ERROR_INVALID_FORMAT;
        return PrepareScratch();
    }

    bool UsesScratch() const { return m_changeFieldsOrder == 1 && (progressive == 1 || m_fieldNum == 1); }

    eQvStatus PrepareScratch()
    {
        if (!UsesScratch())
            return QV_STATUS_OK;
        m_bufStep = ((ptrdiff_t(m_mbWidth) * m_mbStep + 63) & ~ptrdiff_t(63)) | 64;
        return m_pBuf.Allocate(size_t(heightMCU) * size_t(m_bufStep)) == QV_STATUS_OK ? QV_STATUS_OK
                                                                                      : QV_ERROR_ALLOCATION;
    }

    uint32_t CodedHeight() const { return progressive ? m_image.format.dimension.height : m_image.format.dimension.height / 2; }
    uint8_t* Line(uint32_t line) const
    {
        return static_cast<uint8_t*>(m_image.pvPlane[0]) + ptrdiff_t(line) * m_image.planeStride[0];
    }
    // Packed 4:2:2 lines end on a whole pixel pair: an odd width still owns
    // the pair's chroma and second luma bytes.
    size_t LineBytes() const
    {
        const size_t w = m_image.format.dimension.width;
        return size_t(m_mbStep / 16) * (m_mbStep == 32 ? (w + 1) & ~size_t(1) : w);
    }
    uint32_t LastRowLines() const { return CodedHeight() - heightMCU * (m_mbHeight - 1); }

    // Image line of scratch line k of the last row (k < n).
    uint32_t ScratchHome(uint32_t k, uint32_t n) const
    {
        if (k + 1 == n)
            return 0;
        return (m_mbHeight - 1) * kLinesPerRow + m_fieldNum + 1 + k * (2 - progressive);
    }

    // Positions the record at row y; false when the row lies past the picture.
    bool PositionRow(uint32_t y, uint8_t*& pbImage, ptrdiff_t& step, uint32_t& height)
    {
        m_mbX = 0;
        m_mbY = y;
        if (y >= m_mbHeight || m_mbStep == 0)
            return false;
        const bool last = y + 1 == m_mbHeight;
        height = last ? LastRowLines() : heightMCU;
        if (last && UsesScratch()) {
            pbImage = static_cast<uint8_t*>(m_pBuf);
            step = m_bufStep;
        } else {
            pbImage = Line(y * kLinesPerRow + m_fieldNum + m_changeFieldsOrder);
            step = m_image.planeStride[0] * ptrdiff_t(2 - progressive);
        }
        return height != 0;
    }

    bool InScratchRow() const { return m_mbY + 1 == m_mbHeight && UsesScratch(); }

    IMAGE m_image{};
    ptrdiff_t m_mbStep = 0;
    uint32_t m_mbWidth = 0;
    uint32_t m_mbX = 0;
    uint32_t m_mbHeight = 0;
    uint32_t m_mbY = 0;
    uint32_t m_fieldNum = 0;
    uint32_t m_changeFieldsOrder = 0;
    Record m_mcu{};
    automatic_memory<uint8_t> m_pBuf;
    ptrdiff_t m_bufStep = 0;
};

} // namespace QuovantSoftware
