// The inter-prediction entry points against a model written from ITU-T H.264 clause 8.4.2.2
// (samples addressed in the whole reference plane with Clip3 on both coordinates, the letters
// of Table 8-12) and clause 8.4.2.3 (weighting). The kernels see only the edge buffer or the
// block's own area, so the model also checks the buffer's replication.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "qv_h264_functions/qv_h264_functions.h"
#include "qv_h264_inter_model.h"

namespace {

using h264_inter_model::Clip1;
using h264_inter_model::ModelChroma;
using h264_inter_model::ModelLuma;

// A reference plane with a margin of guard samples around it that the kernels must not read
// into the result (they differ from every plane sample's neighbourhood).
template <class T>
struct Plane {
    int width, height, bitDepth;
    // Has to stay declared before samples: members are initialised in declaration order, and the
    // size of the vector is computed from the stride.
    int64_t stride;
    std::vector<T> samples;

    // The margin is seven columns to the right of the plane and one row below it, which the vector
    // leaves at zero. The patterns fill the plane alone. The generator is advanced by pattern 0
    // only.
    Plane(int w, int h, int depth, std::mt19937& rng, int pattern)
        : width(w), height(h), bitDepth(depth), stride(w + 7), samples(size_t(stride) * size_t(h + 1))
    {
        const int top = (1 << depth) - 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int v;
                switch (pattern) {
                    case 0: v = int(rng() % uint32_t(top + 1)); break;
                    // Neighbouring samples alternate between 0 and the largest value, 1023 at 10
                    // bits, in both directions.
                    case 1: v = ((x + y) & 1) ? top : 0; break;  // the filters' extremes
                    case 2: v = top; break;
                    default: v = (x * 37 + y * 11) & top; break;
                }
                at(x, y) = T(v);
            }
    }
    // Takes coordinates as they are, without clamping, so it is for positions inside the plane.
    T& at(int x, int y) { return samples[size_t(y * stride + x)]; }
    // p[x, y] with Clip3 on both coordinates: clause 8.4.2.2.1 (8-228, 8-229).
    int64_t ref(int64_t x, int64_t y) const
    {
        // The coordinates are 64-bit and may lie far outside: in a plane 5 wide, x = -8000 reads
        // column 0 and x = 8000 reads column 4.
        x = std::clamp<int64_t>(x, 0, width - 1);
        y = std::clamp<int64_t>(y, 0, height - 1);
        return samples[size_t(y * stride + x)];
    }
};

// Two overloads, one for each record type, let the CheckPrediction template call the matching
// entry point without naming the sample size.
void Predict(QV_PREDICT_INTER_8U* r, bool luma) { luma ? qvPredictInterLuma_H264_8u(r) : qvPredictInterChroma_H264_8u(r); }
void Predict(QV_PREDICT_INTER_16U* r, bool luma)
{
    luma ? qvPredictInterLuma_H264_16u(r) : qvPredictInterChroma_H264_16u(r);
}

// One draw in four covers the whole 16-bit range, one in four is an extreme value, and half stay
// within -range..range. The last group is needed because most values of the full range lie so far
// out that a small plane shows nothing but repeated edge samples.
int16_t Component(std::mt19937& rng, int range)
{
    switch (rng() % 4) {
        case 0: return int16_t(int32_t(rng() % 65536) - 32768);  // the whole 16-bit range
        case 1: return int16_t(rng() % 2 ? 32767 : -32768);
        default: return int16_t(int32_t(rng() % uint32_t(2 * range + 1)) - range);  // near the plane
    }
}

// Walks through plane sizes, sample patterns, block sizes and every fraction, with random
// positions and vectors. The fixed seed makes a failing case repeat on the next run.
template <class T>
void CheckPrediction(bool luma, int depth, uint32_t seed, int trials = 3)
{
    std::mt19937 rng(seed);
    // The 5x3 plane is lower than the lowest luma block, which has 4 rows, so there every luma
    // block runs past an edge.
    const int sizes[][2] = {{5, 3}, {16, 16}, {64, 48}};
    // These are log2 values: luma widths 4, 8 and 16, chroma widths 2, 4 and 8. Every width is
    // combined with every height up to 16, so shapes such as 4x16 and 16x4 are tested as well.
    const uint32_t widths[] = {luma ? 2u : 1u, luma ? 3u : 2u, luma ? 4u : 3u};
    const int shift = luma ? 2 : 3;
    for (const auto& sz : sizes)
        for (int pattern = 0; pattern < 4; ++pattern) {
            const Plane<T> plane(sz[0], sz[1], depth, rng, pattern);
            for (const uint32_t lw : widths)
                for (uint32_t lh = luma ? 2 : 1; lh <= 4; ++lh)
                    for (int frac = 0; frac < (luma ? 16 : 64); ++frac)
                        for (int trial = 0; trial < trials; ++trial) {
                            const int bw = 1 << lw, bh = 1 << lh;
                            // One counter holds both fractions, the horizontal one in the low
                            // bits. Luma 11 is xf = 3 and yf = 2; chroma 29 is xf = 5 and yf = 3.
                            const int xf = luma ? frac & 3 : frac & 7, yf = luma ? frac >> 2 : frac >> 3;
                            QV_PREDICT_INTER<T> r{};
                            // Rows are 24 samples apart and the block begins at column 3, so even
                            // a block 16 wide leaves 3 marked samples on its left and 5 on its
                            // right.
                            std::vector<T> dst(size_t(bh) * 24, T(0x5A));
                            r.pDestination = dst.data() + 3;
                            r.dstStride = 24;
                            r.pSource = plane.samples.data();
                            r.srcStride = plane.stride;
                            r.log2BlockSize = {lw, lh};
                            r.posBlock = {int32_t(rng() % uint32_t(sz[0])), int32_t(rng() % uint32_t(sz[1]))};
                            r.sizeFrame = {uint32_t(sz[0]), uint32_t(sz[1])};
                            // The range is four plane widths in vector units: for a width of 5 in
                            // luma, 4 * 5 << 2 = 80 quarter samples, or 20 whole samples either
                            // way.
                            const int16_t mx = Component(rng, 4 * sz[0] << shift);
                            const int16_t my = Component(rng, 4 * sz[1] << shift);
                            // The drawn fraction is cleared and replaced by the one under test,
                            // which leaves the whole-sample part alone. With a shift of 2, -5
                            // becomes -8, and with xf = 1 the component is -7: whole part -2,
                            // fraction 1.
                            r.mv.vector.x = int16_t((mx & ~((1 << shift) - 1)) | xf);
                            r.mv.vector.y = int16_t((my & ~((1 << shift) - 1)) | yf);
                            if (r.mv.scalar == 0)
                                continue;  // a zero vector is only given for blocks inside the plane
                            r.bitDepth = uint32_t(depth);
                            // The position and vector are read back from this copy, so the
                            // comparison does not depend on what the call leaves in r.
                            const QV_PREDICT_INTER<T> asked = r;
                            Predict(&r, luma);
                            for (int y = 0; y < bh; ++y)
                                for (int x = 0; x < bw; ++x) {
                                    const int64_t xInt = asked.posBlock.x + (asked.mv.vector.x >> shift) + x;
                                    const int64_t yInt = asked.posBlock.y + (asked.mv.vector.y >> shift) + y;
                                    const int64_t want = luma ? ModelLuma(plane, xInt, yInt, xf, yf)
                                                              : ModelChroma(plane, xInt, yInt, xf, yf);
                                    // An ASSERT returns from the function it stands in, which is
                                    // why the helper returns void. The first wrong sample ends the
                                    // whole check, and its message holds what is needed to rebuild
                                    // the case.
                                    ASSERT_EQ(int64_t(dst[size_t(y * 24 + 3 + x)]), want)
                                        << (luma ? "luma" : "chroma") << " depth " << depth << " plane " << sz[0]
                                        << "x" << sz[1] << " block " << bw << "x" << bh << " at " << asked.posBlock.x
                                        << "," << asked.posBlock.y << " mv " << asked.mv.vector.x << ","
                                        << asked.mv.vector.y << " sample " << x << "," << y;
                                }
                            // Nothing outside the block is written.
                            for (int y = 0; y < bh; ++y)
                                for (int x = 0; x < 24; ++x)
                                    if (x < 3 || x >= 3 + bw) {
                                        ASSERT_EQ(dst[size_t(y * 24 + x)], T(0x5A));
                                    }
                        }
        }
}

TEST(H264InterPrediction, LumaEqualsTheModelOnEveryPositionAndSize8u) { CheckPrediction<uint8_t>(true, 8, 1); }
TEST(H264InterPrediction, LumaEqualsTheModelOnEveryPositionAndSize16u)
{
    // Seven depths multiply the work, so each gets one trial per case instead of the default
    // three, and its own seed. Depth 8 is included because the 16-bit entry point takes it too.
    for (int depth = 8; depth <= 14; ++depth)
        CheckPrediction<uint16_t>(true, depth, uint32_t(depth), 1);
}
TEST(H264InterPrediction, ChromaEqualsTheModelOnEveryFractionAndSize8u) { CheckPrediction<uint8_t>(false, 8, 2); }
TEST(H264InterPrediction, ChromaEqualsTheModelOnEveryFractionAndSize16u)
{
    // Steps of three give the depths 8, 11 and 14, both ends of the range and its middle, with the
    // default three trials.
    for (int depth = 8; depth <= 14; depth += 3)
        CheckPrediction<uint16_t>(false, depth, uint32_t(100 + depth));
}

// A zero vector copies the block in place, whatever the plane's size says.
TEST(H264InterPrediction, ZeroVectorCopiesTheBlockInPlace)
{
    std::mt19937 rng(5);
    const Plane<uint8_t> plane(64, 48, 8, rng, 0);
    for (uint32_t lw = 2; lw <= 4; ++lw) {
        QV_PREDICT_INTER_8U r{};
        uint8_t dst[16 * 16];
        r.pDestination = dst;
        r.dstStride = 16;
        r.pSource = plane.samples.data();
        r.srcStride = plane.stride;
        r.log2BlockSize = {lw, lw};
        // Puts the block in the bottom right corner, as far as it can go without leaving the
        // plane: (48, 32) for the 16x16 block.
        r.posBlock = {64 - (1 << lw), 48 - (1 << lw)};
        // If the copy did clamp to this size, every sample would come from (0, 0), and the random
        // plane would expose it.
        r.sizeFrame = {1, 1};  // not consulted
        qvPredictInterLuma_H264_8u(&r);
        for (int y = 0; y < (1 << lw); ++y)
            for (int x = 0; x < (1 << lw); ++x)
                ASSERT_EQ(dst[y * 16 + x], plane.ref(r.posBlock.x + x, r.posBlock.y + y));
    }
}

// The partition sizes the weighting entry points serve, (log2 w, log2 h).
const qvSize kWeightSizes[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3},
                               {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}};

// Checks the three weighting operations on the same two inputs, so neither a nor b may be changed
// before the last of them is done.
template <class T>
void CheckWeighting(int depth, uint32_t seed)
{
    std::mt19937 rng(seed);
    const int top = (1 << depth) - 1;
    // Pattern 0 draws a random sample, 1 gives the largest value and anything else gives 0.
    auto sample = [&](int pattern) { return T(pattern == 0 ? rng() % uint32_t(top + 1) : pattern == 1 ? top : 0); };
    for (const qvSize sz : kWeightSizes)
        for (int trial = 0; trial < 60; ++trial) {
            const int w = 1 << sz.width, h = 1 << sz.height;
            // In each five trials three are random, the fourth has a at the top and b at 0, and
            // the fifth the reverse, since b takes 3 - pattern. Sixty trials thus give 36 random
            // cases and 12 of each extreme.
            const int pattern = trial % 5 < 3 ? 0 : trial % 5 - 2;
            std::vector<T> a(size_t(h) * 20), b(size_t(h) * 20), dst(size_t(h) * 20, T(0x33));
            for (auto& v : a)
                v = sample(pattern);
            for (auto& v : b)
                v = sample(pattern == 0 ? 0 : 3 - pattern);
            const uint32_t logWD = rng() % 8;
            const int32_t o0 = int32_t(rng() % 256) - 128, o1 = int32_t(rng() % 256) - 128;
            // Offsets are given in 8-bit units and scaled to the depth: -128 becomes -8192 at 14
            // bits. They are multiplied because they can be negative.
            const int32_t offset0 = o0 * (1 << (depth - 8)), offset1 = o1 * (1 << (depth - 8));
            // One direction: weights -128..127 (7.4.3.2).
            {
                const int32_t w0 = int32_t(rng() % 256) - 128;
                // The entry point overwrites its input, so it gets a copy; a is needed here for
                // the expected values and again for the two-direction part.
                std::vector<T> data = a;
                const QV_WEIGHT_UNIDIR_PREDICTION_H264<T> r{data.data(), 20, sz, logWD, w0, offset0, uint32_t(depth)};
                if constexpr (sizeof(T) == 1)
                    qvWeightUniDirPrediction_H264_8u(&r);
                else
                    qvWeightUniDirPrediction_H264_16u(&r);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < 20; ++x) {
                        const size_t i = size_t(y * 20 + x);
                        // 8-270, 8-271.
                        const int64_t v = a[i];
                        // Columns from w onwards must come back unchanged. Inside the block, v =
                        // 100 with w0 = 40, logWD = 5 and an offset of 3 gives (4000 + 16) >> 5 =
                        // 125, then 128. When logWD is 0 there is no rounding term.
                        const int64_t want = x >= w ? v
                                             : logWD >= 1 ? Clip1(((v * w0 + (int64_t{1} << (logWD - 1))) >> logWD) + offset0, depth)
                                                          : Clip1(v * w0 + offset0, depth);
                        ASSERT_EQ(int64_t(data[i]), want) << "one direction " << w << "x" << h << " w " << w0
                                                          << " logWD " << logWD << " at " << x << "," << y;
                    }
            }
            // Two directions, weighted and averaged: -128 <= w0 + w1 <= 127 or 128 (7.4.3.2).
            {
                const int32_t w0 = int32_t(rng() % 256) - 128;
                const int32_t limit = logWD == 7 ? 127 : 128;
                // The limits depend on w0 and never cross. With w0 = -128 and logWD = 7, w1 may
                // lie in 0..255, so a drawn -50 becomes 0.
                const int32_t w1 = std::clamp(int32_t(rng() % 256) - 128, -128 - w0, limit - w0);
                // Not const, because the averaging check below uses the same record again with two
                // of its pointers changed.
                QV_WEIGHT_BIDIR_PREDICTION_H264<T> r{dst.data(), 20, a.data(), 20, b.data(), 20, sz, logWD, w0, offset0,
                                                     w1, offset1, uint32_t(depth)};
                if constexpr (sizeof(T) == 1)
                    qvWeightBiDirPrediction_H264_8u(&r);
                else
                    qvWeightBiDirPrediction_H264_16u(&r);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        // The offsets are averaged with rounding up before they are added: 3 and 4
                        // give (3 + 4 + 1) >> 1 = 4. Clipping comes last, so the sum before it may
                        // be negative or above the largest sample.
                        const size_t i = size_t(y * 20 + x);
                        // 8-272.
                        const int64_t want = Clip1(((int64_t(a[i]) * w0 + int64_t(b[i]) * w1 + (int64_t{1} << logWD)) >>
                                                    (logWD + 1)) + ((offset0 + offset1 + 1) >> 1),
                                                   depth);
                        ASSERT_EQ(int64_t(dst[i]), want) << "two directions " << w << "x" << h;
                    }
                // Averaging (8-267) in place over the first prediction, as motion compensation asks.
                std::vector<T> frw = a;
                // Destination and first input become the same buffer, a fresh copy of a. The
                // weights and offsets stay in the record, but the expected average does not use
                // them.
                r.pDst = frw.data();
                r.pFrw = frw.data();
                if constexpr (sizeof(T) == 1)
                    qvAveragePrediction_H264_8u(&r);
                else
                    qvAveragePrediction_H264_16u(&r);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < 20; ++x) {
                        const size_t i = size_t(y * 20 + x);
                        // Past the block's width the buffer must still hold the samples of a.
                        // Within it the average rounds up: 100 and 101 give 101.
                        const int64_t want = x < w ? (int64_t(a[i]) + b[i] + 1) >> 1 : int64_t(a[i]);
                        ASSERT_EQ(int64_t(frw[i]), want) << "average " << w << "x" << h;
                    }
                // Since the averaging wrote to frw, the margin of dst shows what the two-direction
                // call alone left there.
                for (int y = 0; y < h; ++y)
                    for (int x = w; x < 20; ++x)
                        ASSERT_EQ(dst[size_t(y * 20 + x)], T(0x33));
            }
        }
}

TEST(H264InterWeighting, EqualsTheStandardsFormulas8u) { CheckWeighting<uint8_t>(8, 3); }
TEST(H264InterWeighting, EqualsTheStandardsFormulas16u)
{
    // Covers every depth, each with its own seed. At depth 8 the offset factor is 1, so the 16-bit
    // entry points are checked with the same offset range as the 8-bit ones.
    for (int depth = 8; depth <= 14; ++depth)
        CheckWeighting<uint16_t>(depth, uint32_t(40 + depth));
}

} // namespace
