// The YADIF row template: one component of one missing row, rebuilt by an
// edge-directed spatial prediction clamped around a temporal one. The six
// reference rows are instances of it; the rounding policy is a parameter so
// that a test can run the same walk with truncating arithmetic.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstddef>
#include <cstdint>

namespace QuovantSoftware::yadif {

// The first and last samples of a row take the plain line average: the
// full rule reads three samples to each side.
inline constexpr uint32_t BORDER_SAMPLES = 4;

// Every mean and halving rounds half up and the spatial score starts
// unbiased: these decide the production bytes.
struct production_rounding {
    static constexpr int mean(int a, int b) { return (a + b + 1) >> 1; }
    static constexpr int half(int x) { return (x + 1) >> 1; }
    static constexpr int initialScoreBias = 0;
};

// Means and halvings truncate and the vertical score starts one lower, so a
// test can hold the walk against a truncating implementation byte for byte.
struct truncating_rounding {
    static constexpr int mean(int a, int b) { return (a + b) >> 1; }
    static constexpr int half(int x) { return x >> 1; }
    static constexpr int initialScoreBias = -1;
};

namespace detail {
constexpr int abs_diff(int a, int b) { return a > b ? a - b : b - a; }
constexpr int max2(int a, int b) { return a > b ? a : b; }
constexpr int min2(int a, int b) { return a < b ? a : b; }
constexpr int max3(int a, int b, int c) { return max2(max2(a, b), c); }
constexpr int min3(int a, int b, int c) { return min2(min2(a, b), c); }
} // namespace detail

} // namespace QuovantSoftware::yadif

// Writes width samples of one component at pbDst + x * sample_step. Any
// non-zero parity takes the previous and the current picture as the
// temporal neighbours. The caller guarantees the rows one above and below
// (two with doTemporalChecking) in all three pictures.
template <int sample_step, bool doTemporalChecking, class Rounding = QuovantSoftware::yadif::production_rounding>
inline void qv_deinterlace_row_yadif(uint8_t* pbDst, const uint8_t* pbPrev, const uint8_t* pbCur,
                                     const uint8_t* pbNext, ptrdiff_t stride, uint32_t width, eFieldPosition parity)
{
    using namespace QuovantSoftware::yadif;
    using namespace QuovantSoftware::yadif::detail;
    static_assert(sample_step == 1 || sample_step == 2 || sample_step == 4);

    const uint8_t* const pbPrev2 = parity != 0 ? pbPrev : pbCur;
    const uint8_t* const pbNext2 = parity != 0 ? pbCur : pbNext;
    const auto line_average = [&](uint32_t x) {
        const ptrdiff_t o = static_cast<ptrdiff_t>(x) * sample_step;
        pbDst[o] = static_cast<uint8_t>(Rounding::mean(pbCur[o - stride], pbCur[o + stride]));
    };

    const uint32_t head = width < BORDER_SAMPLES ? width : BORDER_SAMPLES;
    for (uint32_t x = 0; x < head; ++x)
        line_average(x);

    uint32_t x = BORDER_SAMPLES;
    for (; x + BORDER_SAMPLES < width; ++x) {
        const ptrdiff_t o = static_cast<ptrdiff_t>(x) * sample_step;
        const uint8_t* const up = pbCur + o - stride;
        const uint8_t* const down = pbCur + o + stride;
        const auto U = [up](int k) { return static_cast<int>(up[k * sample_step]); };
        const auto D = [down](int k) { return static_cast<int>(down[k * sample_step]); };

        const int c = U(0);
        const int e = D(0);
        const int d = Rounding::mean(pbPrev2[o], pbNext2[o]);
        const int temporalDiff0 = abs_diff(pbPrev2[o], pbNext2[o]);
        const int temporalDiff1 = Rounding::half(abs_diff(pbPrev[o - stride], c) + abs_diff(pbPrev[o + stride], e));
        const int temporalDiff2 = Rounding::half(abs_diff(pbNext[o - stride], c) + abs_diff(pbNext[o + stride], e));
        int diff = max3(Rounding::half(temporalDiff0), temporalDiff1, temporalDiff2);

        int spatialPred = Rounding::mean(c, e);
        int spatialScore = abs_diff(U(-1), D(-1)) + abs_diff(c, e) + abs_diff(U(1), D(1)) + Rounding::initialScoreBias;
        const auto score = [&](int j) {
            return abs_diff(U(j - 1), D(-j - 1)) + abs_diff(U(j), D(-j)) + abs_diff(U(j + 1), D(-j + 1));
        };
        // Strict comparisons: on a tie the earlier candidate stays. The
        // second step of a direction is tried only when its first step won.
        if (const int s = score(-1); s < spatialScore) {
            spatialScore = s;
            spatialPred = Rounding::mean(U(-1), D(1));
            if (const int s2 = score(-2); s2 < spatialScore) {
                spatialScore = s2;
                spatialPred = Rounding::mean(U(-2), D(2));
            }
        }
        if (const int s = score(1); s < spatialScore) {
            spatialScore = s;
            spatialPred = Rounding::mean(U(1), D(-1));
            if (const int s2 = score(2); s2 < spatialScore)
                spatialPred = Rounding::mean(U(2), D(-2));
        }

        if constexpr (doTemporalChecking) {
            const int b = Rounding::mean(pbPrev2[o - 2 * stride], pbNext2[o - 2 * stride]);
            const int f = Rounding::mean(pbPrev2[o + 2 * stride], pbNext2[o + 2 * stride]);
            const int hi = max3(d - e, d - c, min2(b - c, f - e));
            const int lo = min3(d - e, d - c, max2(b - c, f - e));
            diff = max3(diff, lo, -hi);
        }

        int out = spatialPred;
        if (out > d + diff)
            out = d + diff;
        else if (out < d - diff)
            out = d - diff;
        pbDst[o] = static_cast<uint8_t>(out);
    }

    for (x = x > head ? x : head; x < width; ++x)
        line_average(x);
}
