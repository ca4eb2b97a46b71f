// Macroblock positions of DVCPRO100 1080-line 60 Hz frames: 1280 x 1080,
// 40 sequences in 4 channels of 10. The coding raster is wider than the
// picture; UpdateMBCoordinates folds its right part into the top and bottom
// bands, the last 8 lines as a strip of 32 x 8 macroblocks.
#pragma once

#include "qv_dv/qv_dv_geometry.h"

namespace QuovantSoftware {

class CDV100_1080i60MbPos {
public:
    // s: sequence of the frame (0-39), k: segment (0-26); the channel offset
    // is 0 in 1080-line frames.
    CDV100_1080i60MbPos(uint32_t s, uint32_t k, uint32_t channelOffset = 0)
        : h(s / 10), s(s), k(k), t(27 * s + k), coord{0, 0}
    {
        (void)channelOffset;
    }

    bool IsValidSegment() const { return true; }
    void SetMacroblockIndex(uint32_t j)
    {
        const uint32_t d = (s / 5) % 2, m = (t % 135) / 5, e = t % 5;
        coord.x = static_cast<uint16_t>(MacroBlockOffsets::Format_1080i[m].x + SuperBlockOffsets::Horizontal_1080i[h][j]);
        coord.y = static_cast<uint16_t>(MacroBlockOffsets::Format_1080i[m].y +
                                        SuperBlockOffsets::Vertical_1080i60[10 * h + 5 * d + e][j]);
        UpdateMBCoordinates();
    }
    qvPoint16u GetMacroblockCoord() const { return coord; }
    bool IsBottomMacroblock() const { return coord.y >= 1072; }
    bool IsInterlacedPossible() const { return !IsBottomMacroblock(); }

    // The raster beyond x 1280: below y 576 into the top 64 lines, from 576
    // to 960 into lines 1024-1071, from 960 into the bottom strip.
    void UpdateMBCoordinates()
    {
        if (coord.x < 1280)
            return;
        const uint32_t x = coord.x - 1280u, y = coord.y;
        if (y >= 960) {
            coord.x = static_cast<uint16_t>(2 * (x + 160 * ((y - 960) / 16)));
            coord.y = 1072;
        } else if (y >= 576) {
            coord.x = static_cast<uint16_t>(x + 160 * ((y - 576) / 48));
            coord.y = static_cast<uint16_t>(1024 + (y - 576) % 48);
        } else {
            coord.x = static_cast<uint16_t>(x + 160 * ((y - 64) / 64));
            coord.y = static_cast<uint16_t>(y % 64);
        }
    }

private:
    const uint32_t h; // channel
    const uint32_t s;
    const uint32_t k;
    const uint32_t t; // segment number over the frame
    qvPoint16u coord;
};

} // namespace QuovantSoftware
