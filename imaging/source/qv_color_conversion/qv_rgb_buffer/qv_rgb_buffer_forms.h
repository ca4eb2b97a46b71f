// The per-sample arithmetic of RGB images laid over mixing buffers: Mix for
// 8-bit samples under a 1/65536 weight, rounded half away from zero; Blend
// of a Y216 word with alpha in 1/65536 (alphaScale 8), each term truncated;
// the BGR cross-fade of a Y216 word, rounded half up. The roundings differ
// on purpose: ties land on different codes.
#pragma once

#include "qv_color_conversion/qv_mixing_buffer_layout.h"

#include <cstdint>

namespace QuovantSoftware::title_processing {

constexpr uint8_t Mix(uint8_t buffer, uint8_t title, uint32_t alpha)
{
    const int32_t difference = int32_t{title} - int32_t{buffer};
    const uint32_t size = static_cast<uint32_t>(difference < 0 ? -difference : difference);
    const auto magnitude = static_cast<int32_t>((size * alpha + 32768u) >> 16);
    return ToByte(int32_t{buffer} + (difference < 0 ? -magnitude : magnitude));
}

// alpha in 0..65536; an 8-bit image stands as image << 8.
template <class Background, class Image, uint32_t alphaScale>
    requires(alphaScale == 8)
constexpr Background Blend(Background background, Image image, uint32_t alpha)
{
    const uint32_t w = sizeof(Image) == 1 ? uint32_t{image} << 8 : uint32_t{image};
    return static_cast<Background>(((w * alpha) >> 16) + ((uint32_t{background} * (65536u - alpha)) >> 16));
}

constexpr uint16_t ToWord(int32_t value)
{
    return static_cast<uint16_t>(value < 0 ? 0 : value > 65535 ? 65535 : value);
}

// A Y216 word towards an 8-bit code by (alpha + 1) / 256, rounded half up.
constexpr uint16_t CrossFadeWord(uint16_t buffer, uint8_t image, uint32_t alpha)
{
    const uint32_t product =
        (alpha + 1u) * static_cast<uint32_t>((int32_t{image} << 8) - int32_t{buffer}) + 128u;
    return ToWord(int32_t{buffer} + (static_cast<int32_t>(product) >> 8));
}

static_assert(Mix(16, 82, 128u * 256u) == 49);
static_assert(Mix(200, 60, 101u * 51u) == 189);
static_assert(Mix(16, 235, 256u) == 17);
static_assert(Blend<uint16_t, uint8_t, 8>(4096, 82, 128u * 256u) == 12544);
static_assert(CrossFadeWord(4096, 82, 0) == 4162 && CrossFadeWord(4096, 82, 127) == 12544);

} // namespace QuovantSoftware::title_processing
