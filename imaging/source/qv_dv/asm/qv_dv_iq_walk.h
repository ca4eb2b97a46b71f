// The walks of the DV and DV100 inverse quantiser rows, written once over
// each row's arithmetic of one 8-coefficient block row: the DC scaled by 4
// and kept aside, nothing else touched below two levels, and blocks of at
// most 10 levels only the rows their scan can reach there. Each unit
// includes it under its own flags; everything sits in an unnamed namespace.
// The row loops are unrolled by pragma: at -O2 GCC keeps them as loops,
// whose counting and exit cost more than the rows' own few steps.
#pragma once

#include "qv_dv/qv_dv_block_rows.h"

#include <cstdint>

namespace {
namespace qv_dv_iq {

inline constexpr QuovantSoftware::dv_quant::StepMultipliers kMultipliers =
    QuovantSoftware::dv_quant::make_step_multipliers();
inline constexpr QuovantSoftware::dv_quant::InvWeights kWeights = QuovantSoftware::dv_quant::make_inv_weights();
inline constexpr QuovantSoftware::dv_quant::DV100Weights kDV100Weights = QuovantSoftware::dv_quant::kDV100Weights;

// Rows holding scan positions 0-9: 8-8 zig-zag, 2-4-8 scan.
inline constexpr int kShortRows[2][4] = {{0, 1, 2, 3}, {0, 1, 4, 5}};

// Row(b, m, w): the block row at b by its step multipliers m and weights w.
template <void (*Row)(int16_t*, const int16_t*, const uint16_t*)>
void dv_block(int16_t* psBlock, uint32_t numLevels, uint32_t qno, uint32_t classNumber, uint32_t mo)
{
    mo &= 1;
    const int16_t* m = kMultipliers.m[qno & 15][classNumber & 3][mo];
    const uint16_t* w = kWeights.v[mo];
    const int16_t dc = static_cast<int16_t>(psBlock[0] * 4);
    if (numLevels >= 2) {
        if (numLevels <= 10) {
#pragma GCC unroll 4
            for (int r : kShortRows[mo])
                Row(psBlock + 8 * r, m + 8 * r, w + 8 * r);
        } else {
#pragma GCC unroll 8
            for (int r = 0; r < 8; ++r)
                Row(psBlock + 8 * r, m + 8 * r, w + 8 * r);
        }
    }
    psBlock[0] = dc;
}

// Rows::step(qStep) the step in the rows' vector, Rows::row(b, w, q) the
// block row at b by its weights w; at most 10 levels touch rows 0-3 only.
template <class Rows>
void dv100_block(int16_t* psBlock, uint32_t numLevels, QuovantSoftware::eDV100WeightingType type, uint32_t qStep)
{
    const uint16_t* w = kDV100Weights.v[type & 3];
    const int16_t dc = static_cast<int16_t>(psBlock[0] * 4);
    if (numLevels >= 2) {
        const auto q = Rows::step(qStep);
        if (numLevels <= 10) {
#pragma GCC unroll 4
            for (int r = 0; r < 4; ++r)
                Rows::row(psBlock + 8 * r, w + 8 * r, q);
        } else {
#pragma GCC unroll 8
            for (int r = 0; r < 8; ++r)
                Rows::row(psBlock + 8 * r, w + 8 * r, q);
        }
    }
    psBlock[0] = dc;
}

} // namespace qv_dv_iq
} // namespace
