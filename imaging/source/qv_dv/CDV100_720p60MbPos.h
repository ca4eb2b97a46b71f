// Macroblock positions of DVCPRO100 720-line 60 Hz frames: 960 x 720, 20
// sequences in 2 channels of 10; a frame carries channels 0-1 or 2-3 (its
// channel offset, 0 or 2).
#pragma once

#include "qv_dv/qv_dv_geometry.h"

namespace QuovantSoftware {

class CDV100_720p60MbPos {
public:
    CDV100_720p60MbPos(uint32_t s, uint32_t k, uint32_t channelOffset)
        : h(s / 10 + channelOffset), s(s), k(k), t(27 * s + k), coord{0, 0}
    {
    }

    bool IsValidSegment() const { return true; }
    void SetMacroblockIndex(uint32_t j) { coord = position(h, s, t, j); }
    qvPoint16u GetMacroblockCoord() const { return coord; }
    bool IsBottomMacroblock() const { return false; }
    bool IsInterlacedPossible() const { return true; }

    // Shared with the 50 Hz layout: channel c, sequence s and segment
    // number t = 27s + k of the 60 Hz numbering.
    static qvPoint16u position(uint32_t c, uint32_t s, uint32_t t, uint32_t j)
    {
        const uint32_t d = (s / 5) % 2, m = (t % 135) / 5, e = t % 5, n = 27 * d + m;
        return {static_cast<uint16_t>(MacroBlockOffsets::Format_720p[n].x + SuperBlockOffsets::Horizontal_720p[c][j]),
                static_cast<uint16_t>(MacroBlockOffsets::Format_720p[n].y +
                                      SuperBlockOffsets::Vertical_720p[10 * c + 5 * d + e][j])};
    }

private:
    const uint32_t h; // channel, the frame's offset included
    const uint32_t s;
    const uint32_t k;
    const uint32_t t;
    qvPoint16u coord;
};

} // namespace QuovantSoftware
