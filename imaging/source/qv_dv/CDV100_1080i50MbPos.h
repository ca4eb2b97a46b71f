// Macroblock positions of DVCPRO100 1080-line 50 Hz frames: 1440 x 1080,
// 48 sequences in 4 channels of 12. The last sequence of channels 1-3
// carries no picture; the last of channel 0 carries the top 16 lines and
// the bottom strip of 32 x 8 macroblocks.
#pragma once

#include "qv_dv/qv_dv_geometry.h"

namespace QuovantSoftware {

class CDV100_1080i50MbPos {
public:
    CDV100_1080i50MbPos(uint32_t s, uint32_t k, uint32_t channelOffset = 0)
        : h(s / 12), DSN(s % 12), k(k), i(s), previous_k((27 * s + k) % 324), coord{0, 0}
    {
        (void)channelOffset;
    }

    bool IsValidSegment() const { return !(DSN == 11 && i > 11); }
    void SetMacroblockIndex(uint32_t j)
    {
        if (i == 11) {
            if (j <= 2 || (j == 3 && k <= 8))
                coord = {static_cast<uint16_t>(16 * k + 432 * j), 0};
            else if (j == 3)
                coord = {static_cast<uint16_t>(32 * (k - 9)), 1072};
            else
                coord = {static_cast<uint16_t>(32 * (k + 18)), 1072};
            return;
        }
        const uint32_t m = previous_k / 11, t = previous_k % 11;
        coord.x = static_cast<uint16_t>(MacroBlockOffsets::Format_1080i[m].x + SuperBlockOffsets::Horizontal_1080i[h][j]);
        coord.y = static_cast<uint16_t>(MacroBlockOffsets::Format_1080i[m].y +
                                        SuperBlockOffsets::Vertical_1080i50[11 * h + t][j]);
    }
    qvPoint16u GetMacroblockCoord() const { return coord; }
    bool IsBottomMacroblock() const { return coord.y >= 1072; }
    bool IsInterlacedPossible() const { return !IsBottomMacroblock(); }
    // Every position of this layout is inside the picture already.
    void UpdateMBCoordinates() {}

private:
    const uint32_t h;          // channel
    const uint32_t DSN;        // sequence within the channel
    const uint32_t k;
    const uint32_t i;          // sequence of the frame
    const uint32_t previous_k; // segment number within the channel's 324
    qvPoint16u coord;
};

} // namespace QuovantSoftware
