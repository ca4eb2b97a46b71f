// A picture of a DVCPRO100 frame. Its macroblocks are 16 x 16 samples of
// 4:2:2 carried as two 16 x 8 units of four blocks; where they lie is the
// business of the layout's position class.
#pragma once

#include "qv_basic/qv_basic_types.h"
#include "qv_basic/qv_image_types.h"
#include "qv_basic/qv_stream_types.h"

#include <cstdint>

namespace QuovantSoftware {

class CDV100Image {
public:
    CDV100Image() = default;
    virtual ~CDV100Image() = default;

    // 1440 x 1080, 1280 x 1080 or 960 x 720 whatever the stream's layout
    // (else QV_ERROR_BAD_SIZE); BGR, BGRA, UYVY, YUY2, YVYU or Y16 and
    // QV_VIDEO_DVCPRO100 (else QV_ERROR_BAD_FORMAT). BGR and BGRA are
    // addressed from their last stored line up.
    eQvStatus Initialize(const IMAGE& image, eVideoFormat compression, uint32_t flags = 0);
    void Close();

    // The top-left luma sample of macroblock j of the segment pos stands for.
    template <class Pos>
    static qvPoint16u GetImagePosition(Pos& pos, uint32_t j)
    {
        pos.SetMacroblockIndex(j);
        return pos.GetMacroblockCoord();
    }
    uint32_t GetMBSize() const { return m_mbSize; }
    uint32_t GetMBWidth() const { return m_mbWidth; }
    uint32_t GetMBHeight() const { return m_mbHeight; }
    const IMAGE& Image() const { return m_image; }

protected:
    uint8_t* at(uint32_t x, uint32_t y) const
    {
        return static_cast<uint8_t*>(m_image.pvPlane[0]) + ptrdiff_t{y} * m_image.planeStride[0] +
               size_t{x} * m_bitsPerPixel / 8;
    }

    // Where the two 16 x 8 units of a macroblock at p go, and their line step:
    // side by side in the bottom strip; on alternate lines when the
    // macroblock was coded in field mode; one above the other otherwise.
    struct Units {
        uint8_t* first;
        uint8_t* second;
        ptrdiff_t step;
    };
    template <class Pos>
    Units units(const Pos& pos, bool fieldMode) const
    {
        const qvPoint16u p = pos.GetMacroblockCoord();
        const ptrdiff_t step = m_image.planeStride[0];
        if (pos.IsBottomMacroblock())
            return {at(p.x, p.y), at(p.x + 16u, p.y), step};
        if (fieldMode)
            return {at(p.x, p.y), at(p.x, p.y + 1u), 2 * step};
        return {at(p.x, p.y), at(p.x, p.y + 8u), step};
    }

    IMAGE m_image{};
    uint32_t m_bitsPerPixel = 0;
    uint32_t m_mbWidth = 16;
    uint32_t m_mbHeight = 16;
    uint32_t m_mbSize = 512;
};

} // namespace QuovantSoftware
