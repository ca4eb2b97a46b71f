// Macroblock positions of DVCPRO100 720-line 50 Hz frames: 960 x 720, 24
// sequences in 2 channels of 12, of which Dseq 10 and 11 carry no picture;
// the others follow the 60 Hz rule with the sequence renumbered.
#pragma once

#include "qv_dv/CDV100_720p60MbPos.h"

namespace QuovantSoftware {

class CDV100_720p50MbPos {
public:
    CDV100_720p50MbPos(uint32_t s, uint32_t k, uint32_t channelOffset)
        : h(channelOffset + s / 12), DSN(s % 12), dif_sequence_index_base10(s - 2 * (h % 2)), s(s), k(k),
          t(27 * dif_sequence_index_base10 + k), coord{0, 0}
    {
    }

    bool IsValidSegment() const { return DSN < 10; }
    void SetMacroblockIndex(uint32_t j) { coord = CDV100_720p60MbPos::position(h, dif_sequence_index_base10, t, j); }
    qvPoint16u GetMacroblockCoord() const { return coord; }
    bool IsBottomMacroblock() const { return false; }
    bool IsInterlacedPossible() const { return true; }

private:
    const uint32_t h; // channel, the frame's offset included
    const uint32_t DSN;
    const uint32_t dif_sequence_index_base10; // s less 2 in odd channels
    const uint32_t s;
    const uint32_t k;
    const uint32_t t;
    qvPoint16u coord;
};

} // namespace QuovantSoftware
