// The row and pixel order every title reference shares: the destination's
// dimension, each row pointer advanced by its own image's stride.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstddef>
#include <cstdint>

namespace {

template <size_t SourceBytes, class Pixel>
inline void walk_title_rows(const IMAGE* pDestination, const IMAGE* pSource, Pixel pixel)
{
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    auto* d = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    const auto* s = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x)
            pixel(d + 4 * size_t{x}, s + SourceBytes * size_t{x});
        d += pDestination->planeStride[0];
        s += pSource->planeStride[0];
    }
}

inline uint8_t to_byte(uint32_t v)
{
    return static_cast<uint8_t>(v > 255 ? 255 : v);
}

} // namespace
