// The board's video channels and generators, the mode mappings a channel
// takes beside a generator's, and the video clock's two rates.
#pragma once

#include <stdint.h>

struct KX460Channels {
    static constexpr uint32_t kChannels = 8;
    static constexpr uint32_t kSyncGenerators = 4;
    // Channel mode mappings beside generators 1..4.
    static constexpr uint32_t kAsiMapping = 100;
    static constexpr uint32_t kRawMapping = 101;
    static constexpr uint32_t kRawAncMapping = 102;
    static constexpr uint32_t kNtscFractionalPeriod = 4950000;
    static constexpr uint64_t kVideoClock = 148500000;
    static constexpr uint64_t kVideoClock1001 = 148351648;
};
