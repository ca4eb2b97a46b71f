// Where the samples of a pixel pair sit in the packed 4:2:2 orders, and the
// byte permutations the vector rows apply, derived from those positions so
// that no table is typed by hand. Everything here has internal linkage and
// is meant for constant evaluation (namespace-scope constants and static functions), so instruction-set units may include it.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstdint>

namespace qv_packed_422 {

// Byte offsets inside the four bytes of a pair.
struct order {
    uint8_t y0, u, y1, v;
};
constexpr order kUYVY{1, 0, 3, 2};
constexpr order kYUY2{0, 1, 2, 3};
constexpr order kYVYU{0, 3, 2, 1};

// The order an image of a packed code is read or written in: UYVY, YVYU, and
// every other code as YUY2.
static constexpr order order_of(uint32_t colorFormat)
{
    return colorFormat == QV_FORMAT_UYVY ? kUYVY : colorFormat == QV_FORMAT_YVYU ? kYVYU : kYUY2;
}

// A plain aggregate: an instruction-set unit that touched a member function
// of a library type could emit its own copy of it for everyone.
struct pattern {
    uint8_t bytes[16];
    friend constexpr bool operator==(const pattern&, const pattern&) = default;
};
constexpr uint8_t kZero = 0xFF; // an index whose byte a shuffle clears

// Destination byte k of every four takes the source byte of the same sample.
static constexpr pattern reorder_pattern(order from, order to)
{
    pattern p{};
    for (uint8_t g = 0; g < 16; g += 4) {
        p.bytes[g + to.y0] = static_cast<uint8_t>(g + from.y0);
        p.bytes[g + to.u] = static_cast<uint8_t>(g + from.u);
        p.bytes[g + to.y1] = static_cast<uint8_t>(g + from.y1);
        p.bytes[g + to.v] = static_cast<uint8_t>(g + from.v);
    }
    return p;
}

// 16 source bytes (8 pixels) into 8 luma bytes, then U V pairs.
static constexpr pattern nv12_pattern(order from)
{
    pattern p{};
    for (uint8_t k = 0; k < 4; ++k) {
        p.bytes[2 * k] = static_cast<uint8_t>(4 * k + from.y0);
        p.bytes[2 * k + 1] = static_cast<uint8_t>(4 * k + from.y1);
        p.bytes[8 + 2 * k] = static_cast<uint8_t>(4 * k + from.u);
        p.bytes[8 + 2 * k + 1] = static_cast<uint8_t>(4 * k + from.v);
    }
    return p;
}

// 16 source bytes into 8 luma, 4 U and 4 V bytes.
static constexpr pattern planar_pattern(order from)
{
    pattern p{};
    for (uint8_t k = 0; k < 4; ++k) {
        p.bytes[2 * k] = static_cast<uint8_t>(4 * k + from.y0);
        p.bytes[2 * k + 1] = static_cast<uint8_t>(4 * k + from.y1);
        p.bytes[8 + k] = static_cast<uint8_t>(4 * k + from.u);
        p.bytes[12 + k] = static_cast<uint8_t>(4 * k + from.v);
    }
    return p;
}

// 16 source bytes into their 8 luma bytes, the other half cleared; with
// high set, into the high half.
static constexpr pattern luma_pattern(order from, bool high)
{
    pattern p{};
    for (uint8_t i = 0; i < 16; ++i)
        p.bytes[i] = kZero;
    for (uint8_t k = 0; k < 4; ++k) {
        p.bytes[(high ? 8 : 0) + 2 * k] = static_cast<uint8_t>(4 * k + from.y0);
        p.bytes[(high ? 8 : 0) + 2 * k + 1] = static_cast<uint8_t>(4 * k + from.y1);
    }
    return p;
}

// Grey: luma to the destination's luma positions, chroma positions cleared;
// the mask then sets them to 128.
static constexpr pattern grey_pattern(order from, order to)
{
    pattern p{};
    for (uint8_t g = 0; g < 16; g += 4) {
        p.bytes[g + to.y0] = static_cast<uint8_t>(g + from.y0);
        p.bytes[g + to.y1] = static_cast<uint8_t>(g + from.y1);
        p.bytes[g + to.u] = kZero;
        p.bytes[g + to.v] = kZero;
    }
    return p;
}
static constexpr pattern grey_mask(order to)
{
    pattern p{};
    for (uint8_t g = 0; g < 16; g += 4) {
        p.bytes[g + to.u] = 0x80;
        p.bytes[g + to.v] = 0x80;
    }
    return p;
}

} // namespace qv_packed_422
