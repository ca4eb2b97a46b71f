// The plane references against an exact model (int64 area integrals,
// double linear interpolation) and the worked values.
#include "qv_image_resize/qv_image_resize.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_families.h"
#include "qv_image_resize/tests/qv_resize_failing_new.h"
#include "qv_image_resize/qv_resize_plane/tests/qv_resize_plane_checkers.h"
#include "qv_cpu_features/qv_cpu_type.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// An image descriptor together with the buffer it points into. A copied Plane would still point at
// the first one's pixels, so the tests build each in place and pass it by reference.
template <class T>
struct Plane {
    IMAGE image{};
    std::vector<T> pixels;
    Plane(eColorFormat f, uint32_t w, uint32_t h, uint8_t depth = 0) : pixels(size_t{w} * h)
    {
        image.format = {f, {w, h}, depth, depth, {}};
        image.pvPlane[0] = pixels.data();
        // The stride counts bytes while at() counts samples; rows are packed without padding.
        image.planeStride[0] = static_cast<ptrdiff_t>(w * sizeof(T));
    }
    T& at(uint32_t x, uint32_t y) { return pixels[size_t{y} * image.format.dimension.width + x]; }
};

// Exact area average of destination sample j of D over a row of S samples,
// in units of 1/(S·D) exactly.
double exact_area(const std::vector<int64_t>& row, uint32_t S, uint32_t D, uint32_t j)
{
    // Both rows are laid on a common axis of S × D units, so overlaps are whole numbers. For 10 20
    // 30 40 50 reduced to 2, sample 0 covers units 0 to 5 and overlaps the sources by 2, 2 and 1:
    // (20 + 40 + 30) / 5 = 18.
    int64_t acc = 0;
    // Widened to 64 bits before multiplying, since j × S can pass 32 bits for large sizes.
    const uint32_t first = static_cast<uint32_t>(uint64_t{j} * S / D);
    // The + 1 takes in a partly covered last source sample; the minimum keeps the final output
    // sample from reading past the row.
    const uint32_t end = std::min<uint32_t>(S, static_cast<uint32_t>(uint64_t{j + 1} * S / D + 1));
    for (uint32_t x = first; x < end; ++x) {
        // source x covers [x·D, (x+1)·D), destination j covers [j·S, (j+1)·S)
        const int64_t lo = std::max<int64_t>(int64_t{x} * D, int64_t{j} * S);
        const int64_t hi = std::min<int64_t>(int64_t{x + 1} * D, int64_t{j + 1} * S);
        // When an output sample ends on a source border, the range holds one source sample too
        // many, and its empty overlap is dropped here.
        if (hi > lo)
            acc += (hi - lo) * row[x];
    }
    // Each output sample spans S units, so dividing by S turns the weighted sum into a mean.
    return static_cast<double>(acc) / static_cast<double>(S);
}

// Output ends map onto source ends: with S = 3 and D = 5, sample 1 lies at 1 × 2 / 4 = 0.5,
// halfway between the first two sources. Unless S is 1, D must be at least 2.
double exact_linear(const std::vector<int64_t>& row, uint32_t S, uint32_t D, uint32_t j)
{
    if (S == 1)
        return static_cast<double>(row[0]);
    const double pos = static_cast<double>(j) * (S - 1) / (D - 1);
    const uint32_t x = static_cast<uint32_t>(pos);
    // At the last output sample x is S - 1 and has no right neighbour to read.
    if (x + 1 >= S)
        return static_cast<double>(row[S - 1]);
    const double f = pos - x;
    return row[x] * (1 - f) + row[x + 1] * f;
}

// index is the fixed coordinate: the row number when row is true, otherwise the column. Widening
// to int64 lets one model serve both sample sizes.
template <class T>
std::vector<int64_t> column_or_row(Plane<T>& p, bool row, uint32_t index, uint32_t n)
{
    std::vector<int64_t> v(n);
    for (uint32_t i = 0; i < n; ++i)
        v[i] = row ? p.at(i, index) : p.at(index, i);
    return v;
}

// Two rows of independent random samples go through the kernel, so a wrong stride or row address
// would show up in the second one.
template <class T, class F>
void check_width_area(F family, eColorFormat f, uint32_t maxv, uint32_t S, uint32_t D, std::mt19937_64& rng)
{
    Plane<T> s(f, S, 2), d(f, D, 2);
    for (auto& v : s.pixels)
        v = static_cast<T>(rng() % (maxv + 1));
    family(&d.image, &s.image, 0);
    for (uint32_t y = 0; y < 2; ++y) {
        const auto row = column_or_row(s, true, y, S);
        for (uint32_t j = 0; j < D; ++j) {
            const double e = exact_area(row, S, D, j);
            const double diff = d.at(j, y) - e;
            ASSERT_LE(std::fabs(diff), 0.5 + 1e-3) << S << "->" << D << " j" << j;
            // Away from exact halves the nearest integer is the only right answer. At a half, such
            // as 18.5, either neighbour passes, as the double arithmetic cannot settle it.
            if (std::fabs(e - std::floor(e) - 0.5) > 1e-6) {
                ASSERT_EQ(d.at(j, y), std::floor(e + 0.5)) << S << "->" << D << " j" << j;
            }
        }
    }
}

// Ratios run from nearly equal sizes (65 to 64) to a whole row in one sample (100 to 1), with
// exact three to one as the border between the reducers.
TEST(ResizePlaneModel, AreaWidthRoundsTheExactMean)
{
    std::mt19937_64 rng(7);
    for (auto [S, D] : {std::pair{5u, 2u}, {7u, 3u}, {64u, 40u}, {1920u, 1280u}, {1920u, 640u}, {1921u, 7u},
                        {100u, 1u}, {33u, 11u}, {65u, 64u}, {1920u, 1440u}, {720u, 640u}}) {
        check_width_area<uint8_t>(qv_scale_plane_image_down_horz_8u_reference, QV_FORMAT_Y400, 255, S, D, rng);
        // 5 to 2 goes through both 8-bit reducers (5 ≤ 6), 1921 to 7 through the general one only.
        if (S <= 3 * D)
            check_width_area<uint8_t>(qv_scale_plane_image_down_horz_1till3to1_8u_reference, QV_FORMAT_Y400,
                                      255, S, D, rng);
        check_width_area<uint16_t>(qv_scale_plane_image_down_horz_16u_reference, QV_FORMAT_S400, 65535, S, D,
                                   rng);
    }
    // Past the 32-bit sums: S + D above 32768 with full-scale samples.
    check_width_area<uint16_t>(qv_scale_plane_image_down_horz_16u_reference, QV_FORMAT_S400, 65535, 40000, 30000,
                               rng);
}

// Interior samples may miss the line by rounding, but the two ends must be the source's ends
// exactly.
template <class T, class F>
void check_width_linear(F family, eColorFormat f, uint32_t S, uint32_t D)
{
    Plane<T> s(f, S, 1), d(f, D, 1);
    for (uint32_t x = 0; x < S; ++x) // smooth enough that any rounding stays local
        s.at(x, 0) = static_cast<T>((x * 37 + 11) % 251);
    family(&d.image, &s.image, 0);
    const auto row = column_or_row(s, true, 0, S);
    // 0.51 allows for rounding to the nearest integer plus a small error in the weight.
    for (uint32_t j = 0; j < D; ++j)
        ASSERT_LE(std::fabs(d.at(j, 0) - exact_linear(row, S, D, j)), 0.51) << S << "->" << D << " j" << j;
    EXPECT_EQ(d.at(0, 0), s.at(0, 0));
    EXPECT_EQ(d.at(D - 1, 0), s.at(S - 1, 0));
}

// Includes a source of one sample, where both ends of the result are that sample, and 121 to 242,
// a size pair known to hold a tied weight.
TEST(ResizePlaneModel, LinearWidthFollowsTheEndAlignedLine)
{
    for (auto [S, D] : {std::pair{2u, 4u}, {3u, 7u}, {121u, 242u}, {640u, 1920u}, {1280u, 1920u}, {1u, 5u},
                        {39u, 40u}}) {
        check_width_linear<uint8_t>(qv_resize_plane_image_width_out_8u_reference, QV_FORMAT_Y400, S, D);
        check_width_linear<uint16_t>(qv_resize_plane_image_width_out_16u_reference, QV_FORMAT_S400, S, D);
    }
}

// The 8-bit and 16-bit height rows over one model; 16-bit samples span
// the whole word (depth 16). The weight has 15 fractional bits, so a result
// may miss the line by the rounding plus difference / 2^15: the bound is
// the caller's.
template <class T, class F>
void check_height_linear(F resize, eColorFormat format, uint32_t scale, uint8_t depth, double bound)
{
    // Covers tiny sizes, an exact doubling, the 2 to 3 ratio and a gain of a single row.
    for (auto [S, D] : {std::pair{2u, 3u}, {3u, 7u}, {540u, 1080u}, {720u, 1080u}, {39u, 40u}}) {
        Plane<T> s(format, 3, S, depth), d(format, 3, D, depth);
        // The three columns rise by 37, 38 and 39 per row, so mixing up columns changes the
        // result.
        for (uint32_t y = 0; y < S; ++y)
            for (uint32_t x = 0; x < 3; ++x)
                s.at(x, y) = static_cast<T>((y * (37 + x) + 11) % 251 * scale);
        resize(&d.image, &s.image, 3, 0);
        for (uint32_t x = 0; x < 3; ++x) {
            const auto col = column_or_row(s, false, x, S);
            for (uint32_t j = 0; j < D; ++j)
                ASSERT_LE(std::fabs(d.at(x, j) - exact_linear(col, S, D, j)), bound) << S << "->" << D;
            // Both end rows must be copied without any rounding loss.
            EXPECT_EQ(d.at(x, 0), s.at(x, 0));
            EXPECT_EQ(d.at(x, D - 1), s.at(x, S - 1));
        }
    }
}

TEST(ResizePlaneModel, LinearHeightFollowsTheEndAlignedLine)
{
    // Scale 1 keeps the samples between 0 and 250.
    check_height_linear<uint8_t>(qv_resize_plane_image_height_out_8u_reference, QV_FORMAT_Y400, 1, 0, 0.51);
    // Multiplying by 257 stretches the samples over nearly the whole word, up to 64250. The second
    // term is the largest difference over 2^15, about 2, so the bound is near 2.5.
    check_height_linear<uint16_t>(qv_resize_plane_image_height_out_16u_reference, QV_FORMAT_S400, 257, 8,
                                  0.5 + 65535 / 32768.0);
}

// Each of the two partial source samples of a destination sample loses
// under 1 to the shift of its 16-bit weight, and 16-bit samples as much
// again to the weight's own truncation: the caller gives that loss.
template <class T, class F>
void check_height_reduce(F resize, eColorFormat format, uint8_t depth, double partialLoss)
{
    // A fixed seed keeps the samples, and so any failure, repeatable.
    std::mt19937_64 rng(11);
    for (auto [S, D] : {std::pair{3u, 2u}, {64u, 40u}, {1080u, 720u}, {1080u, 540u}, {200u, 1u}, {1081u, 7u}}) {
        Plane<T> s(format, 4, S, depth), d(format, 4, D, depth);
        for (auto& v : s.pixels)
            v = static_cast<T>(rng());
        resize(&d.image, &s.image, 4, 0);
        // The weight of a whole source row in 1/32768 units, cut down by integer division: 200 to
        // 1 gives 163, where the exact value is 163.84.
        const double nm = static_cast<double>((D << 15) / S);
        for (uint32_t x = 0; x < 4; ++x) {
            const auto col = column_or_row(s, false, x, S);
            for (uint32_t j = 0; j < D; ++j) {
                const double e = exact_area(col, S, D, j);
                const double diff = d.at(x, j) - e;
                // Truncation can only lower the sum, so above the exact mean there is room for
                // rounding alone.
                ASSERT_LE(diff, 0.5) << S << "->" << D;
                // Below it three losses add up: rounding, the two partial rows, and the shortfall
                // of the weight. For 200 rows of 255 the last is 255 × (1 - 163 × 200 / 32768),
                // about 1.3, which explains a result of 254.
                ASSERT_GE(diff, -(0.5 + 2.0 * partialLoss * D / S + e * (1 - nm * S / (D * 32768.0)))) << S << "->" << D;
            }
        }
    }
}

// The 16-bit kernel is allowed twice the loss for each partial row, because its weight is
// truncated as well.
TEST(ResizePlaneModel, HeightReduceStaysInsideItsTruncationBound)
{
    check_height_reduce<uint8_t>(qv_resize_plane_image_height_in_8u_reference, QV_FORMAT_Y400, 0, 1.0);
    check_height_reduce<uint16_t>(qv_resize_plane_image_height_in_16u_reference, QV_FORMAT_S400, 8, 2.0);
}

// 89 is odd, so the 256 samples take every byte value once, in scattered order.
TEST(ResizePlaneModel, PairAverageIsExact)
{
    Plane<uint8_t> s(QV_FORMAT_Y400, 256, 1), d(QV_FORMAT_Y400, 128, 1);
    for (uint32_t x = 0; x < 256; ++x)
        s.at(x, 0) = static_cast<uint8_t>(x * 89 + 3);
    qv_scale_plane_image_down_horz_2to1_8u_reference(&d.image, &s.image, 0);
    for (uint32_t x = 0; x < 128; ++x)
        ASSERT_EQ(d.at(x, 0), (s.at(2 * x, 0) + s.at(2 * x + 1, 0) + 1) / 2);
}

// Resizes a single row given as a list and returns the output, which lets the expected values
// stand beside the input.
template <class T>
std::vector<T> run_width(void (*f)(const IMAGE*, const IMAGE*, uint32_t), eColorFormat fmt, std::vector<T> in,
                         uint32_t D)
{
    Plane<T> s(fmt, static_cast<uint32_t>(in.size()), 1), d(fmt, D, 1);
    s.pixels = in;
    // Assigning the vector may move its buffer, so the descriptor's pointer is set again; without
    // this the kernel could read freed memory.
    s.image.pvPlane[0] = s.pixels.data();
    f(&d.image, &s.image, 0);
    return d.pixels;
}

// The same for one column: the image is one sample wide, so each list element is a row. depth
// applies to source and destination alike.
template <class T>
std::vector<T> run_height(void (*f)(const IMAGE*, const IMAGE*, uint32_t, uint32_t), eColorFormat fmt,
                          std::vector<T> in, uint32_t D, uint8_t depth = 0)
{
    Plane<T> s(fmt, 1, static_cast<uint32_t>(in.size()), depth), d(fmt, 1, D, depth);
    s.pixels = in;
    s.image.pvPlane[0] = s.pixels.data();
    f(&d.image, &s.image, 1, 0);
    return d.pixels;
}

using V8 = std::vector<uint8_t>;
using V16 = std::vector<uint16_t>;

// Small results that can be worked out by hand, so a failure shows which rounding or weight has
// changed.
TEST(ResizePlaneGolden, WorkedValues)
{
    // Each output spans 2.5 sources: (10 + 20 + 15) / 2.5 = 18 and (15 + 40 + 50) / 2.5 = 42.
    EXPECT_EQ(run_width<uint8_t>(qv_scale_plane_image_down_horz_8u_reference, QV_FORMAT_Y400, {10, 20, 30, 40, 50}, 2),
              (V8{18, 42}));
    // Both pair means end in a half, 1.5 and 3.5, and go up.
    EXPECT_EQ(run_width<uint8_t>(qv_scale_plane_image_down_horz_2to1_8u_reference, QV_FORMAT_Y400, {1, 2, 3, 4}, 2),
              (V8{2, 4}));
    // The step is 255 / 3 = 85, so no rounding enters.
    EXPECT_EQ(run_width<uint8_t>(qv_resize_plane_image_width_out_8u_reference, QV_FORMAT_Y400, {0, 255}, 4),
              (V8{0, 85, 170, 255}));
    EXPECT_EQ(run_width<uint8_t>(qv_resize_plane_image_width_out_8u_reference, QV_FORMAT_Y400, {7}, 5),
              (V8{7, 7, 7, 7, 7}));
    // Each output spans 1.5 rows: (0 + 45) / 1.5 = 30 and (45 + 180) / 1.5 = 150.
    EXPECT_EQ(run_height<uint8_t>(qv_resize_plane_image_height_in_8u_reference, QV_FORMAT_Y400, {0, 90, 180}, 2),
              (V8{30, 150}));
    // The middle lies at 127.5 and rounds up.
    EXPECT_EQ(run_height<uint8_t>(qv_resize_plane_image_height_out_8u_reference, QV_FORMAT_Y400, {0, 255}, 3),
              (V8{0, 128, 255}));
    EXPECT_EQ(run_height<uint8_t>(qv_resize_plane_image_height_out_8u_reference, QV_FORMAT_Y400, {0, 100, 200}, 5),
              (V8{0, 50, 100, 150, 200}));
    EXPECT_EQ(run_width<uint8_t>(qv_resize_plane_image_width_out_8u_reference, QV_FORMAT_Y400, {0, 100, 200}, 5),
              (V8{0, 50, 100, 150, 200}));
    // 200 × 255 × 163 / 32768 is 253.69, which rounds to 254. The parentheses make 200 copies of
    // 255; braces would make two elements.
    EXPECT_EQ(run_height<uint8_t>(qv_resize_plane_image_height_in_8u_reference, QV_FORMAT_Y400, V8(200, 255), 1),
              (V8{254}));
    // A constant row must stay constant even though 7 / 3 leaves partial samples at the output
    // borders.
    EXPECT_EQ(run_width<uint16_t>(qv_scale_plane_image_down_horz_16u_reference, QV_FORMAT_S400, V16(7, 1000), 3),
              (V16{1000, 1000, 1000}));
    // A depth-2 destination never holds more than 1023, whatever the source.
    for (uint16_t v : run_height<uint16_t>(qv_resize_plane_image_height_in_16u_reference, QV_FORMAT_S400,
                                           V16{65535, 65535, 4000, 1023, 2000}, 2, 2))
        EXPECT_LE(v, 1023);
}

// At 900 to 300 either reducer may be used, so their references must not differ there.
TEST(ResizePlaneGolden, ThreeToOneThroughBothReducersIsOneResult)
{
    std::mt19937_64 rng(3);
    V8 in(900);
    for (auto& v : in)
        v = static_cast<uint8_t>(rng());
    EXPECT_EQ(run_width<uint8_t>(qv_scale_plane_image_down_horz_8u_reference, QV_FORMAT_Y400, in, 300),
              run_width<uint8_t>(qv_scale_plane_image_down_horz_1till3to1_8u_reference, QV_FORMAT_Y400, in, 300));
}

} // namespace

namespace {

// The enlarger's vector rows round a tied weight to even: at 121 → 242,
// sample 211's product is 30728.5, so with left − right = 233 the result
// moves by one there and nowhere else.
TEST(ResizePlaneRows, EnlargerTiesRoundToEvenAndDifferOnlyThere)
{
    using impl = qv_resize_plane_image_width_out_8u_namespace::impl;
    // Output 211 lies between sources 105 and 106 with a left weight of 226 / 241, as 211 × 120
    // leaves 15 modulo 241.
    const std::vector<bool> ties = qv_resize_tests::tie_columns(121, 242);
    // Confirms the premise first; if the column were not tied, the difference expected below would
    // mean nothing.
    ASSERT_TRUE(ties[211]);
    // The row is flat except around the pair that straddles the tie. There the exact value is 17 +
    // 233 × 226 / 241, about 235.5, so one unit of weight is enough to change the rounded byte.
    std::vector<uint8_t> in(121, 128);
    in[105] = 250;
    in[106] = 17;
    const std::vector<uint8_t> ref = run_width<uint8_t>(impl::table[0].pFunction, QV_FORMAT_Y400, in, 242);
    size_t ran = 0;
    for (size_t r = 1; r < impl::tableSize; ++r) {
        // A row may need several processor bits, so all of them must be present, not just one.
        if ((qvGetCpuType() & impl::table[r].requiredCpu) != impl::table[r].requiredCpu)
            continue;
        ++ran;
        const std::vector<uint8_t> got = run_width<uint8_t>(impl::table[r].pFunction, QV_FORMAT_Y400, in, 242);
        // The difference must be there: a row that rounded halves up would fail here.
        EXPECT_EQ(std::abs(ref[211] - got[211]), 1) << impl::names[r];
        // The other tied columns are left out, since a difference is permitted there.
        for (size_t j = 0; j < 242; ++j)
            if (!ties[j]) {
                EXPECT_EQ(ref[j], got[j]) << impl::names[r] << " sample " << j;
            }
    }
    // Keeps the test from passing without having compared anything.
    EXPECT_GT(ran, 0u);
}

} // namespace

namespace {

// Starts at row 1 because row 0 is the reference, and prints the rows it leaves out so that a
// short run is noticed.
template <class Impl, class Run>
void each_runnable_row(Run&& run)
{
    for (size_t r = 1; r < Impl::tableSize; ++r)
        if ((qvGetCpuType() & Impl::table[r].requiredCpu) == Impl::table[r].requiredCpu)
            run(Impl::table[r].pFunction, Impl::names[r]);
        else
            std::printf("[ skipped  ] %.*s (processor lacks it)\n", static_cast<int>(Impl::names[r].size()),
                        Impl::names[r].data());
}

// Rows must fall back to the same bytes when their nothrow array allocation is refused.
TEST(ResizePlaneRows, OneTillThreeWithoutScratchGivesRowZerosBytes)
{
    using impl = qv_scale_plane_image_down_horz_1till3to1_8u_namespace::impl;
    std::mt19937_64 rng(9);
    std::vector<uint8_t> in(1920);
    for (auto& v : in)
        v = static_cast<uint8_t>(rng());
    const auto ref = run_width<uint8_t>(impl::table[0].pFunction, QV_FORMAT_Y400, in, 1280);
    each_runnable_row<impl>([&](auto row, std::string_view name) {
        // Switched on for this call alone and off again before the comparison, so that later code
        // is not affected.
        qv_resize_tests::fail_nothrow_arrays(true);
        const auto got = run_width<uint8_t>(row, QV_FORMAT_Y400, in, 1280);
        qv_resize_tests::fail_nothrow_arrays(false);
        EXPECT_EQ(got, ref) << name;
    });
}

// Past the lanes' limits every row gives the reference's bytes.
TEST(ResizePlaneRows, PastTheLaneLimitsRowsGiveTheReference)
{
    {
        using impl = qv_resize_plane_image_height_in_8u_namespace::impl;
        const std::vector<uint8_t> column(200, 255);
        // 70 samples are four groups of 16 and 6 more, so both whole vectors and the tail meet the
        // large column sums.
        Plane<uint8_t> s(QV_FORMAT_Y400, 70, 200), d(QV_FORMAT_Y400, 70, 1);
        std::fill(s.pixels.begin(), s.pixels.end(), 255);
        each_runnable_row<impl>([&](auto row, std::string_view name) {
            // The destination is shared by all rows; without clearing, a row that wrote nothing
            // would pass on the previous row's 254.
            std::fill(d.pixels.begin(), d.pixels.end(), 0);
            row(&d.image, &s.image, 70, 0);
            for (uint8_t v : d.pixels)
                ASSERT_EQ(v, 254) << name;
        });
    }
    using any = qv_scale_plane_image_down_horz_8u_namespace::impl;
    using till3 = qv_scale_plane_image_down_horz_1till3to1_8u_namespace::impl;
    std::mt19937_64 rng(13);
    // 65535 samples per row is the largest width that 16 bits can hold.
    std::vector<uint8_t> wide(65535);
    for (auto& v : wide)
        v = static_cast<uint8_t>(rng());
    // The target is 16383 samples, slightly beyond four to one, so only the general reducer
    // applies.
    const auto refAny = run_width<uint8_t>(any::table[0].pFunction, QV_FORMAT_Y400, wide, 32768 / 2 - 1);
    each_runnable_row<any>([&](auto row, std::string_view name) {
        EXPECT_EQ(run_width<uint8_t>(row, QV_FORMAT_Y400, wide, 32768 / 2 - 1), refAny) << name;
    });
    // Widths just below, at and above 2^15. All satisfy 65535 ≤ 3 × D, as this family requires.
    for (uint32_t D : {32767u, 32768u, 40000u}) {
        const auto ref = run_width<uint8_t>(till3::table[0].pFunction, QV_FORMAT_Y400, wide, D);
        each_runnable_row<till3>([&](auto row, std::string_view name) {
            EXPECT_EQ(run_width<uint8_t>(row, QV_FORMAT_Y400, wide, D), ref) << name << " D " << D;
        });
    }
}

} // namespace
