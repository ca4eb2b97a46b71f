// The byte shuffles of the whole-factor buffer rows: which source bytes of a
// packed 4:2:2 span feed each sum, per source layout (colour format - 7:
// UYVY, YUY2, YVYU) and factor. Header-only and of internal linkage, so each
// instruction-set unit holds its own copy and exports nothing of it (the
// helpers are static for that reason).
#pragma once

#include "qv_basic/qv_image_types.h"

#include <emmintrin.h>

#include <cstdint>

namespace QuovantSoftware::image_scaling {
namespace horz::xyzy {

namespace detail {

struct Bytes16 {
    alignas(16) uint8_t v[16];
};

constexpr uint8_t kZero = 0xFF; // a shuffle index that writes 0

// Byte roles of a layout: luma at l (+2 per pixel), U at u and V at v (+4 per pair).
struct Roles {
    int l, u, v;
};
constexpr Roles kRoles[3] = {{1, 0, 2}, {0, 1, 3}, {0, 3, 1}};

// The table row of a source format; a code other than UYVY and YVYU reads as
// YUY2, as the reference reads it, and never indexes past the table.
static constexpr uint32_t layout(uint32_t colorFormat)
{
    return colorFormat == QV_FORMAT_UYVY ? 0 : colorFormat == QV_FORMAT_YVYU ? 2 : 1;
}

} // namespace detail

namespace whole_factor_2 {
// Four source pairs into eight byte couples: Y, Y | U, U | Y, Y | V, V of two destination pairs.
static constexpr detail::Bytes16 make(detail::Roles r)
{
    detail::Bytes16 t{};
    for (int q = 0; q < 2; ++q) {
        const int b = 8 * q;
        const int src[8] = {b + r.l, b + r.l + 2, b + r.u, b + r.u + 4, b + r.l + 4, b + r.l + 6, b + r.v, b + r.v + 4};
        for (int i = 0; i < 8; ++i)
            t.v[8 * q + i] = static_cast<uint8_t>(src[i]);
    }
    return t;
}
constexpr detail::Bytes16 ShuffleConsts[3] = {make(detail::kRoles[0]), make(detail::kRoles[1]),
                                              make(detail::kRoles[2])};
static inline __m128i LoadSeparatingConstant(uint32_t colorFormat)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(ShuffleConsts[detail::layout(colorFormat)].v));
}
} // namespace whole_factor_2

namespace whole_factor_3or4 {
// The first 16 bytes of one pair's span into four groups of four: the first
// pixel's luma, the U bytes, the second pixel's luma, the V bytes (factor 3
// leaves each group's fourth byte 0).
static constexpr detail::Bytes16 make(detail::Roles r, int f)
{
    detail::Bytes16 t{};
    for (int i = 0; i < 4; ++i) {
        t.v[i] = i < f ? static_cast<uint8_t>(2 * i + r.l) : detail::kZero;
        t.v[4 + i] = i < f ? static_cast<uint8_t>(4 * i + r.u) : detail::kZero;
        t.v[8 + i] = i < f ? static_cast<uint8_t>(2 * (f + i) + r.l) : detail::kZero;
        t.v[12 + i] = i < f ? static_cast<uint8_t>(4 * i + r.v) : detail::kZero;
    }
    return t;
}
constexpr detail::Bytes16 ShuffleConsts[6] = {
    make(detail::kRoles[0], 3), make(detail::kRoles[0], 4), make(detail::kRoles[1], 3),
    make(detail::kRoles[1], 4), make(detail::kRoles[2], 3), make(detail::kRoles[2], 4),
};
static inline __m128i LoadSeparatingConstant(uint32_t colorFormat, uint32_t scaling)
{
    return _mm_load_si128(
        reinterpret_cast<const __m128i*>(ShuffleConsts[detail::layout(colorFormat) * 2 + scaling - 3].v));
}
} // namespace whole_factor_3or4

namespace whole_factor_5till8 {
// A pair's span of 4f bytes read as A (bytes 0-15) and B (16-31). Shuffles 0
// (on A) and 1 (on B), joined by OR, put the first pixel's luma into bytes
// 0-7 and the U bytes into 8-15; shuffles 2 and 3 the second pixel's luma
// and the V bytes. A luma byte at span offset o lands at (o / 2) mod 8, a
// chroma byte of pair i at 8 + i, so A and B never fill one place twice.
static constexpr detail::Bytes16 make(detail::Roles r, int f, int idx)
{
    detail::Bytes16 t{};
    for (auto& b : t.v)
        b = detail::kZero;
    const bool onB = idx % 2 == 1;
    const bool second = idx >= 2;
    auto put = [&](int offset, int place) {
        if ((offset >= 16) == onB)
            t.v[place] = static_cast<uint8_t>(offset - (onB ? 16 : 0));
    };
    for (int i = 0; i < f; ++i) {
        const int luma = 2 * ((second ? f : 0) + i) + r.l;
        put(luma, (luma / 2) % 8);
        put(4 * i + (second ? r.v : r.u), 8 + i);
    }
    return t;
}
struct Set {
    detail::Bytes16 idx[4];
};
static constexpr Set make_set(detail::Roles r, int f)
{
    return {{make(r, f, 0), make(r, f, 1), make(r, f, 2), make(r, f, 3)}};
}
struct Layout {
    Set factor[4];
};
static constexpr Layout make_layout(detail::Roles r)
{
    return {{make_set(r, 5), make_set(r, 6), make_set(r, 7), make_set(r, 8)}};
}
constexpr Layout ShuffleConsts[3] = {make_layout(detail::kRoles[0]), make_layout(detail::kRoles[1]),
                                     make_layout(detail::kRoles[2])};
static inline __m128i LoadSeparatingConstant(uint32_t colorFormat, uint32_t scaling, uint32_t idx)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(
        ShuffleConsts[detail::layout(colorFormat)].factor[scaling - 5].idx[idx].v));
}
} // namespace whole_factor_5till8

} // namespace horz::xyzy

namespace convert_buffer {
// Row 0: the even 16-bit words of 16 buffer bytes (two pairs' luma sums)
// into the low eight bytes, the odd (U and V sums) into the high eight.
// Row 1: the chroma bytes back in order after packing within 128-bit lanes.
constexpr horz::xyzy::detail::Bytes16 ShuffleConst[2] = {
    {{0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15}},
    {{0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15}},
};
} // namespace convert_buffer

} // namespace QuovantSoftware::image_scaling
