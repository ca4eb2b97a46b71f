// Where the macroblocks of a DV-family frame lie in the picture: the
// superblock and macroblock offset tables of the nine layouts (IEC 61834-2,
// SMPTE 314M, SMPTE 370M), computed at compile time from their rules.
// s is the DIF sequence of the frame, k the segment in it (0-26), j the
// macroblock of the segment (0-4).
#pragma once

#include "qv_basic/qv_basic_types.h"

#include <array>
#include <cstdint>

namespace QuovantSoftware {

using TPoint = qvPoint16u;

namespace dv_geometry {

// Superblock column, superblock row offset, and the DVCPRO100 row order, by j.
inline constexpr uint32_t C[5] = {2, 1, 3, 0, 4};
inline constexpr uint32_t O[5] = {2, 6, 8, 0, 4};
inline constexpr uint32_t P[5] = {1, 3, 4, 0, 2};

template <size_t Rows>
using Rows5 = std::array<std::array<uint16_t, 5>, Rows>;
using MBRows = std::array<std::array<TPoint, 5>, 27>;

template <size_t Rows>
constexpr Rows5<Rows> vertical_sd(uint32_t perChannel)
{
    Rows5<Rows> t{};
    for (uint32_t s = 0; s < Rows; ++s)
        for (uint32_t j = 0; j < 5; ++j)
            t[s][j] = static_cast<uint16_t>(Rows == perChannel
                                                ? 48 * ((s + O[j]) % perChannel)
                                                : 24 * (s / perChannel) + 48 * ((s % perChannel + O[j]) % perChannel));
    return t;
}

constexpr MBRows format_411()
{
    MBRows t{};
    for (uint32_t k = 0; k < 27; ++k)
        for (uint32_t j = 0; j < 5; ++j) {
            uint32_t x, y;
            if (C[j] % 2 == 0) {
                if (k < 24) {
                    const uint32_t c = k / 6, r = k % 6;
                    x = 32 * c;
                    y = c % 2 == 0 ? 8 * r : 8 * (5 - r);
                } else {
                    x = 128;
                    y = C[j] == 4 ? 16 * (k - 24) : 8 * (k - 24);
                }
            } else if (k < 3) {
                x = 0;
                y = 24 + 8 * k;
            } else {
                const uint32_t c = (k - 3) / 6, r = (k - 3) % 6;
                x = 32 * (c + 1);
                y = c % 2 == 0 ? 8 * (5 - r) : 8 * r;
            }
            t[k][j] = {static_cast<uint16_t>(x), static_cast<uint16_t>(y)};
        }
    return t;
}

// Columns of three macroblocks of the given height, running down and up in turn.
constexpr MBRows format_columns(uint32_t mbHeight)
{
    MBRows t{};
    for (uint32_t k = 0; k < 27; ++k) {
        const uint32_t c = k / 3, r = k % 3;
        for (uint32_t j = 0; j < 5; ++j)
            t[k][j] = {static_cast<uint16_t>(16 * c), static_cast<uint16_t>(mbHeight * (c % 2 == 0 ? r : 2 - r))};
    }
    return t;
}

} // namespace dv_geometry

namespace SuperBlockOffsets {
inline constexpr uint16_t Horizontal[5] = {288, 144, 432, 0, 576}; // 144 x C_j
inline constexpr uint16_t Horizontal_411[5] = {288, 128, 416, 0, 576};
inline constexpr dv_geometry::Rows5<10> Vertical_525 = dv_geometry::vertical_sd<10>(10);
inline constexpr dv_geometry::Rows5<12> Vertical_625 = dv_geometry::vertical_sd<12>(12);
inline constexpr dv_geometry::Rows5<20> Vertical_525_422 = dv_geometry::vertical_sd<20>(10);
inline constexpr dv_geometry::Rows5<24> Vertical_625_422 = dv_geometry::vertical_sd<24>(12);

// DVCPRO100: rows by channel c; by 10c + 5d + e (1080/60, 720); by 11c + t (1080/50).
inline constexpr dv_geometry::Rows5<4> Horizontal_1080i = [] {
    dv_geometry::Rows5<4> t{};
    for (uint32_t c = 0; c < 4; ++c)
        for (uint32_t j = 0; j < 5; ++j)
            t[c][j] = static_cast<uint16_t>(288 * dv_geometry::C[j] + 144 * (c % 2));
    return t;
}();
inline constexpr dv_geometry::Rows5<4> Horizontal_720p = [] {
    dv_geometry::Rows5<4> t{};
    for (uint32_t c = 0; c < 4; ++c)
        for (uint32_t j = 0; j < 5; ++j)
            t[c][j] = static_cast<uint16_t>(192 * dv_geometry::C[j] + 96 * (c % 2));
    return t;
}();
inline constexpr dv_geometry::Rows5<40> Vertical_1080i60 = [] {
    dv_geometry::Rows5<40> t{};
    for (uint32_t c = 0; c < 4; ++c)
        for (uint32_t d = 0; d < 2; ++d)
            for (uint32_t e = 0; e < 5; ++e)
                for (uint32_t j = 0; j < 5; ++j)
                    t[10 * c + 5 * d + e][j] = static_cast<uint16_t>(64 + 16 * (c / 2) + 96 * d +
                                                                     192 * ((e + 2 * c + dv_geometry::P[j]) % 5));
    return t;
}();
inline constexpr dv_geometry::Rows5<44> Vertical_1080i50 = [] {
    dv_geometry::Rows5<44> t{};
    for (uint32_t c = 0; c < 4; ++c)
        for (uint32_t r = 0; r < 11; ++r)
            for (uint32_t j = 0; j < 5; ++j)
                t[11 * c + r][j] =
                    static_cast<uint16_t>(16 + 16 * (c / 2) + 96 * ((r + 4 * c + dv_geometry::O[j]) % 11));
    return t;
}();
inline constexpr dv_geometry::Rows5<40> Vertical_720p = [] {
    dv_geometry::Rows5<40> t{};
    for (uint32_t c = 0; c < 4; ++c)
        for (uint32_t d = 0; d < 2; ++d)
            for (uint32_t e = 0; e < 5; ++e)
                for (uint32_t j = 0; j < 5; ++j)
                    t[10 * c + 5 * d + e][j] =
                        static_cast<uint16_t>(64 * d + 144 * ((e + 2 * c + dv_geometry::P[j]) % 5));
    return t;
}();
} // namespace SuperBlockOffsets

namespace MacroBlockOffsets {
inline constexpr dv_geometry::MBRows Format_411 = dv_geometry::format_411();
inline constexpr dv_geometry::MBRows Format_420 = dv_geometry::format_columns(16);
inline constexpr dv_geometry::MBRows Format_422 = dv_geometry::format_columns(8);
// DVCPRO100: entry m (0-26) of a 1080-line superblock, entry n (0-53) of a 720-line one.
inline constexpr std::array<TPoint, 27> Format_1080i = [] {
    std::array<TPoint, 27> t{};
    for (uint32_t m = 0; m < 27; ++m)
        t[m] = {static_cast<uint16_t>(16 * (m % 9)), static_cast<uint16_t>(32 * (m / 9))};
    return t;
}();
inline constexpr std::array<TPoint, 54> Format_720p = [] {
    std::array<TPoint, 54> t{};
    for (uint32_t n = 0; n < 54; ++n) {
        const uint32_t p = n < 27 ? n : n - 24;
        t[n] = {static_cast<uint16_t>(16 * (p % 6)), static_cast<uint16_t>(16 * (p / 6))};
    }
    return t;
}();
} // namespace MacroBlockOffsets

} // namespace QuovantSoftware
