// Constant tables of the block families. Internal linkage on purpose: the
// instruction-set units include them and must define nothing but rows.
#pragma once

#include <array>
#include <cstdint>

namespace QuovantSoftware::codec {

// Zig-zag scan position -> raster index (ITU-T T.81 Figure A.6), walked
// along the anti-diagonals, odd diagonals downwards.
constexpr std::array<uint8_t, 64> ReorderTable = [] {
    std::array<uint8_t, 64> t{};
    int k = 0;
    for (int s = 0; s < 15; ++s) {
        for (int i = 0; i <= s; ++i) {
            const int row = (s & 1) ? i : s - i;
            const int col = s - row;
            if (row < 8 && col < 8)
                t[k++] = static_cast<uint8_t>(row * 8 + col);
        }
    }
    return t;
}();

// Raster index -> 1 + scan position: the number of levels a block has when
// that index holds its last non-zero coefficient.
constexpr std::array<uint8_t, 64> kLevelOfIndex = [] {
    std::array<uint8_t, 64> t{};
    for (int k = 0; k < 64; ++k)
        t[ReorderTable[k]] = static_cast<uint8_t>(k + 1);
    return t;
}();

// 15-bit reciprocals of the quantiser values; 0 and 1 keep the value.
constexpr std::array<uint16_t, 128> InverseQValues = [] {
    std::array<uint16_t, 128> t{};
    t[0] = t[1] = 32767;
    for (uint32_t q = 2; q < 128; ++q)
        t[q] = static_cast<uint16_t>((32768 + q / 2) / q);
    return t;
}();

// The default intra quantiser matrix of ISO/IEC 13818-2 (6.3.11), raster order.
constexpr std::array<uint16_t, 64> DefaultQuantizingMaxtrix = {
    8,  16, 19, 22, 26, 27, 29, 34, //
    16, 16, 22, 24, 27, 29, 34, 37, //
    19, 22, 26, 27, 29, 34, 34, 38, //
    22, 22, 26, 27, 29, 34, 37, 40, //
    22, 26, 27, 29, 32, 35, 40, 48, //
    26, 27, 29, 32, 35, 40, 48, 58, //
    26, 27, 29, 34, 38, 46, 56, 69, //
    27, 29, 35, 38, 46, 56, 69, 83,
};

// Forward transform multipliers: cosines at 2^15, the three sums above 1 at 2^14.
namespace dct {
constexpr int16_t const_cos_1_16 = 32138;            // cos(pi/16)
constexpr int16_t const_cos_1_16_m_cos_7_16 = 25746; // cos(pi/16) - cos(7pi/16)
constexpr int16_t const_cos_1_16_p_cos_7_16 = 19266; // (cos(pi/16) + cos(7pi/16)) / 2
constexpr int16_t const_cos_3_16 = 27246;            // cos(3pi/16)
constexpr int16_t const_cos_3_16_m_cos_5_16 = 9041;  // cos(3pi/16) - cos(5pi/16)
constexpr int16_t const_cos_3_16_p_cos_5_16 = 22725; // (cos(3pi/16) + cos(5pi/16)) / 2
constexpr int16_t const_cos_2_16 = 30274;            // cos(pi/8)
constexpr int16_t const_cos_2_16_m_cos_6_16 = 17734; // cos(pi/8) - cos(3pi/8)
constexpr int16_t const_cos_2_16_p_cos_6_16 = 21407; // (cos(pi/8) + cos(3pi/8)) / 2
constexpr int16_t const_sqrt2 = 23170;               // cos(pi/4)
} // namespace dct

// Inverse transform multipliers.
namespace idct {
constexpr int16_t const_cos_7_16_d_cos_1_16_ = 13036; // tan(pi/16) * 2^16
constexpr int16_t const_cos_6_16_d_cos_2_16_ = 27146; // tan(pi/8) * 2^16
constexpr int16_t const_cos_5_16_d_cos_3_16_ = 21895; // tan(3pi/16) * 2^15, on a doubled operand
constexpr int16_t const_sqrt2 = 23170;                // cos(pi/4) * 2^15, on a doubled operand

// Prescale rows: W(w) * A(j) * 8192, with A the factor of frequency j in the
// other direction.
enum Row { K_a1, K_a3, K_a5, K_a7, K_a1ma7, K_a1pa7, K_a3ma5, K_a3pa5, K_1, K_a2, K_a6, K_a2ma6, K_a2pa6, kRows };
alignas(64) constexpr int16_t const_table[kRows][8] = {
    {11363, 15760, 14846, 13361, 11363, 13361, 14846, 15760},
    {9633, 13361, 12586, 11327, 9633, 11327, 12586, 13361},
    {6436, 8928, 8410, 7568, 6436, 7568, 8410, 8928},
    {2260, 3135, 2953, 2658, 2260, 2658, 2953, 3135},
    {9102, 12625, 11893, 10703, 9102, 10703, 11893, 12625},
    {13623, 18895, 17799, 16019, 13623, 16019, 17799, 18895},
    {3196, 4433, 4176, 3759, 3196, 3759, 4176, 4433},
    {16069, 22289, 20995, 18895, 16069, 18895, 20995, 22289},
    {8192, 11363, 10703, 9633, 8192, 9633, 10703, 11363},
    {10703, 14846, 13985, 12586, 10703, 12586, 13985, 14846},
    {4433, 6149, 5793, 5213, 4433, 5213, 5793, 6149},
    {6270, 8697, 8192, 7373, 6270, 7373, 8192, 8697},
    {15137, 20995, 19777, 17799, 15137, 17799, 19777, 20995},
};
constexpr int QV_IDCT_DATA_SCALE = 5; // fraction bits the passes keep for 8-bit samples
} // namespace idct

} // namespace QuovantSoftware::codec
