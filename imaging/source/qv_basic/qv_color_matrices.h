// The colour matrices of the image library, written once: every converter,
// kernel or object, takes its gains from here. Two forms: the fixed-point
// gains of the conversion kernels and the codecs' MCU loads and saves, and
// the limited-range BT.601 coefficients to three decimals that the boards'
// own conversions (the title mixer, the block converter) compute with.
#pragma once

#include <cstdint>

namespace QuovantSoftware::color_matrix {

// Gains of Y'CbCr to R'G'B' in units of 1/8192; U and V are the chroma
// samples less their centre, Y the luma less its black level:
//   R = y Y + v_for_r V,  G = y Y - u_for_g U - v_for_g V,  B = y Y + u_for_b U
struct to_rgb_gains {
    int32_t y;
    int32_t u_for_b;
    int32_t u_for_g;
    int32_t v_for_g;
    int32_t v_for_r;
};

// Gains of R'G'B' to Y'CbCr in units of 1/8192:
//   Y = b_for_y B + g_for_y G + r_for_y R
//   U = b_for_u B - g_for_u G - r_for_u R,  V = r_for_v R - g_for_v G - b_for_v B
struct from_rgb_gains {
    int32_t b_for_y;
    int32_t g_for_y;
    int32_t r_for_y;
    int32_t b_for_u;
    int32_t g_for_u;
    int32_t r_for_u;
    int32_t b_for_v;
    int32_t g_for_v;
    int32_t r_for_v;
};

// Each gain is the matrix entry x 8192 + 0.5, truncated: BT.601 (Kr 0.299,
// Kb 0.114) and BT.709 (Kr 0.2126, Kb 0.0722) with limited-range samples,
// BT.601 with full-range samples.
inline constexpr to_rgb_gains bt601_to_rgb{9539, 16525, 3209, 6660, 13075};
inline constexpr to_rgb_gains bt709_to_rgb{9539, 17305, 1747, 4366, 14686};
inline constexpr to_rgb_gains bt601_full_range_to_rgb{8192, 14516, 2819, 5850, 11485};

inline constexpr from_rgb_gains bt601_from_rgb{802, 4130, 2104, 3598, 2384, 1214, 585, 3013, 3598};
inline constexpr from_rgb_gains bt709_from_rgb{508, 5032, 1496, 3598, 2774, 824, 330, 3268, 3598};
inline constexpr from_rgb_gains bt601_full_range_from_rgb{934, 4809, 2449, 4096, 2714, 1382, 666, 3430, 4096};

// Limited-range BT.601 to three decimals, in the roles of the records above.
// The boards compute with these rounded values, so the converters that
// must match them byte for byte do too.
namespace bt601_three_decimals {
inline constexpr double y = 1.164, u_for_b = 2.017, u_for_g = 0.392, v_for_g = 0.813, v_for_r = 1.596;
inline constexpr double b_for_y = 0.098, g_for_y = 0.504, r_for_y = 0.257;
inline constexpr double b_for_u = 0.439, g_for_u = 0.291, r_for_u = 0.148;
inline constexpr double b_for_v = 0.071, g_for_v = 0.368, r_for_v = 0.439;
} // namespace bt601_three_decimals

// A coefficient in units of 1/65536, rounded to nearest.
constexpr int32_t in_65536ths(double coefficient)
{
    return static_cast<int32_t>(coefficient * 65536.0 + 0.5);
}

} // namespace QuovantSoftware::color_matrix
