// Number of levels of a block: 1 + the last non-zero zig-zag position, 0 when empty.
#pragma once

#include "qv_codec/qv_codec_block_constants.h"

#include <cstdint>

namespace QuovantSoftware::codec {

inline uint32_t number_of_levels(const int16_t* block)
{
    uint32_t levels = 0;
    for (int i = 0; i < 64; ++i)
        if (block[i] != 0 && kLevelOfIndex[i] > levels)
            levels = kLevelOfIndex[i];
    return levels;
}

} // namespace QuovantSoftware::codec
