// Fixed-point colour matrices of the portable YUV-to-BGR and BGR-to-YUV
// kernels, one row per colour-space code (row = code modulo 6).
#pragma once

#include "qv_basic/qv_color_matrices.h"
#include "qv_basic/qv_image_types.h"

#include <cstdint>

namespace QuovantSoftware::color_conversion {

namespace yuv_to_bgr {

// Gains scaled by 8192; offsets in 1/32. With 8-bit samples:
//   t     = (y * Y) >> 8
//   blue  = t + ((u_for_b * U) >> 8) - blue
//   green = t + green - ((u_for_g * U) >> 8) - ((v_for_g * V) >> 8)
//   red   = t + ((v_for_r * V) >> 8) - red
// each then >> 5 and clamped to 0..255. The offsets fold in the black
// level, the chroma centre and half a unit of rounding.
// The gains are a matrix's (qv_basic/qv_color_matrices.h), the offsets
// this arithmetic's.
struct CONSTS : color_matrix::to_rgb_gains {
    int32_t blue;
    int32_t green;
    int32_t red;
};
static_assert(sizeof(CONSTS) == 32);

// The gains are matrix entries x scale + round, truncated; the offsets and
// the GRAYSCALE row are tuned by hand and are not derived.
inline constexpr double scale = 8192.0;
inline constexpr double round = 0.5;

inline constexpr CONSTS Constants[6] = {
    {color_matrix::bt601_to_rgb, 8841, 4355, 7116},               // DEFAULT, as BT.601 limited range
    {color_matrix::bt601_to_rgb, 8841, 4355, 7116},               // ITUR_BT601_5
    {color_matrix::bt709_to_rgb, 9231, 2477, 7922},               // ITUR_BT709_5
    {color_matrix::bt709_to_rgb, 9231, 2477, 7922},               // ITUR_BT2020, with the BT.709 matrix
    {color_matrix::bt601_full_range_to_rgb, 7242, 4350, 5726},    // ITUR_BT601_5_FULL_RANGE
    {{color_matrix::bt601_to_rgb.y, 0, 0, 0, 0}, 636, -636, 636}, // GRAYSCALE: chroma ignored
};

// The row for the format's colour space (callers pass their YUV source).
CONSTS GetConstants(const IMAGE_FORMAT& format);

} // namespace yuv_to_bgr

namespace bgr_to_yuv {

// Gains scaled by 8192; offsets in 1/32. With 8-bit B, G, R:
//   Y = ((b_for_y * B) >> 8) + ((g_for_y * G) >> 8) + ((r_for_y * R) >> 8) + luma
// then >> 5 and clamped to min..maxLuma; chroma of a pixel pair takes the
// sums of the two pixels' samples, shifts each product by 9 instead of 8,
// adds chroma (U: + b_for_u B - g_for_u G - r_for_u R; V: - b_for_v B -
// g_for_v G + r_for_v R) and clamps to min..maxChroma.
struct CONSTS : color_matrix::from_rgb_gains {
    int32_t luma;
    int32_t chroma;
    int32_t min;
    int32_t maxLuma;
    int32_t maxChroma;
};
static_assert(sizeof(CONSTS) == 56);

inline constexpr double scale = 8192.0;
inline constexpr double round = 0.5;

// Bits of the samples, of the gains and of the shift back to 1/32 units.
enum : int32_t { DATA_SCALE = 8, CONST_SCALE = 13, BACK_SCALE = 5 };

// A matrix's luma gains alone: the GRAYSCALE row derives no chroma.
constexpr color_matrix::from_rgb_gains luma_only(const color_matrix::from_rgb_gains& m)
{
    return {m.b_for_y, m.g_for_y, m.r_for_y, 0, 0, 0, 0, 0, 0};
}

inline constexpr CONSTS Constants[6] = {
    {color_matrix::bt601_from_rgb, 529, 4111, 16, 235, 240},            // DEFAULT, as BT.601 limited
    {color_matrix::bt601_from_rgb, 529, 4111, 16, 235, 240},            // ITUR_BT601_5
    {color_matrix::bt709_from_rgb, 529, 4111, 16, 235, 240},            // ITUR_BT709_5
    {color_matrix::bt709_from_rgb, 529, 4111, 16, 235, 240},            // ITUR_BT2020, as BT.709
    {color_matrix::bt601_full_range_from_rgb, 17, 4111, 0, 255, 255},   // ITUR_BT601_5_FULL_RANGE
    {luma_only(color_matrix::bt601_from_rgb), 529, 4096, 16, 235, 240}, // GRAYSCALE: chroma 128
};

// The row for the format's colour space (callers pass their YUV destination).
CONSTS GetConstants(const IMAGE_FORMAT& format);

} // namespace bgr_to_yuv

// Every code has a row: UNKNOWN (65535) is row 3, the BT.709 matrix.
constexpr unsigned constants_row(const IMAGE_FORMAT& format)
{
    return static_cast<unsigned>(format.colorSpace) % 6;
}

} // namespace QuovantSoftware::color_conversion
