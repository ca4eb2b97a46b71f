// The deep-colour layouts. P010 and P210 hold each sample in the high bits of
// a little-endian 16-bit word and the kernels use the whole word; S420 holds
// it in the low bits at the image's declared depths; QV10 packs a pixel pair
// as one 40-bit little-endian group of 10-bit fields. Every reader and writer
// of QV10 packs and unpacks through here. Constants only, so
// instruction-set units may include it.
#pragma once

#include <cstdint>

namespace qv_qv10 {

inline constexpr uint32_t kGroupBytes = 5; // one pixel pair
inline constexpr uint32_t kMax = 1023;

// Fields from the least significant bit: U, Y of the pair's first pixel, V,
// Y of its second pixel, ten bits each.
struct group {
    uint16_t u, y0, v, y1;
};

constexpr group unpack(const uint8_t* b)
{
    return {static_cast<uint16_t>(b[0] | (b[1] & 0x03) << 8), static_cast<uint16_t>(b[1] >> 2 | (b[2] & 0x0F) << 6),
            static_cast<uint16_t>(b[2] >> 4 | (b[3] & 0x3F) << 4), static_cast<uint16_t>(b[3] >> 6 | b[4] << 2)};
}

// Fields wider than 10 bits keep their low 10.
constexpr void pack(uint8_t* b, group g)
{
    const uint64_t bits = uint64_t{g.u & kMax} | uint64_t{g.y0 & kMax} << 10 | uint64_t{g.v & kMax} << 20 |
                          uint64_t{g.y1 & kMax} << 30;
    for (uint32_t i = 0; i < kGroupBytes; ++i)
        b[i] = static_cast<uint8_t>(bits >> (8 * i));
}

namespace detail {
constexpr bool round_trips(group g)
{
    uint8_t b[kGroupBytes]{};
    pack(b, g);
    const group back = unpack(b);
    return back.u == g.u && back.y0 == g.y0 && back.v == g.v && back.y1 == g.y1;
}
constexpr bool packs_to(group g, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4)
{
    uint8_t b[kGroupBytes]{};
    pack(b, g);
    return b[0] == b0 && b[1] == b1 && b[2] == b2 && b[3] == b3 && b[4] == b4;
}
} // namespace detail

static_assert(detail::round_trips({1023, 0, 0, 0}) && detail::round_trips({0, 1023, 0, 0}) &&
              detail::round_trips({0, 0, 1023, 0}) && detail::round_trips({0, 0, 0, 1023}) &&
              detail::round_trips({513, 66, 513, 66}) && detail::round_trips({1, 2, 3, 4}));
static_assert(detail::packs_to({1023, 0, 0, 0}, 0xFF, 0x03, 0x00, 0x00, 0x00));
static_assert(detail::packs_to({1023, 1023, 1023, 1023}, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF));

} // namespace qv_qv10
