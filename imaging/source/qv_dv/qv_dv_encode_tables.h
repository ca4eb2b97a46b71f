// The tables of the DV block encoders, built at compile time: the AC codes
// from the same code list as the decoder's look-ups (qv_dv_ac_code.h,
// generated from the standard's table), the weights from the same factors
// as the decoder's inverse weights. Plain arrays, so the asm/ units can
// take constant copies of them.
#pragma once

#include "qv_dv/qv_dv_ac_code.h"
#include "qv_dv/qv_dv_encode_types.h"
#include "qv_dv/qv_dv_quant_tables.h"

#include <cstdint>

namespace QuovantSoftware {

namespace dv_encode {

struct Codes {
    DV_ENCODE_ELEMENT runAmp[23][16]; // [magnitude][run], sign bit counted and 0
    DV_ENCODE_ELEMENT run[63];        // zero runs of r coefficients, no sign
    uint8_t maxAmp[64];
};

constexpr Codes make_codes()
{
    Codes t{};
    for (const DV_AC_CODE& c : DVACCodes) {
        if (c.run < 0)
            continue;
        if (c.amp == 0) {
            // The list's zero-run row k covers k + 1 coefficients.
            t.run[c.run + 1] = {static_cast<uint16_t>(c.length), c.code};
            continue;
        }
        if (c.amp > 22 || c.run > 15)
            throw "an amplitude code outside the 23 x 16 table";
        t.runAmp[c.amp][c.run] = {static_cast<uint16_t>(c.length + 1), static_cast<uint16_t>(c.code << 1)};
        if (c.amp > t.maxAmp[c.run])
            t.maxAmp[c.run] = c.amp;
    }
    // Every pair up to the largest magnitude of its run has its code, and
    // every run of 1 to 62 zeros its run code.
    for (int r = 0; r < 16; ++r)
        for (int m = 1; m <= t.maxAmp[r]; ++m)
            if (t.runAmp[m][r].length == 0)
                throw "a hole below a run's largest magnitude";
    for (int r = 1; r < 63; ++r)
        if (t.run[r].length == 0)
            throw "a zero run without its code";
    return t;
}

inline constexpr Codes kCodes = make_codes();

struct Weights {
    int16_t v[2][64];
};

// W(h, v) = w(h) w(v) / 2 in Q15, the DC 1/4; the 2-4-8 mode weights both
// of its parts by the 8-8 weights of the even rows, the DC of the
// difference part by 1/2.
constexpr Weights make_weights()
{
    Weights t{};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            t.v[0][8 * r + c] =
                static_cast<int16_t>(16384.0 * dv_quant::weight_factor(c) * dv_quant::weight_factor(r) + 0.5);
    t.v[0][0] = 8192;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            t.v[1][8 * r + c] = t.v[0][8 * (2 * (r % 4)) + c];
    t.v[1][0] = 8192;
    t.v[1][32] = 16384;
    return t;
}

struct DV100Weights {
    int16_t v[4][64];
};

constexpr DV100Weights make_dv100_weights()
{
    DV100Weights t{};
    for (int k = 0; k < 4; ++k) {
        for (int p = 1; p < 64; ++p) {
            const uint32_t w = dv_quant::kDV100Weights.v[k][p];
            t.v[k][p] = static_cast<int16_t>((65536u + w / 2) / w);
        }
        t.v[k][0] = 512;
    }
    return t;
}

inline constexpr Weights kWeights = make_weights();
inline constexpr DV100Weights kDV100Weights = make_dv100_weights();

} // namespace dv_encode

inline constexpr const int16_t (&DVWeightingTable)[2][64] = dv_encode::kWeights.v;
inline constexpr const int16_t (&DV100WeightTable)[4][64] = dv_encode::kDV100Weights.v;
inline constexpr const DV_ENCODE_ELEMENT (&DVRunAmpCodes)[23][16] = dv_encode::kCodes.runAmp;
inline constexpr const DV_ENCODE_ELEMENT (&DVRunCodes)[63] = dv_encode::kCodes.run;
inline constexpr const uint8_t (&DVMaxAmp)[64] = dv_encode::kCodes.maxAmp;

} // namespace QuovantSoftware
