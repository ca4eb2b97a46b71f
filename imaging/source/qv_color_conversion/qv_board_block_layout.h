// The board blocks: 4:2:2 with 8-bit samples in blocks of 16 pixels. Every
// reader and writer of Y16, Y16A, Y32, Y32_2, Y32A and Y32A_2 takes its
// offsets from here. Constants only, so instruction-set units may include it.
#pragma once

#include "qv_basic/qv_color_format_tables.h"

#include <cstdint>

namespace qv_board_block {

inline constexpr uint32_t kPixels = 16; // pixels of one block
inline constexpr uint32_t kPairs = 8;   // chroma pairs of one block

// Byte offsets inside one block. Luma of pixel i at luma + i, alpha of
// pixel i at alpha + i (hasAlpha only), U and V of pair k at u + k, v + k.
struct layout {
    uint32_t bytes, luma, alpha, u, v;
    bool hasAlpha;
};

inline constexpr layout kY16{32, 0, 0, 16, 24, false};
inline constexpr layout kY16A{48, 0, 16, 32, 40, true};
inline constexpr layout kY32{64, 0, 0, 32, 40, false};
inline constexpr layout kY32A{80, 0, 32, 48, 56, true};

// A Y32 or Y32A buffer interleaves a second sample set of the same image
// size block by block, every offset 16 on from the first set's. Past Y32A's
// alpha lies set 1's chroma, so the second set has no alpha of its own.
inline constexpr uint32_t kSecondSet = 16;
constexpr layout second_set(layout first)
{
    return {first.bytes, first.luma + kSecondSet, 0, first.u + kSecondSet, first.v + kSecondSet, false};
}
inline constexpr layout kY32Set2 = second_set(kY32);
inline constexpr layout kY32ASet2 = second_set(kY32A);

// The y16x and y32x reading: the alpha layouts with their alpha unread.
constexpr layout without_alpha(layout l)
{
    return {l.bytes, l.luma, 0, l.u, l.v, false};
}

namespace detail {
constexpr bool disjoint(uint32_t a, uint32_t an, uint32_t b, uint32_t bn)
{
    return a + an <= b || b + bn <= a;
}
// The samples of a set fill their ranges inside the block without overlap.
constexpr bool well_formed(layout l)
{
    return l.luma + kPixels <= l.bytes && l.u + kPairs <= l.bytes && l.v + kPairs <= l.bytes &&
           disjoint(l.luma, kPixels, l.u, kPairs) && disjoint(l.luma, kPixels, l.v, kPairs) &&
           disjoint(l.u, kPairs, l.v, kPairs) &&
           (!l.hasAlpha || (l.alpha + kPixels <= l.bytes && disjoint(l.alpha, kPixels, l.luma, kPixels) &&
                            disjoint(l.alpha, kPixels, l.u, kPairs) && disjoint(l.alpha, kPixels, l.v, kPairs)));
}
// The format table's pitch alignment is one block, its width alignment one
// block's pixels, its bits per pixel the block's bytes over 16 pixels.
constexpr bool matches_table(layout l, eColorFormat f)
{
    // By value: a sanitizer build cannot compare a table address in a
    // constant expression.
    const int row = qv_color_format_detail::RowIndex[f];
    if (row < 0)
        return false;
    const COLOR_FORMAT_INFO info = ColorFormatInfo[row];
    return info.colorFormat == f && info.minPitchAlign == l.bytes && info.widthAlignment == kPixels &&
           info.mulWidthForPitch * kPixels == l.bytes * 8;
}
constexpr bool sets_disjoint(layout a, layout b)
{
    return disjoint(a.luma, kPixels, b.luma, kPixels) && disjoint(a.u, kPairs, b.u, kPairs) &&
           disjoint(a.v, kPairs, b.v, kPairs) && disjoint(a.luma, kPixels, b.u, kPairs) &&
           disjoint(a.luma, kPixels, b.v, kPairs) && disjoint(a.u, kPairs, b.luma, kPixels) &&
           disjoint(a.v, kPairs, b.luma, kPixels) && disjoint(a.u, kPairs, b.v, kPairs) &&
           disjoint(a.v, kPairs, b.u, kPairs);
}
} // namespace detail

static_assert(detail::well_formed(kY16) && detail::well_formed(kY16A) && detail::well_formed(kY32) &&
              detail::well_formed(kY32A) && detail::well_formed(kY32Set2) && detail::well_formed(kY32ASet2));
static_assert(detail::matches_table(kY16, QV_FORMAT_Y16) && detail::matches_table(kY16A, QV_FORMAT_Y16A) &&
              detail::matches_table(kY32, QV_FORMAT_Y32) && detail::matches_table(kY32, QV_FORMAT_Y32_2) &&
              detail::matches_table(kY32A, QV_FORMAT_Y32A) && detail::matches_table(kY32A, QV_FORMAT_Y32A_2));
static_assert(detail::sets_disjoint(kY32, kY32Set2) && detail::sets_disjoint(kY32A, kY32ASet2));
// Set 2 of Y32A reads no byte of set 1's alpha.
static_assert(detail::disjoint(kY32A.alpha, kPixels, kY32ASet2.luma, kPixels) &&
              detail::disjoint(kY32A.alpha, kPixels, kY32ASet2.u, kPairs) &&
              detail::disjoint(kY32A.alpha, kPixels, kY32ASet2.v, kPairs));
// Y16A is Y16 with the alpha placed between luma and chroma.
static_assert(kY16A.u == kY16.u + kPixels && kY16A.v == kY16.v + kPixels && kY16A.alpha == kY16.u);
static_assert(kY32A.u == kY32.u + kPixels && kY32A.v == kY32.v + kPixels && kY32A.alpha == kY32.u);

} // namespace qv_board_block
