// An independent model of H.264 intra prediction and residual reconstruction,
// written from the ITU-T H.264 text (clauses cited per rule) in plain 64-bit
// arithmetic, with every neighbour sample marked available or not as the
// standard does. Tests hold the kernels against it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace h264_model {

// The neighbours of one block: p[x,-1] for x = 0..15, p[-1,y] for y = 0..15
// and p[-1,-1], each with its availability for intra prediction.
struct Neighbourhood {
    // Sample and flag are held apart: reading a value whose flag is false raises no error and just
    // gives what was stored, zero by default. The predictors therefore test the flags before they
    // let a sample affect the result.
    int64_t above[16] = {};
    bool aboveAvail[16] = {};
    int64_t left[16] = {};
    bool leftAvail[16] = {};
    int64_t corner = 0;
    bool cornerAvail = false;
};

// pred[y][x] of an N x M block, row-major, or nothing when the mode needs a
// sample that is not available (no conforming stream asks for it).
using Block = std::vector<int64_t>;

// The range is half-open, so all(a, 4, 8) tests entries 4 to 7. An empty range counts as
// available.
inline bool all(const bool* a, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (!a[i])
            return false;
    return true;
}

inline int64_t clip1(int64_t v, int bitDepth)
{
    // At bitDepth 8 the top value is 255, so 300 becomes 255 and -5 becomes 0.
    const int64_t top = (int64_t{1} << bitDepth) - 1;
    return v < 0 ? 0 : (v > top ? top : v);
}

// 8.3.1.2: Intra_4x4, with p[x,-1] = p[3,-1] for x = 4..7 when those are not
// available and p[3,-1] is (8.3.1.2, last paragraph of the sample marking).
inline std::optional<Block> intra_4x4(int mode, Neighbourhood nb, int bitDepth)
{
    // One missing sample among the four replaces them all, including any that were available. nb
    // is passed by value, so the caller's neighbourhood keeps its own samples and flags.
    if (!all(nb.aboveAvail, 4, 8) && nb.aboveAvail[3])
        for (int x = 4; x < 8; ++x) {
            nb.above[x] = nb.above[3];
            nb.aboveAvail[x] = true;
        }
    // P takes the coordinates of the standard's p[x,y]. Any y other than -1 reads the left column
    // and ignores x, and availability is not checked here, so each mode has to test its flags
    // before calling it.
    auto P = [&](int x, int y) -> int64_t {
        if (x == -1 && y == -1)
            return nb.corner;
        return y == -1 ? nb.above[x] : nb.left[y];
    };
    // These are taken after the substitution, so above8 holds whenever above does: p[3,-1] being
    // available has already filled entries 4 to 7.
    const bool above = all(nb.aboveAvail, 0, 4), above8 = all(nb.aboveAvail, 0, 8), left = all(nb.leftAvail, 0, 4);
    Block pred(16);
    auto out = [&](int x, int y) -> int64_t& { return pred[4 * y + x]; };
    switch (mode) {
    case 0: // 8.3.1.2.1
        if (!above)
            return {};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                out(x, y) = P(x, -1);
        break;
    case 1: // 8.3.1.2.2
        if (!left)
            return {};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                out(x, y) = P(-1, y);
        break;
    // DC is the one mode that never returns empty. With four samples of 10 above and four of 13 on
    // the left, s is 92 and (92 + 4) >> 3 gives 12, which is 11.5 rounded up. With one edge the
    // divisor halves, and with none the result is mid-grey, 128 at bitDepth 8.
    case 2: { // 8.3.1.2.3
        int64_t s = 0;
        int64_t v;
        if (above && left) {
            for (int i = 0; i < 4; ++i)
                s += P(i, -1) + P(-1, i);
            v = (s + 4) >> 3;
        } else if (left) {
            for (int i = 0; i < 4; ++i)
                s += P(-1, i);
            v = (s + 2) >> 2;
        } else if (above) {
            for (int i = 0; i < 4; ++i)
                s += P(i, -1);
            v = (s + 2) >> 2;
        } else {
            v = int64_t{1} << (bitDepth - 1);
        }
        for (auto& e : pred)
            e = v;
        break;
    }
    // The bottom right sample would need p[8,-1], which lies past the eight samples above a 4x4
    // block, so p[7,-1] is counted three times instead.
    case 3: // 8.3.1.2.4
        if (!above8)
            return {};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                out(x, y) = (x == 3 && y == 3) ? (P(6, -1) + 3 * P(7, -1) + 2) >> 2
                                               : (P(x + y, -1) + 2 * P(x + y + 1, -1) + P(x + y + 2, -1) + 2) >> 2;
        break;
    case 4: // 8.3.1.2.5
    case 5: // 8.3.1.2.6
    case 6: // 8.3.1.2.7
        // The three modes share one test because their directions run across the corner, so each
        // reads the row above, the left column and the corner.
        if (!above || !left || !nb.cornerAvail)
            return {};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                int64_t v;
                if (mode == 4) {
                    // Next to the diagonal an index reaches -1 and P turns it into the corner. For
                    // x = 1, y = 0 the terms are P(-1,-1), P(0,-1) and P(1,-1), so that case needs
                    // no branch of its own.
                    if (x > y)
                        v = (P(x - y - 2, -1) + 2 * P(x - y - 1, -1) + P(x - y, -1) + 2) >> 2;
                    else if (x < y)
                        v = (P(-1, y - x - 2) + 2 * P(-1, y - x - 1) + P(-1, y - x) + 2) >> 2;
                    else
                        v = (P(0, -1) + 2 * P(-1, -1) + P(-1, 0) + 2) >> 2;
                } else if (mode == 5) {
                    // z tells which edge the direction meets. An even z from 0 up takes a two-tap
                    // average above and an odd positive z a three-tap filter. At z = -1 the filter
                    // is centred on the corner, and z of -2 or -3 occurs only at x = 0, y = 2 or
                    // 3, which is why the last branch uses y alone.
                    const int z = 2 * x - y;
                    if (z >= 0 && z % 2 == 0)
                        v = (P(x - (y >> 1) - 1, -1) + P(x - (y >> 1), -1) + 1) >> 1;
                    else if (z == 1 || z == 3 || z == 5)
                        v = (P(x - (y >> 1) - 2, -1) + 2 * P(x - (y >> 1) - 1, -1) + P(x - (y >> 1), -1) + 2) >> 2;
                    else if (z == -1)
                        v = (P(-1, 0) + 2 * P(-1, -1) + P(0, -1) + 2) >> 2;
                    else
                        v = (P(-1, y - 1) + 2 * P(-1, y - 2) + P(-1, y - 3) + 2) >> 2;
                } else {
                    // This is mode 5 with x and y exchanged: the left column takes the part of the
                    // row above, and z of -2 or -3 occurs only at y = 0.
                    const int z = 2 * y - x;
                    if (z >= 0 && z % 2 == 0)
                        v = (P(-1, y - (x >> 1) - 1) + P(-1, y - (x >> 1)) + 1) >> 1;
                    else if (z == 1 || z == 3 || z == 5)
                        v = (P(-1, y - (x >> 1) - 2) + 2 * P(-1, y - (x >> 1) - 1) + P(-1, y - (x >> 1)) + 2) >> 2;
                    else if (z == -1)
                        v = (P(-1, 0) + 2 * P(-1, -1) + P(0, -1) + 2) >> 2;
                    else
                        v = (P(x - 1, -1) + 2 * P(x - 2, -1) + P(x - 3, -1) + 2) >> 2;
                }
                out(x, y) = v;
            }
        break;
    // Even rows average two samples and odd rows filter three, and the start moves one sample
    // right every two rows. The highest index read is 3 + 1 + 2 = 6, so the test on all eight
    // samples is enough.
    case 7: // 8.3.1.2.8
        if (!above8)
            return {};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                out(x, y) = (y == 0 || y == 2)
                                ? (P(x + (y >> 1), -1) + P(x + (y >> 1) + 1, -1) + 1) >> 1
                                : (P(x + (y >> 1), -1) + 2 * P(x + (y >> 1) + 1, -1) + P(x + (y >> 1) + 2, -1) + 2) >> 2;
        break;
    case 8: // 8.3.1.2.9
        if (!left)
            return {};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // z counts half-sample steps down the left column. At x = 1, y = 1 it is 3, which
                // filters left[1], left[2] and left[3]. At z = 5 the third tap would be left[4],
                // outside the block's edge, so left[3] gets weight 3, and beyond that left[3] is
                // repeated.
                const int z = x + 2 * y;
                int64_t v;
                if (z == 0 || z == 2 || z == 4)
                    v = (P(-1, y + (x >> 1)) + P(-1, y + (x >> 1) + 1) + 1) >> 1;
                else if (z == 1 || z == 3)
                    v = (P(-1, y + (x >> 1)) + 2 * P(-1, y + (x >> 1) + 1) + P(-1, y + (x >> 1) + 2) + 2) >> 2;
                else if (z == 5)
                    v = (P(-1, 2) + 3 * P(-1, 3) + 2) >> 2;
                else
                    v = P(-1, 3);
                out(x, y) = v;
            }
        break;
    // An unknown mode gives the same empty result as a missing neighbour, so a caller cannot tell
    // the two apart.
    default:
        return {};
    }
    return pred;
}

// 8.3.2.2.1: reference sample filtering of Intra_8x8. Input: the
// neighbourhood after the substitution of p[7,-1] for missing p[8..15,-1]
// (8.3.2.2). Output q with q.above[x] = p'[x,-1] etc.; availability kept.
inline Neighbourhood filter_8x8(const Neighbourhood& p)
{
    // Reads come from p and writes go to q, so each tap sees unfiltered samples. Filtering in
    // place would feed already smoothed values into the next sample. An edge that is not fully
    // available is copied unchanged.
    Neighbourhood q = p;
    if (all(p.aboveAvail, 0, 16)) {
        // Without a corner the first sample takes its weight, as if the corner equalled above[0].
        // For above[0] = 10 and above[1] = 20 the result is (30 + 20 + 2) >> 2 = 13.
        q.above[0] = p.cornerAvail ? (p.corner + 2 * p.above[0] + p.above[1] + 2) >> 2
                                   : (3 * p.above[0] + p.above[1] + 2) >> 2;
        for (int x = 1; x < 15; ++x)
            q.above[x] = (p.above[x - 1] + 2 * p.above[x] + p.above[x + 1] + 2) >> 2;
        // The last sample has no right-hand neighbour, so it is weighted 3 in place of the missing
        // tap.
        q.above[15] = (p.above[14] + 3 * p.above[15] + 2) >> 2;
    }
    if (p.cornerAvail) {
        // The corner is smoothed with the first sample of each edge that exists, and a missing
        // side passes its weight to the corner. It looks at the first flag of an edge alone, so it
        // can be filtered even when that edge as a whole is not.
        const bool a = p.aboveAvail[0], l = p.leftAvail[0];
        if (!a || !l) {
            if (a)
                q.corner = (3 * p.corner + p.above[0] + 2) >> 2;
            else if (l)
                q.corner = (3 * p.corner + p.left[0] + 2) >> 2;
            else
                q.corner = p.corner;
        } else {
            q.corner = (p.above[0] + 2 * p.corner + p.left[0] + 2) >> 2;
        }
    }
    // Only eight left samples take part. Entries 8 to 15 of q.left stay as they were in p.
    if (all(p.leftAvail, 0, 8)) {
        q.left[0] = p.cornerAvail ? (p.corner + 2 * p.left[0] + p.left[1] + 2) >> 2 : (3 * p.left[0] + p.left[1] + 2) >> 2;
        for (int y = 1; y < 7; ++y)
            q.left[y] = (p.left[y - 1] + 2 * p.left[y] + p.left[y + 1] + 2) >> 2;
        q.left[7] = (p.left[6] + 3 * p.left[7] + 2) >> 2;
    }
    return q;
}

// 8.3.2.2: Intra_8x8 on the filtered samples.
inline std::optional<Block> intra_8x8(int mode, Neighbourhood nb, int bitDepth)
{
    // The substitution has to come before filter_8x8, which smooths the upper row only when all 16
    // flags are set and whose taps at x = 7 and beyond read the repeated sample.
    if (!all(nb.aboveAvail, 8, 16) && nb.aboveAvail[7])
        for (int x = 8; x < 16; ++x) {
            nb.above[x] = nb.above[7];
            nb.aboveAvail[x] = true;
        }
    // Only the samples the standard uses for 8x8 (x up to 15, y up to 7).
    for (int y = 8; y < 16; ++y)
        nb.leftAvail[y] = false;
    // The flags come from nb rather than from f, which is equivalent because the filter leaves
    // availability alone. As with the 4x4 case, above16 holds whenever above does.
    const bool above = all(nb.aboveAvail, 0, 8), above16 = all(nb.aboveAvail, 0, 16), left = all(nb.leftAvail, 0, 8);
    const Neighbourhood f = filter_8x8(nb);
    // From here on the modes read filtered samples only, DC included.
    auto P = [&](int x, int y) -> int64_t {
        if (x == -1 && y == -1)
            return f.corner;
        return y == -1 ? f.above[x] : f.left[y];
    };
    Block pred(64);
    auto out = [&](int x, int y) -> int64_t& { return pred[8 * y + x]; };
    switch (mode) {
    case 0: // 8.3.2.2.2
        if (!above)
            return {};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                out(x, y) = P(x, -1);
        break;
    case 1: // 8.3.2.2.3
        if (!left)
            return {};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                out(x, y) = P(-1, y);
        break;
    // The sums run over filtered samples, so the result can differ from the plain mean of the
    // neighbours. Sixteen samples are divided by 16, eight by 8, with half the divisor added first
    // to round.
    case 2: { // 8.3.2.2.4
        int64_t s = 0, v;
        if (above && left) {
            for (int i = 0; i < 8; ++i)
                s += P(i, -1) + P(-1, i);
            v = (s + 8) >> 4;
        } else if (left) {
            for (int i = 0; i < 8; ++i)
                s += P(-1, i);
            v = (s + 4) >> 3;
        } else if (above) {
            for (int i = 0; i < 8; ++i)
                s += P(i, -1);
            v = (s + 4) >> 3;
        } else {
            v = int64_t{1} << (bitDepth - 1);
        }
        for (auto& e : pred)
            e = v;
        break;
    }
    // Sample (7,7) would need p[16,-1], past the end of the row, so p[15,-1] takes both outer
    // weights.
    case 3: // 8.3.2.2.5
        if (!above16)
            return {};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                out(x, y) = (x == 7 && y == 7) ? (P(14, -1) + 3 * P(15, -1) + 2) >> 2
                                               : (P(x + y, -1) + 2 * P(x + y + 1, -1) + P(x + y + 2, -1) + 2) >> 2;
        break;
    case 4: // 8.3.2.2.6
    case 5: // 8.3.2.2.7
    case 6: // 8.3.2.2.8
        if (!above || !left || !nb.cornerAvail)
            return {};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                int64_t v;
                if (mode == 4) {
                    if (x > y)
                        v = (P(x - y - 2, -1) + 2 * P(x - y - 1, -1) + P(x - y, -1) + 2) >> 2;
                    else if (x < y)
                        v = (P(-1, y - x - 2) + 2 * P(-1, y - x - 1) + P(-1, y - x) + 2) >> 2;
                    else
                        v = (P(0, -1) + 2 * P(-1, -1) + P(-1, 0) + 2) >> 2;
                } else if (mode == 5) {
                    // z runs from -7 to 14 here. Below -1 the left column is reached at y - 2x, so
                    // the offset depends on x as well: x = 1, y = 5 gives z = -3 and filters
                    // left[2], left[1] and left[0]. At z = -2 the last tap is index -1, the
                    // corner.
                    const int z = 2 * x - y;
                    if (z >= 0 && z % 2 == 0)
                        v = (P(x - (y >> 1) - 1, -1) + P(x - (y >> 1), -1) + 1) >> 1;
                    else if (z > 0)
                        v = (P(x - (y >> 1) - 2, -1) + 2 * P(x - (y >> 1) - 1, -1) + P(x - (y >> 1), -1) + 2) >> 2;
                    else if (z == -1)
                        v = (P(-1, 0) + 2 * P(-1, -1) + P(0, -1) + 2) >> 2;
                    else
                        v = (P(-1, y - 2 * x - 1) + 2 * P(-1, y - 2 * x - 2) + P(-1, y - 2 * x - 3) + 2) >> 2;
                } else {
                    // The mirror image of mode 5: for z below -1 the row above is reached at x -
                    // 2y, so x = 5, y = 1 filters above[2], above[1] and above[0].
                    const int z = 2 * y - x;
                    if (z >= 0 && z % 2 == 0)
                        v = (P(-1, y - (x >> 1) - 1) + P(-1, y - (x >> 1)) + 1) >> 1;
                    else if (z > 0)
                        v = (P(-1, y - (x >> 1) - 2) + 2 * P(-1, y - (x >> 1) - 1) + P(-1, y - (x >> 1)) + 2) >> 2;
                    else if (z == -1)
                        v = (P(-1, 0) + 2 * P(-1, -1) + P(0, -1) + 2) >> 2;
                    else
                        v = (P(x - 2 * y - 1, -1) + 2 * P(x - 2 * y - 2, -1) + P(x - 2 * y - 3, -1) + 2) >> 2;
                }
                out(x, y) = v;
            }
        break;
    // The furthest sample read is 7 + 3 + 2 = 12, at x = 7, y = 7, so part of the upper right half
    // is needed as well as the eight samples directly above.
    case 7: // 8.3.2.2.9
        if (!above16)
            return {};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                out(x, y) = (y % 2 == 0)
                                ? (P(x + (y >> 1), -1) + P(x + (y >> 1) + 1, -1) + 1) >> 1
                                : (P(x + (y >> 1), -1) + 2 * P(x + (y >> 1) + 1, -1) + P(x + (y >> 1) + 2, -1) + 2) >> 2;
        break;
    case 8: // 8.3.2.2.10
        if (!left)
            return {};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Up to z = 12 the taps stay within left[7]: z = 11 filters left[5] to left[7] and
                // z = 12 averages left[6] and left[7]. At z = 13 the missing left[8] is replaced
                // by left[7], and larger z simply repeats left[7].
                const int z = x + 2 * y;
                int64_t v;
                if (z < 13 && z % 2 == 0)
                    v = (P(-1, y + (x >> 1)) + P(-1, y + (x >> 1) + 1) + 1) >> 1;
                else if (z < 13)
                    v = (P(-1, y + (x >> 1)) + 2 * P(-1, y + (x >> 1) + 1) + P(-1, y + (x >> 1) + 2) + 2) >> 2;
                else if (z == 13)
                    v = (P(-1, 6) + 3 * P(-1, 7) + 2) >> 2;
                else
                    v = P(-1, 7);
                out(x, y) = v;
            }
        break;
    default:
        return {};
    }
    return pred;
}

// 8.3.3: Intra_16x16.
inline std::optional<Block> intra_16x16(int mode, const Neighbourhood& nb, int bitDepth)
{
    // The samples are used as given, with no substitution or filtering, and an edge counts only
    // when all 16 of its samples are available.
    const bool above = all(nb.aboveAvail, 0, 16), left = all(nb.leftAvail, 0, 16);
    Block pred(256);
    switch (mode) {
    case 0: // 8.3.3.1
        if (!above)
            return {};
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                pred[16 * y + x] = nb.above[x];
        break;
    case 1: // 8.3.3.2
        if (!left)
            return {};
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                pred[16 * y + x] = nb.left[y];
        break;
    case 2: { // 8.3.3.3
        int64_t sa = 0, sl = 0, v;
        // Both sums are formed before availability is known. This does no harm, because the choice
        // below ignores the sum of an edge that is not fully available.
        for (int i = 0; i < 16; ++i) {
            sa += nb.above[i];
            sl += nb.left[i];
        }
        if (above && left)
            v = (sa + sl + 16) >> 5;
        else if (left)
            v = (sl + 8) >> 4;
        else if (above)
            v = (sa + 8) >> 4;
        else
            v = int64_t{1} << (bitDepth - 1);
        for (auto& e : pred)
            e = v;
        break;
    }
    case 3: { // 8.3.3.4
        if (!above || !left || !nb.cornerAvail)
            return {};
        // Index -1 stands for the corner on both edges. The gradient sums reach it at i = 7, where
        // 6 - i is -1.
        auto T = [&](int x) { return x < 0 ? nb.corner : nb.above[x]; };
        auto L = [&](int y) { return y < 0 ? nb.corner : nb.left[y]; };
        // H and V weigh differences taken symmetrically about the middle of each edge. For a row
        // rising by 1 per sample, corner included, H is 2 * (1 + 4 + ... + 64) = 408 and b is
        // (2040 + 32) >> 6 = 32, which the final shift by 5 turns back into a slope of 1.
        int64_t H = 0, V = 0;
        for (int i = 0; i <= 7; ++i) {
            H += (i + 1) * (T(8 + i) - T(6 - i));
            V += (i + 1) * (L(8 + i) - L(6 - i));
        }
        // A flat neighbourhood of 100 gives b = c = 0 and a = 3200, so each sample becomes (3200 +
        // 16) >> 5 = 100. The plane can overshoot the sample range away from the edges, hence the
        // clip.
        const int64_t a = 16 * (L(15) + T(15)), b = (5 * H + 32) >> 6, c = (5 * V + 32) >> 6;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                pred[16 * y + x] = clip1((a + b * (x - 7) + c * (y - 7) + 16) >> 5, bitDepth);
        break;
    }
    default:
        return {};
    }
    return pred;
}

// 8.3.4: chroma of one plane, 8 wide and height 8 (4:2:0) or 16 (4:2:2).
inline std::optional<Block> intra_chroma(int mode, const Neighbourhood& nb, int height, int bitDepth)
{
    // height must be 8 or 16: it sizes the block, sets how much of the left column is required,
    // and selects the plane constants.
    const bool above = all(nb.aboveAvail, 0, 8), left = all(nb.leftAvail, 0, height);
    Block pred(8 * height);
    switch (mode) {
    case 0: // 8.3.4.1 to 8.3.4.3, per chroma4x4BlkIdx
        for (int yO = 0; yO < height; yO += 4)
            for (int xO = 0; xO < 8; xO += 4) {
                // Availability is tested for the four samples beside this 4x4 block, not for the
                // whole edge, so blocks of one plane can take different branches when part of the
                // left column is missing.
                const bool a = all(nb.aboveAvail, xO, xO + 4), l = all(nb.leftAvail, yO, yO + 4);
                int64_t sa = 0, sl = 0;
                for (int i = 0; i < 4; ++i) {
                    sa += nb.above[xO + i];
                    sl += nb.left[yO + i];
                }
                const int64_t both = (sa + sl + 4) >> 3, onlyA = (sa + 2) >> 2, onlyL = (sl + 2) >> 2;
                const int64_t none = int64_t{1} << (bitDepth - 1);
                int64_t v;
                // The top left block and the blocks off both edges average the two sides when they
                // can. The top right block prefers the row above and the lower blocks of the left
                // column prefer the left, even when both sides are available. Each falls back to
                // the other side, then to mid-grey.
                if ((xO == 0 && yO == 0) || (xO > 0 && yO > 0))
                    v = (a && l) ? both : l ? onlyL : a ? onlyA : none;
                else if (xO > 0 && yO == 0)
                    v = a ? onlyA : l ? onlyL : none;
                else
                    v = l ? onlyL : a ? onlyA : none;
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x)
                        pred[8 * (yO + y) + xO + x] = v;
            }
        break;
    case 1: // 8.3.4.2
        if (!left)
            return {};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 8; ++x)
                pred[8 * y + x] = nb.left[y];
        break;
    case 2: // 8.3.4.3
        if (!above)
            return {};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 8; ++x)
                pred[8 * y + x] = nb.above[x];
        break;
    case 3: { // 8.3.4.4
        if (!above || !left || !nb.cornerAvail)
            return {};
        // yCF moves the centre of the vertical gradient from row 3 to row 7 when the block is 16
        // high.
        const int xCF = 0, yCF = height == 16 ? 4 : 0;
        auto T = [&](int x) { return x < 0 ? nb.corner : nb.above[x]; };
        auto L = [&](int y) { return y < 0 ? nb.corner : nb.left[y]; };
        int64_t H = 0, V = 0;
        for (int i = 0; i <= 3 + xCF; ++i)
            H += (i + 1) * (T(4 + xCF + i) - T(2 + xCF - i));
        // The loop runs to i = 3 for height 8 and i = 7 for height 16. In both cases the last step
        // subtracts L(-1), the corner.
        for (int i = 0; i <= 3 + yCF; ++i)
            V += (i + 1) * (L(4 + yCF + i) - L(2 + yCF - i));
        const int64_t a = 16 * (L(height - 1) + T(7));
        // xCF is 4 only in 4:4:4, which has no chroma prediction of its own.
        const int64_t b = ((34 - 29 * (xCF == 4)) * H + 32) >> 6;
        // The factor is 34 for an edge of 8 and 5 for one of 16, which brings both to the same
        // scale. A slope of 1 gives V = 60 or V = 408, and 34 * 60 and 5 * 408 are both 2040, so c
        // is 32 either way.
        const int64_t c = ((34 - 29 * (height == 16)) * V + 32) >> 6;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 8; ++x)
                pred[8 * y + x] = clip1((a + b * (x - 3 - xCF) + c * (y - 3 - yCF) + 16) >> 5, bitDepth);
        break;
    }
    default:
        return {};
    }
    return pred;
}

// ---- Residual reconstruction, 8.5.9 to 8.5.14 ----

// 8.5.9: normAdjust4x4 and normAdjust8x8, straight from the position rules.
inline int64_t norm_adjust_4x4(int m, int i, int j)
{
    // The row m is qP % 6 and must be 0 to 5. The column depends on position only: both indices
    // even, both odd, or one of each.
    static constexpr int v[6][3] = {{10, 16, 13}, {11, 18, 14}, {13, 20, 16}, {14, 23, 18}, {16, 25, 20}, {18, 29, 23}};
    if (i % 2 == 0 && j % 2 == 0)
        return v[m][0];
    if (i % 2 == 1 && j % 2 == 1)
        return v[m][1];
    return v[m][2];
}

inline int64_t norm_adjust_8x8(int m, int i, int j)
{
    // The six position classes do not overlap, so the order of the tests does not affect the
    // result. What is left for the last column is one odd index with the other at 2 or 6. Position
    // (2,4), for example, falls in column 4.
    static constexpr int v[6][6] = {{20, 18, 32, 19, 25, 24}, {22, 19, 35, 21, 28, 26}, {26, 23, 42, 24, 33, 31},
                                    {28, 25, 45, 26, 35, 33}, {32, 28, 51, 30, 40, 38}, {36, 32, 58, 34, 46, 43}};
    if (i % 4 == 0 && j % 4 == 0)
        return v[m][0];
    if (i % 2 == 1 && j % 2 == 1)
        return v[m][1];
    if (i % 4 == 2 && j % 4 == 2)
        return v[m][2];
    if ((i % 4 == 0 && j % 2 == 1) || (i % 2 == 1 && j % 4 == 0))
        return v[m][3];
    if ((i % 4 == 0 && j % 4 == 2) || (i % 4 == 2 && j % 4 == 0))
        return v[m][4];
    return v[m][5];
}

// Range tracking: the standard's bitstream constraint on every intermediate
// value of 8.5.12 and 8.5.13 (-2^(7 + bitDepth) .. 2^(7 + bitDepth) - 1).
struct Range {
    // Both bounds are inclusive. At bitDepth 8 they are -32768 and 32767, the range of a signed
    // 16-bit integer.
    int64_t lo, hi;
    // Once cleared this stays false, so one Range can be passed through a whole transform and read
    // at the end. Use a new object for each block that needs its own verdict.
    bool ok = true;
    explicit Range(int bitDepth) : lo(-(int64_t{1} << (7 + bitDepth))), hi((int64_t{1} << (7 + bitDepth)) - 1) {}
    // The value is returned unchanged, never clamped, so a check can wrap any expression without
    // altering the arithmetic.
    int64_t operator()(int64_t v)
    {
        if (v < lo || v > hi)
            ok = false;
        return v;
    }
};

// 8.5.12.1 with LevelScale4x4 = weight x normAdjust (passed in ls, raster);
// dc replaces d[0,0] for blocks whose DC comes from a DC transform.
inline std::array<int64_t, 16> scale_4x4(const int64_t* c, const int64_t* ls, int qP, const int64_t* dc)
{
    std::array<int64_t, 16> d{};
    for (int k = 0; k < 16; ++k) {
        // A supplied DC has already been scaled by its own transform, so it bypasses ls and the
        // shift. With dc null, c[0] is scaled like the other coefficients.
        if (k == 0 && dc) {
            d[0] = *dc;
            continue;
        }
        // Below qP 24 the net shift is to the right and is rounded: qP 0 with c = 1 and ls = 160
        // gives (160 + 8) >> 4 = 10. At 24 to 29 the shift is zero, and it grows by one for each
        // further 6. qP must not be negative, since the division truncates toward zero.
        d[k] = qP >= 24 ? (c[k] * ls[k]) << (qP / 6 - 4) : (c[k] * ls[k] + (int64_t{1} << (3 - qP / 6))) >> (4 - qP / 6);
    }
    return d;
}

// 8.5.12.2.
inline std::array<int64_t, 16> transform_4x4(const std::array<int64_t, 16>& d, Range& rg)
{
    int64_t f[16], r16[16];
    std::array<int64_t, 16> r{};
    // The scaled inputs are checked before any arithmetic, so an out-of-range coefficient is
    // noticed even if later sums would cancel it.
    for (auto v : d)
        rg(v);
    // Rows come first and columns second. The halvings drop low bits, so swapping the passes could
    // change the result and break bit-exact comparison.
    for (int i = 0; i < 4; ++i) {
        const int64_t* s = &d[4 * i];
        const int64_t e0 = rg(s[0] + s[2]), e1 = rg(s[0] - s[2]), e2 = rg((s[1] >> 1) - s[3]), e3 = rg(s[1] + (s[3] >> 1));
        f[4 * i] = rg(e0 + e3);
        f[4 * i + 1] = rg(e1 + e2);
        f[4 * i + 2] = rg(e1 - e2);
        f[4 * i + 3] = rg(e0 - e3);
    }
    for (int j = 0; j < 4; ++j) {
        const int64_t g0 = rg(f[j] + f[8 + j]), g1 = rg(f[j] - f[8 + j]), g2 = rg((f[4 + j] >> 1) - f[12 + j]),
                      g3 = rg(f[4 + j] + (f[12 + j] >> 1));
        r16[j] = rg(g0 + g3);
        r16[4 + j] = rg(g1 + g2);
        r16[8 + j] = rg(g1 - g2);
        r16[12 + j] = rg(g0 - g3);
    }
    // The transform carries a gain of 64, removed here with rounding. A block with only d[0] = 64
    // has 64 in all 16 places of r16, and each becomes (64 + 32) >> 6 = 1.
    for (int k = 0; k < 16; ++k)
        r[k] = (r16[k] + 32) >> 6;
    return r;
}

// 8.5.13.1 with LevelScale8x8 = weight x normAdjust8x8.
inline std::array<int64_t, 64> scale_8x8(const int64_t* c, const int64_t* ls, int qP)
{
    std::array<int64_t, 64> d{};
    // The neutral point is qP 36 here, against 24 for 4x4 blocks. At qP 0 with c = 1 and ls = 320
    // the result is (320 + 32) >> 6 = 5.
    for (int k = 0; k < 64; ++k)
        d[k] = qP >= 36 ? (c[k] * ls[k]) << (qP / 6 - 6) : (c[k] * ls[k] + (int64_t{1} << (5 - qP / 6))) >> (6 - qP / 6);
    return d;
}

// One dimension of 8.5.13.2.
inline void idct8(const int64_t* in, int64_t* out, Range& rg)
{
    // Even a terms come from the even inputs and odd ones from the odd inputs. The shifts replace
    // fractional factors, for instance in[7] + (in[7] >> 1) for 1.5, and discard bits, so the
    // expressions must not be regrouped.
    const int64_t a0 = rg(in[0] + in[4]);
    const int64_t a1 = rg(-in[3] + in[5] - in[7] - (in[7] >> 1));
    const int64_t a2 = rg(in[0] - in[4]);
    const int64_t a3 = rg(in[1] + in[7] - in[3] - (in[3] >> 1));
    const int64_t a4 = rg((in[2] >> 1) - in[6]);
    const int64_t a5 = rg(-in[1] + in[7] + in[5] + (in[5] >> 1));
    const int64_t a6 = rg(in[2] + (in[6] >> 1));
    const int64_t a7 = rg(in[3] + in[5] + in[1] + (in[1] >> 1));
    const int64_t b0 = rg(a0 + a6), b1 = rg(a1 + (a7 >> 2)), b2 = rg(a2 + a4), b3 = rg(a3 + (a5 >> 2));
    const int64_t b4 = rg(a2 - a4), b5 = rg((a3 >> 2) - a5), b6 = rg(a0 - a6), b7 = rg(a7 - (a1 >> 2));
    // Outputs form mirrored pairs, 0 with 7, 1 with 6, 2 with 5 and 3 with 4, each the sum and
    // difference of the same even and odd parts.
    out[0] = rg(b0 + b7);
    out[1] = rg(b2 + b5);
    out[2] = rg(b4 + b3);
    out[3] = rg(b6 + b1);
    out[4] = rg(b6 - b1);
    out[5] = rg(b4 - b3);
    out[6] = rg(b2 - b5);
    out[7] = rg(b0 - b7);
}

inline std::array<int64_t, 64> transform_8x8(const std::array<int64_t, 64>& d, Range& rg)
{
    int64_t g[64], m[64], in[8], out[8];
    for (auto v : d)
        rg(v);
    // Rows are contiguous, so idct8 works on d and g directly. Columns are eight entries apart and
    // have to be gathered into in and scattered from out.
    for (int i = 0; i < 8; ++i)
        idct8(&d[8 * i], &g[8 * i], rg);
    for (int j = 0; j < 8; ++j) {
        for (int i = 0; i < 8; ++i)
            in[i] = g[8 * i + j];
        idct8(in, out, rg);
        for (int i = 0; i < 8; ++i)
            m[8 * i + j] = out[i];
    }
    std::array<int64_t, 64> r{};
    for (int k = 0; k < 64; ++k)
        r[k] = (m[k] + 32) >> 6;
    return r;
}

// 8.5.10: Intra_16x16 luma DC, c raster 4x4; ls00 = LevelScale4x4(qP % 6, 0, 0).
inline std::array<int64_t, 16> luma_dc(const int64_t* c, int64_t ls00, int qP)
{
    // H is symmetric, so multiplying by it on the left and then on the right needs no transposed
    // copy. There is no shift in either product, so f is exact and rounding happens once, in the
    // scaling.
    static constexpr int H[4][4] = {{1, 1, 1, 1}, {1, 1, -1, -1}, {1, -1, -1, 1}, {1, -1, 1, -1}};
    int64_t t[16] = {}, f[16] = {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                t[4 * i + j] += H[i][k] * c[4 * k + j];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                f[4 * i + j] += t[4 * i + k] * H[k][j];
    std::array<int64_t, 16> dc{};
    // dc[k] belongs to row k / 4, column k % 4, and is ready to be passed as the dc argument of
    // scale_4x4. With c[0] = 1 alone, f is 1 everywhere, and at qP 0 with ls00 = 160 each entry is
    // (160 + 32) >> 6 = 3.
    for (int k = 0; k < 16; ++k)
        dc[k] = qP >= 36 ? (f[k] * ls00) << (qP / 6 - 6) : (f[k] * ls00 + (int64_t{1} << (5 - qP / 6))) >> (6 - qP / 6);
    return dc;
}

// 8.5.11: chroma DC. 4:2:0: c is 2x2 and qP,DC = qP; 4:2:2: c is 4 rows of
// 2 and qP,DC = qP + 3. ls00 = LevelScale4x4(qP,DC % 6, 0, 0).
inline std::vector<int64_t> chroma_dc(const int64_t* c, bool is422, int64_t ls00, int qP)
{
    if (!is422) {
        // The 2x2 transform is written out: the sum, the column difference, the row difference and
        // the diagonal difference.
        const int64_t f[4] = {c[0] + c[1] + c[2] + c[3], c[0] - c[1] + c[2] - c[3], c[0] + c[1] - c[2] - c[3],
                              c[0] - c[1] - c[2] + c[3]};
        std::vector<int64_t> dc(4);
        // No rounding term is added here, unlike the 4:2:2 branch, so the shift by 5 rounds down.
        // For f = 1 and ls00 = 160, qP 0 gives 5 and qP 6 gives 10.
        for (int k = 0; k < 4; ++k)
            dc[k] = ((f[k] * ls00) << (qP / 6)) >> 5;
        return dc;
    }
    static constexpr int A[4][4] = {{1, 1, 1, 1}, {1, 1, -1, -1}, {1, -1, -1, 1}, {1, -1, 1, -1}};
    int64_t t[8] = {}, f[8] = {};
    // The four rows are combined first through A, then the two columns by a sum and a difference.
    // Both steps are exact integer sums, so their order does not matter.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 4; ++k)
                t[2 * i + j] += A[i][k] * c[2 * k + j];
    for (int i = 0; i < 4; ++i) {
        f[2 * i] = t[2 * i] + t[2 * i + 1];
        f[2 * i + 1] = t[2 * i] - t[2 * i + 1];
    }
    // The caller passes the plain qP and the 3 is added here, but ls00 must already have been
    // chosen for (qP + 3) % 6. Adding the offset to qP beforehand would count it twice.
    const int qPdc = qP + 3;
    std::vector<int64_t> dc(8);
    // The scaling matches luma_dc with qPdc in place of qP, so the right shift ends at qP 33,
    // where qPdc is 36. The eight results keep the layout of c, four rows of two.
    for (int k = 0; k < 8; ++k)
        dc[k] = qPdc >= 36 ? (f[k] * ls00) << (qPdc / 6 - 6) : (f[k] * ls00 + (int64_t{1} << (5 - qPdc / 6))) >> (6 - qPdc / 6);
    return dc;
}

} // namespace h264_model
