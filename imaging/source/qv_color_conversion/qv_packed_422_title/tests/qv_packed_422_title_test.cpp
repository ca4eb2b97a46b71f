// Packed 4:2:2 images into titles: the worked values through every row of
// every family, the colour-space rows against a real-number model of the
// matrices, the look-ahead chroma and the row order, the entries' checks in
// their order with nothing written, the catch-all and the temporal rule;
// the adds against the closed form of their composite.
#include <gtest/gtest.h>

#include "qv_color_conversion/qv_convert_packed_422.h"
#include "qv_color_conversion/qv_packed_422_title/qv_packed_422_title_families.h"
#include "qv_color_conversion/qv_title_compositing.h"
#include "qv_cpu_features/qv_cpu_type.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Pixel = std::array<uint8_t, 4>;
using function_t = void (*)(const IMAGE*, const IMAGE*, uint32_t);

// The returned image borrows `pixels`, so the buffer has to outlive every call made with it. The
// stride is signed and is stored unchecked; the tests pass 0 where no kernel will touch the
// pixels.
IMAGE Image(eColorFormat format, void* pixels, uint32_t width, uint32_t height, int32_t stride,
            eColorSpace space = DEFAULT)
{
    // Value-initialisation leaves the fields not set below, the other planes and strides among
    // them, at zero.
    IMAGE image = {};
    image.format.colorFormat = format;
    image.format.dimension = {width, height};
    image.format.colorSpace = space;
    image.pvPlane[0] = pixels;
    image.planeStride[0] = stride;
    return image;
}

// One kernel under test. `format` tells `run` and the tests how to lay out the source bytes, and
// `name` goes into failure messages. Calling `f` directly skips the entry's checks and its choice
// of kernel, so the caller must pass sizes and formats that fit.
struct Row {
    std::string name;
    eColorFormat format;
    function_t f;
};

// Appends to `rows` the table rows of one family that this processor can run. It shares its name
// with the argument-less `add_rows()` below, which collects the add families through it.
template <class Impl>
void add_rows(std::vector<Row>& rows, const char* family, eColorFormat format)
{
    const uint32_t cpu = qvGetCpuType();
    // A row stays if no bit it requires is absent from the processor's mask. Required 0b0110 on a
    // processor with 0b0010 leaves 0b0100, so that row is skipped without a message, and the tests
    // cover fewer rows there.
    for (size_t i = 0; i < Impl::tableSize; ++i)
        if ((Impl::table[i].requiredCpu & ~cpu) == 0)
            rows.push_back({std::string(family) + "/" + std::string(Impl::names[i]), format, Impl::table[i].pFunction});
}

// Every runnable row of the six families.
std::vector<Row> all_rows()
{
    std::vector<Row> rows;
    add_rows<qv_convert_uyvy_to_title_temporal_8u_namespace::impl>(rows, "uyvy_t", QV_FORMAT_UYVY);
    add_rows<qv_convert_uyvy_to_title_non_temporal_8u_namespace::impl>(rows, "uyvy_nt", QV_FORMAT_UYVY);
    add_rows<qv_convert_yuy2_to_title_temporal_8u_namespace::impl>(rows, "yuy2_t", QV_FORMAT_YUY2);
    add_rows<qv_convert_yuy2_to_title_non_temporal_8u_namespace::impl>(rows, "yuy2_nt", QV_FORMAT_YUY2);
    add_rows<qv_convert_yvyu_to_title_temporal_8u_namespace::impl>(rows, "yvyu_t", QV_FORMAT_YVYU);
    add_rows<qv_convert_yvyu_to_title_non_temporal_8u_namespace::impl>(rows, "yvyu_nt", QV_FORMAT_YVYU);
    return rows;
}

// The add rows are kept apart from `all_rows` because they read the destination as well as write
// it. Tests that compare with a fixed result over a pre-filled buffer would not hold for them.
std::vector<Row> add_rows()
{
    std::vector<Row> rows;
    add_rows<qv_add_uyvy_to_title_8u_namespace::impl>(rows, "add_uyvy", QV_FORMAT_UYVY);
    add_rows<qv_add_yuy2_to_title_8u_namespace::impl>(rows, "add_yuy2", QV_FORMAT_YUY2);
    add_rows<qv_add_yvyu_to_title_8u_namespace::impl>(rows, "add_yvyu", QV_FORMAT_YVYU);
    return rows;
}

// One pair (Y0, U, Y1, V) in the byte order of the format.
void put_pair(uint8_t* p, eColorFormat format, uint8_t y0, uint8_t u, uint8_t y1, uint8_t v)
{
    // The arguments come in the order Y0, U, Y1, V whatever the format. For (128, 10, 60, 200)
    // UYVY stores 10 128 200 60, YUY2 128 10 60 200 and YVYU 128 200 60 10. A format that is
    // neither UYVY nor YUY2 is written as YVYU.
    const uint8_t uyvy[4] = {u, y0, v, y1}, yuy2[4] = {y0, u, y1, v}, yvyu[4] = {y0, v, y1, u};
    std::memcpy(p, format == QV_FORMAT_UYVY ? uyvy : format == QV_FORMAT_YUY2 ? yuy2 : yvyu, 4);
}

// The member order matters, as the tests fill pairs by position: {235, 128, 16, 128} is a white
// pixel followed by a black one, both with neutral chroma.
struct Pair {
    uint8_t y0, u, y1, v;
};

// Runs a row on one source row of pairs (and optionally more rows), at a
// destination 4 bytes past a cache line so the walk's steps all meet it.
std::vector<Pixel> run(const Row& row, const std::vector<std::vector<Pair>>& rows, uint32_t r,
                       eColorSpace space = DEFAULT)
{
    // The width comes from the first row alone, so `rows` must not be empty and the other rows
    // must be at least as long as the first.
    const uint32_t w = static_cast<uint32_t>(2 * rows[0].size()), h = static_cast<uint32_t>(rows.size());
    std::vector<uint8_t> src(2 * w * h + 16);
    // Room for 4127 pixels after the 4-byte offset; a larger `w * h` would run past the end. The
    // store is static and shared by every call, so results are copied out before returning and two
    // calls must not overlap.
    alignas(64) static uint8_t dstStore[4 * 4096 + 128];
    // Wipes the previous call's pixels, so that a pixel the kernel skips shows up as 0xA5 bytes
    // and not as an old, possibly correct, result.
    std::memset(dstStore, 0xA5, sizeof dstStore);
    // From here 15 pixels reach the next 64-byte boundary, an odd number, so a pair straddles it.
    uint8_t* dst = dstStore + 4;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t k = 0; k < w / 2; ++k) {
            const Pair& p = rows[y][k];
            // The source starts at an odd address, so a kernel that needs an aligned source would
            // fail here.
            put_pair(&src[1 + 2 * w * y + 4 * k], row.format, p.y0, p.u, p.y1, p.v);
        }
    const IMAGE si = Image(row.format, &src[1], w, h, static_cast<int32_t>(2 * w), space);
    const IMAGE di = Image(QV_FORMAT_BGRA, dst, w, h, static_cast<int32_t>(4 * w));
    row.f(&di, &si, r);
    std::vector<Pixel> out(size_t{w} * h);
    // Pixels are copied in memory order. With several rows `out[0]` therefore belongs to the first
    // title row, which holds the last source row.
    for (size_t i = 0; i < out.size(); ++i)
        std::memcpy(out[i].data(), dst + 4 * i, 4);
    return out;
}

// One source row of equal pairs. The look-ahead mean of equal chroma is that same chroma, so with
// equal lumas the even and odd pixels must come out alike.
std::vector<std::vector<Pair>> flat(size_t pairs, Pair p) { return {std::vector<Pair>(pairs, p)}; }

// BT.601 (ITU-R BT.601-7, Kr 0.299, Kb 0.114): Y = U = V = 128 is 130 in
// limited range; Y 16 and 235 are black and white.
TEST(PackedTitleExamples, EveryRowGivesTheWorkedValues)
{
    // Mid grey is (128 - 16) x 255 / 219 = 130.4, kept as 130. At r 127 it becomes 130 x 128 >> 8
    // = 65 with alpha 127. At r 255 the factor is 256 / 256 and the colour is unchanged; at r 0
    // even 255 x 1 >> 8 is 0.
    const struct {
        const char* name;
        Pair pair;
        uint32_t r;
        Pixel want;
    } cases[] = {
        {"mid grey opaque", {128, 128, 128, 128}, 255, {130, 130, 130, 255}},
        {"mid grey at r 127", {128, 128, 128, 128}, 127, {65, 65, 65, 127}},
        {"black", {16, 128, 16, 128}, 255, {0, 0, 0, 255}},
        {"white", {235, 128, 235, 128}, 255, {255, 255, 255, 255}},
        {"r 0 clears everything", {200, 30, 90, 220}, 0, {0, 0, 0, 0}},
        {"white at r 128", {235, 128, 235, 128}, 128, {128, 128, 128, 128}}, // 255 x 129 >> 8
    };
    for (const Row& row : all_rows())
        for (const auto& c : cases)
            for (size_t pairs : {size_t{1}, size_t{21}}) {
                // One pair is the shortest row there is. The 42 pixels of 21 pairs split at the
                // cache lines into 15, 16 and 11, so the steps before, on and after a boundary are
                // met in one row.
                const std::vector<Pixel> out = run(row, flat(pairs, c.pair), c.r);
                for (size_t x = 0; x < out.size(); ++x)
                    ASSERT_EQ(out[x], c.want) << row.name << ", " << c.name << ", pixel " << x << " of " << out.size();
            }
}

// Every odd pixel but the row's last takes the mean of its pair's chroma and
// the next pair's with the half kept; the last pair keeps its own; a
// 2-pixel row is one pair with its own chroma.
TEST(PackedTitleExamples, OddPixelsTakeTheLookAheadMeanAndTheLastPairItsOwn)
{
    for (const Row& row : all_rows()) {
        std::vector<Pair> pairs;
        for (int k = 0; k < 20; ++k)
            pairs.push_back({static_cast<uint8_t>(60 + 7 * k), static_cast<uint8_t>(10 + 11 * k), static_cast<uint8_t>(60 + 7 * k),
                             static_cast<uint8_t>(240 - 9 * k)});
        const std::vector<Pixel> out = run(row, {pairs}, 255);
        for (size_t k = 0; k < pairs.size(); ++k) {
            // The odd pixel equals an even pixel of the same luma over the
            // mean chroma wherever the sum is even (no half to keep).
            const Pair& p = pairs[k];
            // The last pair has no successor and stands in for its own, which makes its mean its
            // own chroma.
            const Pair& n = k + 1 < pairs.size() ? pairs[k + 1] : p;
            const bool even = (p.u + n.u) % 2 == 0 && (p.v + n.v) % 2 == 0;
            if (!even)
                continue;
            const Pair mean{p.y1, static_cast<uint8_t>((p.u + n.u) / 2), p.y1, static_cast<uint8_t>((p.v + n.v) / 2)};
            EXPECT_EQ(out[2 * k + 1], run(row, flat(1, mean), 255)[0]) << row.name << ", pair " << k;
        }
        // The half kept: U 10 then 11 (Ut = 21 x 128) lies strictly between U 10 and U 11.
        const std::vector<Pixel> half = run(row, {{{128, 10, 128, 128}, {128, 11, 128, 128}}}, 255);
        const Pixel at10 = run(row, flat(1, {128, 10, 128, 128}), 255)[0];
        const Pixel at11 = run(row, flat(1, {128, 11, 128, 128}), 255)[0];
        // Index 0 is the even pixel of the first pair and index 3 the odd pixel of the last. Both
        // must match a one-pair row that has no neighbour to draw chroma from.
        EXPECT_EQ(half[0], at10) << row.name;
        EXPECT_EQ(half[3], at11) << row.name << ": the last pair keeps its own chroma";
        EXPECT_GE(half[1][0], at10[0]) << row.name;
        EXPECT_LE(half[1][0], at11[0]) << row.name;
    }
}

TEST(PackedTitleExamples, TheFirstSourceRowLandsInTheLastTitleRow)
{
    for (const Row& row : all_rows()) {
        // Both images have positive strides, so the turning of the rows is the kernel's own work.
        // Three pairs make 6 pixels a row, which puts the starts of the title rows at indices 0, 6
        // and 12.
        const std::vector<Pixel> out =
            run(row, {std::vector<Pair>(3, {16, 128, 16, 128}), std::vector<Pair>(3, {128, 128, 128, 128}),
                      std::vector<Pair>(3, {235, 128, 235, 128})},
                255);
        EXPECT_EQ(out[0], (Pixel{255, 255, 255, 255})) << row.name;
        EXPECT_EQ(out[6], (Pixel{130, 130, 130, 255})) << row.name;
        EXPECT_EQ(out[12], (Pixel{0, 0, 0, 255})) << row.name;
    }
}

// A real-number model of the matrices (ITU-R BT.601-7 and BT.709-6, limited
// and BT.601 full range) for even pixels, which carry their own chroma;
// a swapped coefficient or a wrong colour-space row is off by far more.
TEST(PackedTitleModel, ColourSpaceRowsAgreeWithTheMatricesWithinOne)
{
    // `kr` and `kb` are the luma weights of red and blue; green's weight follows from them. `full`
    // drops the offset of 16 and the range scaling, and `grey` sets the chroma scale to zero.
    struct Model {
        eColorSpace space;
        double kr, kb;
        bool full, grey;
    };
    // DEFAULT is expected to act as BT.601, while BT.2020 and UNKNOWN are expected to give the
    // BT.709 colours. Giving either of those two a matrix of its own means changing its line here.
    const Model models[] = {
        {DEFAULT, 0.299, 0.114, false, false},      {ITUR_BT601_5, 0.299, 0.114, false, false},
        {ITUR_BT709_5, 0.2126, 0.0722, false, false}, {ITUR_BT2020, 0.2126, 0.0722, false, false},
        {UNKNOWN, 0.2126, 0.0722, false, false},    {ITUR_BT601_5_FULL_RANGE, 0.299, 0.114, true, false},
        {GRAYSCALE, 0.299, 0.114, false, true},
    };
    // The fixed seed makes a failure repeatable. The pairs are drawn before the loop over the
    // rows, so every kernel sees the same pairs for a given colour space.
    std::mt19937 rng(20261217);
    const std::vector<Row> rows = all_rows();
    for (const Model& m : models) {
        std::vector<Pair> pairs;
        for (int k = 0; k < 64; ++k) {
            // Limited-range luma is 16 + 0..219, so 16..235, and chroma below is 16 + 0..224, so
            // 16..240. Full range uses every byte value.
            const auto y = static_cast<uint8_t>(m.full ? rng() % 256 : 16 + rng() % 220);
            const auto u = static_cast<uint8_t>(m.full ? rng() % 256 : 16 + rng() % 225);
            const auto v = static_cast<uint8_t>(m.full ? rng() % 256 : 16 + rng() % 225);
            // Both pixels of a pair get the same luma, but the odd one mixes in the next pair's
            // chroma. That is why the comparison below reads index 2 * k.
            pairs.push_back({y, u, y, v});
        }
        for (const Row& row : rows) {
            const std::vector<Pixel> out = run(row, {pairs}, 255, m.space);
            for (size_t k = 0; k < pairs.size(); ++k) {
                // Limited range stretches 219 luma steps and 224 chroma steps to 255.
                const double ys = m.full ? 1.0 : 255.0 / 219.0, cs = m.grey ? 0.0 : m.full ? 1.0 : 255.0 / 224.0;
                const double y = ys * (pairs[k].y0 - (m.full ? 0 : 16));
                const double cb = cs * (pairs[k].u - 128), cr = cs * (pairs[k].v - 128);
                // The three luma weights add up to 1, which leaves green 0.587 for BT.601.
                const double kg = 1 - m.kr - m.kb;
                // Despite the name, the order is B, G, R, to match the title's bytes. For BT.601
                // limited range, Y 128, U 128, V 228 gives y 130.4 and cr 113.8: blue stays 130.4,
                // green falls to about 49.1 and red reaches about 290.
                const double rgb[3] = {y + 2 * (1 - m.kb) * cb,
                                       y - (2 * m.kb * (1 - m.kb) * cb + 2 * m.kr * (1 - m.kr) * cr) / kg,
                                       y + 2 * (1 - m.kr) * cr};
                // The grey row's offset is set by hand a little below the
                // matrices' black: it stays within 2.5 of them.
                const double allowed = m.grey ? 2.5 : 1.0;
                for (int c = 0; c < 3; ++c) {
                    // Legal Y, U and V can still land outside the byte range, such as a red of
                    // 290, so the model saturates as the kernels must.
                    const double want = std::clamp(rgb[c], 0.0, 255.0);
                    if (m.grey) {
                        // Equality among the three bytes is exact even though their distance from
                        // the model is not: chroma must have no effect at all.
                        EXPECT_EQ(out[2 * k][c], out[2 * k][0]) << row.name << ": grey is B = G = R";
                    }
                    EXPECT_LE(std::abs(out[2 * k][c] - want), allowed)
                        << row.name << ", colour space " << m.space << ", pair " << k << ", byte " << c;
                }
            }
        }
    }
}

// ---- entries -------------------------------------------------------------------

using Entry = eQvStatus (*)(const IMAGE*, const IMAGE*, uint32_t);

// Rows the processor lacks are skipped silently at run time, so the table sizes are pinned when
// compiling. Adding or removing a row in either of these families stops the build here.
static_assert(qv_convert_yvyu_to_title_temporal_8u_namespace::impl::tableSize == 3);
static_assert(qv_add_uyvy_to_title_8u_namespace::impl::tableSize == 4);

TEST(PackedTitleEntries, ChecksInOrderAndNothingWritten)
{
    const struct {
        const char* name;
        Entry entry;
        eColorFormat format;
        bool np;
    } entries[] = {
        {"uyvy", qvConvertUYVYToTitle, QV_FORMAT_UYVY, false},
        {"yuy2", qvConvertYUY2ToTitle, QV_FORMAT_YUY2, false},
        {"yvyu", qvConvertYVYUToTitle, QV_FORMAT_YVYU, false},
        {"uyvy np", qvConvertUYVYToNPTitle, QV_FORMAT_UYVY, true},
        {"yuy2 np", qvConvertYUY2ToNPTitle, QV_FORMAT_YUY2, true},
        {"yvyu np", qvConvertYVYUToNPTitle, QV_FORMAT_YVYU, true},
    };
    // `sourceFormat` is an int so that it can hold -1 beside the format values.
    struct Case {
        const char* name;
        bool nullDestination, nullSource;
        int sourceFormat; // -1: the entry's own
        eColorFormat destinationFormat;
        uint32_t sw, sh, dw, dh;
        eQvStatus want;
    };
    // Cases with two faults fix the order of the checks, since the code returned tells which came
    // first: pointers, then formats, then sizes, then the odd width. Widths 3 and 5 are both odd
    // and differ, and the size error must win. Empty images are accepted as a success.
    const Case cases[] = {
        {"null destination", true, false, -1, QV_FORMAT_BGRA, 4, 2, 4, 2, QV_ERROR_NULL_POINTER},
        {"null source", false, true, -1, QV_FORMAT_BGRA, 4, 2, 4, 2, QV_ERROR_NULL_POINTER},
        {"null before formats", true, false, QV_FORMAT_BGR, QV_FORMAT_BGR, 4, 2, 4, 2, QV_ERROR_NULL_POINTER},
        {"source of another order", false, false, QV_FORMAT_BGRA, QV_FORMAT_BGRA, 4, 2, 4, 2, QV_ERROR_BAD_FORMAT},
        {"title not BGRA", false, false, -1, QV_FORMAT_BGR, 4, 2, 4, 2, QV_ERROR_BAD_FORMAT},
        {"formats before sizes", false, false, -1, QV_FORMAT_BGR, 4, 2, 6, 2, QV_ERROR_BAD_FORMAT},
        {"widths differ", false, false, -1, QV_FORMAT_BGRA, 4, 2, 6, 2, QV_ERROR_BAD_SIZE},
        {"heights differ", false, false, -1, QV_FORMAT_BGRA, 4, 2, 4, 3, QV_ERROR_BAD_SIZE},
        {"sizes before the odd width", false, false, -1, QV_FORMAT_BGRA, 3, 2, 5, 2, QV_ERROR_BAD_SIZE},
        {"odd width", false, false, -1, QV_FORMAT_BGRA, 5, 2, 5, 2, QV_ERROR_BAD_SIZE_ALIGN},
        {"width 0", false, false, -1, QV_FORMAT_BGRA, 0, 2, 0, 2, QV_STATUS_OK},
        {"height 0", false, false, -1, QV_FORMAT_BGRA, 4, 0, 4, 0, QV_STATUS_OK},
    };
    for (const auto& e : entries)
        for (const Case& c : cases) {
            // 0x5A marks the destination so that a write shows. Each case listed is refused or
            // empty, so the small buffers are enough; a case that converts pixels needs buffers
            // sized for it.
            std::vector<uint8_t> s(64, 128), d(128, 0x5A);
            const std::vector<uint8_t> before = d;
            const IMAGE si = Image(c.sourceFormat < 0 ? e.format : static_cast<eColorFormat>(c.sourceFormat),
                                   s.data(), c.sw, c.sh, 2 * c.sw);
            const IMAGE di = Image(c.destinationFormat, d.data(), c.dw, c.dh, 4 * c.dw);
            EXPECT_EQ(e.entry(c.nullDestination ? nullptr : &di, c.nullSource ? nullptr : &si, 200), c.want)
                << e.name << ", " << c.name;
            if (c.want != QV_STATUS_OK || c.sw == 0 || c.sh == 0) {
                EXPECT_EQ(d, before) << e.name << ", " << c.name << ": written";
            }
        }
}

// The NP titles keep the colour and put the region alpha in every pixel.
TEST(PackedTitleEntries, NonPremultipliedTitlesKeepTheColour)
{
    const struct {
        Entry np, title;
        eColorFormat format;
    } entries[] = {{qvConvertUYVYToNPTitle, qvConvertUYVYToTitle, QV_FORMAT_UYVY},
                   {qvConvertYUY2ToNPTitle, qvConvertYUY2ToTitle, QV_FORMAT_YUY2},
                   {qvConvertYVYUToNPTitle, qvConvertYVYUToTitle, QV_FORMAT_YVYU}};
    for (const auto& e : entries) {
        // Four pixels with neutral chroma and different lumas, so a kernel that swaps the two
        // lumas of a pair cannot pass unnoticed against the value checked last.
        uint8_t s[8];
        put_pair(s, e.format, 128, 128, 235, 128);
        put_pair(s + 4, e.format, 16, 128, 128, 128);
        uint8_t np[16], opaque[16];
        const IMAGE si = Image(e.format, s, 4, 1, 8);
        const IMAGE ni = Image(QV_FORMAT_BGRA, np, 4, 1, 16), oi = Image(QV_FORMAT_BGRA, opaque, 4, 1, 16);
        ASSERT_EQ(e.np(&ni, &si, 77), QV_STATUS_OK);
        // Region alpha 255 leaves the colour as converted, which makes this title the reference
        // for the colour bytes. With a single row the turning of the rows has no effect.
        ASSERT_EQ(e.title(&oi, &si, 255), QV_STATUS_OK);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(np[4 * p + 3], 77);
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(np[4 * p + c], opaque[4 * p + c]) << "pixel " << p;
        }
        // Comparing the two entries would not notice an error they share, so one pixel is tied to
        // the worked value for mid grey.
        EXPECT_EQ(np[0], 130);
    }
}

// Replaces a family's selected kernel for the length of a scope and puts the saved one back on
// leaving, also when a failed ASSERT returns early. The pointer is shared by the whole process, so
// other callers of that family get the replacement meanwhile.
template <class Impl>
struct Swapped {
    typename Impl::function_t saved;
    explicit Swapped(typename Impl::function_t f) : saved(Impl::p.exchange(f)) {}
    ~Swapped() { Impl::p.store(saved); }
};

// Has the kernel signature so that it can stand in any family's pointer. The exception must be
// caught inside the entry; otherwise it would reach the test.
void throwing(const IMAGE*, const IMAGE*, uint32_t) { throw std::runtime_error("kernel"); }

TEST(PackedTitleEntries, AnExceptionInAKernelGivesMinusSix)
{
    std::vector<uint8_t> d(64), s(64);
    const IMAGE di = Image(QV_FORMAT_BGRA, d.data(), 2, 2, 16);
    {
        // Only the temporal pointer is replaced, so the entry has to choose that family. At 6
        // bytes a pixel a 2 x 2 image weighs 24 bytes, well below half of the L2 cache. The braces
        // restore each kernel before the next one is replaced.
        Swapped<qv_convert_uyvy_to_title_temporal_8u_namespace::impl> x(&throwing);
        const IMAGE si = Image(QV_FORMAT_UYVY, s.data(), 2, 2, 8);
        EXPECT_EQ(qvConvertUYVYToTitle(&di, &si, 255), QV_ERROR_EXCEPTION_OCCURED);
    }
    {
        Swapped<qv_convert_yuy2_to_title_temporal_8u_namespace::impl> x(&throwing);
        const IMAGE si = Image(QV_FORMAT_YUY2, s.data(), 2, 2, 8);
        EXPECT_EQ(qvConvertYUY2ToTitle(&di, &si, 255), QV_ERROR_EXCEPTION_OCCURED);
    }
    {
        Swapped<qv_convert_yvyu_to_title_temporal_8u_namespace::impl> x(&throwing);
        const IMAGE si = Image(QV_FORMAT_YVYU, s.data(), 2, 2, 8);
        EXPECT_EQ(qvConvertYVYUToTitle(&di, &si, 255), QV_ERROR_EXCEPTION_OCCURED);
    }
}

// Counters at namespace scope, because a kernel pointer is a plain function pointer and a lambda
// that captured locals would not convert to one.
int g_temporal = 0, g_streaming = 0;

// 6 bytes a pixel against half the L2 cache; the size alone decides.
TEST(PackedTitleEntries, TemporalWhileSixBytesAPixelFitHalfTheL2)
{
    // A multiple of 4, so that half of it is a width too.
    const uint32_t pixels = qvGetCpuL2CacheSize() / 2 / 6 / 4 * 4;
    // Both kernels are replaced by counters, so no pixel is read or written. This lets 64 bytes
    // and a stride of 0 stand for images of any size.
    uint8_t a[64] = {};
    // Two pixels more may still fit, so that answer is computed: for 256 KiB, 21846 x 6 = 131076
    // is too much, while for 1280 KiB, 109226 x 6 = 655356 is within 655360. Four pixels more, as
    // in `pixels / 2 + 2` by 2, always exceed the limit, because `pixels` is the largest multiple
    // of 4 that fits. The two-row cases show that the whole image counts, not one row.
    const struct {
        uint32_t width, height;
        bool temporal;
    } cases[] = {
        {pixels, 1, true},
        {pixels + 2, 1, (pixels + 2) * 6 <= qvGetCpuL2CacheSize() / 2},
        {pixels / 2, 2, true},
        {pixels / 2 + 2, 2, false},
        {pixels * 4, 1, false},
    };
    for (const auto& c : cases) {
        // The unary plus turns the lambda into a function pointer. Both families are replaced, so
        // that whichever is chosen is counted and neither real kernel runs on the tiny buffer.
        Swapped<qv_convert_yvyu_to_title_temporal_8u_namespace::impl> t(
            +[](const IMAGE*, const IMAGE*, uint32_t) { ++g_temporal; });
        Swapped<qv_convert_yvyu_to_title_non_temporal_8u_namespace::impl> n(
            +[](const IMAGE*, const IMAGE*, uint32_t) { ++g_streaming; });
        g_temporal = g_streaming = 0;
        const IMAGE si = Image(QV_FORMAT_YVYU, a, c.width, c.height, 0);
        const IMAGE di = Image(QV_FORMAT_BGRA, a, c.width, c.height, 0);
        EXPECT_EQ(qvConvertYVYUToTitle(&di, &si, 255), QV_STATUS_OK);
        // Exactly one kernel must run, and once; without this a call to both would still pass the
        // next check.
        EXPECT_EQ(g_temporal + g_streaming, 1);
        EXPECT_EQ(g_temporal == 1, c.temporal) << c.width << "x" << c.height;
    }
}

// ---- adds -----------------------------------------------------------------------

// Every add row against the closed form of the composite, computed here in
// 64 bits over the straight colour the BGRA conversion gives for the same
// source: Ct + (Cs (255 - At)(r + 1)) >> 16 and At + ((255 - At)(r + 1)) >> 8,
// each clamped, over random titles (colour above alpha too) and r up to 256.
TEST(PackedTitleAdds, EveryRowIsTheCompositeOfTheConvertedColour)
{
    const struct {
        eColorFormat format;
        eQvStatus (*straight)(const IMAGE*, const IMAGE*, uint32_t);
    } orders[] = {{QV_FORMAT_UYVY, QuovantSoftware::qvConvertUYVYToBGRA_8u},
                  {QV_FORMAT_YUY2, QuovantSoftware::qvConvertYUY2ToBGRA_8u},
                  {QV_FORMAT_YVYU, QuovantSoftware::qvConvertYVYUToBGRA_8u}};
    // 70 pixels are four blocks of 16 and 6 over, so wide steps leave a remainder. The buffers
    // hold exactly three rows, with no spare bytes at the end.
    constexpr uint32_t w = 70, h = 3;
    // One generator runs through all rows, so the data a row gets depends on how many rows came
    // before it, and that varies with the processor.
    std::mt19937 rng(50);
    for (const Row& row : add_rows())
        for (uint32_t r : {0u, 1u, 127u, 128u, 254u, 255u, 256u})
            for (eColorSpace space : {DEFAULT, ITUR_BT709_5, ITUR_BT601_5_FULL_RANGE, GRAYSCALE}) {
                std::vector<uint8_t> src(2 * w * h), title(4 * w * h), straight(4 * w * h);
                for (auto& b : src)
                    b = static_cast<uint8_t>(rng());
                for (size_t i = 0; i < title.size(); i += 4) {
                    // A quarter of the pixels are forced clear and a quarter opaque, which random
                    // alpha would rarely hit. Kind 2 keeps colour at or below alpha, as in a
                    // premultiplied title; kind 3 lets colour exceed it, which drives the sums
                    // into the clamp.
                    const uint32_t kind = rng() % 4;
                    const auto a = static_cast<uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : rng());
                    for (int c = 0; c < 3; ++c)
                        title[i + c] = static_cast<uint8_t>(kind == 3 ? rng() : a == 0 ? 0 : rng() % (a + 1u));
                    title[i + 3] = a;
                }
                const IMAGE si = Image(row.format, src.data(), w, h, 2 * w, space);
                const IMAGE bi = Image(QV_FORMAT_BGRA, straight.data(), w, h, 4 * w);
                for (const auto& o : orders)
                    if (o.format == row.format) {
                        // The conversion writes into `straight`, whose bytes are then used at the
                        // same index as the title's. The expected values therefore rely on the
                        // conversion and the add placing source rows alike. Its alpha byte is not
                        // used.
                        ASSERT_EQ(o.straight(&bi, &si, 0), QV_STATUS_OK);
                    }
                // The add works in place, so the expected result has to be built from the title
                // before the kernel runs.
                std::vector<uint8_t> want = title;
                for (size_t i = 0; i < want.size(); i += 4) {
                    // For title alpha 128 and r 255 this is 127 x 256 = 32512. White then adds 255
                    // x 32512 >> 16 = 126 and alpha gains 32512 >> 8 = 127, reaching 255. The
                    // product stays unshifted until the colour is in, so each byte is truncated
                    // once.
                    const uint64_t alpha = uint64_t{255u - title[i + 3]} * (r + 1);
                    for (int c = 0; c < 3; ++c)
                        want[i + c] = static_cast<uint8_t>(std::min<uint64_t>(255, title[i + c] + ((straight[i + c] * alpha) >> 16)));
                    want[i + 3] = static_cast<uint8_t>(std::min<uint64_t>(255, title[i + 3] + (alpha >> 8)));
                }
                const IMAGE ti = Image(QV_FORMAT_BGRA, title.data(), w, h, 4 * w);
                row.f(&ti, &si, r);
                ASSERT_EQ(title, want) << row.name << ", r " << r << ", colour space " << space;
            }
}

TEST(PackedTitleAdds, EveryRowGivesTheWorkedValues)
{
    // White over a clear title gives 255 x 65280 >> 16 = 254, not 255, while alpha does reach 255;
    // grey gives 130 x 65280 >> 16 = 129. Over alpha 200 white adds 54, so 250 + 54 clamps to 255.
    // At r 0 the share of alpha is 155 >> 8 = 0 and the title stays.
    const struct {
        const char* name;
        Pair pair;
        Pixel title;
        uint32_t r;
        Pixel want;
    } cases[] = {
        {"white behind clear at r 255", {235, 128, 235, 128}, {0, 0, 0, 0}, 255, {254, 254, 254, 255}},
        {"grey behind clear at r 255", {128, 128, 128, 128}, {0, 0, 0, 0}, 255, {129, 129, 129, 255}},
        {"r 0 leaves the title", {235, 128, 235, 128}, {10, 20, 30, 100}, 0, {10, 20, 30, 100}},
        {"an opaque title stays", {235, 128, 235, 128}, {10, 20, 30, 255}, 255, {10, 20, 30, 255}},
        {"white behind half", {235, 128, 235, 128}, {60, 60, 60, 128}, 255, {186, 186, 186, 255}},
        {"sums clamp", {235, 128, 235, 128}, {250, 250, 250, 200}, 255, {255, 255, 255, 255}},
        {"r 256 over clear", {235, 128, 235, 128}, {0, 0, 0, 0}, 256, {254, 254, 254, 255}}, // 255 x 65535 >> 16,
    };
    for (const Row& row : add_rows())
        for (const auto& c : cases)
            for (size_t pairs : {size_t{1}, size_t{21}}) {
                std::vector<uint8_t> src(4 * pairs + 1);
                // Room for 32 pairs after the 4-byte offset, at 8 bytes a pair; a longer case
                // needs a larger array. The title is filled again for each case because the kernel
                // changes it in place.
                alignas(64) uint8_t dst[4 * 64 + 8];
                for (size_t k = 0; k < pairs; ++k) {
                    put_pair(&src[1 + 4 * k], row.format, c.pair.y0, c.pair.u, c.pair.y1, c.pair.v);
                    std::memcpy(dst + 4 + 8 * k, c.title.data(), 4);
                    std::memcpy(dst + 8 + 8 * k, c.title.data(), 4);
                }
                // Equal pairs again make every pixel's expected value the same, the odd ones
                // included.
                const auto w = static_cast<uint32_t>(2 * pairs);
                const IMAGE si = Image(row.format, &src[1], w, 1, static_cast<int32_t>(2 * w));
                const IMAGE di = Image(QV_FORMAT_BGRA, dst + 4, w, 1, static_cast<int32_t>(4 * w));
                row.f(&di, &si, c.r);
                for (uint32_t x = 0; x < w; ++x) {
                    Pixel p;
                    std::memcpy(p.data(), dst + 4 + 4 * x, 4);
                    ASSERT_EQ(p, c.want) << row.name << ", " << c.name << ", pixel " << x;
                }
            }
}

// The first source row goes behind the last title row.
TEST(PackedTitleAdds, TheFirstSourceRowGoesBehindTheLastTitleRow)
{
    for (const Row& row : add_rows()) {
        // The title starts fully clear, so each pixel shows just what the source adds: 0 for the
        // black second source row and 254 for the white first one. Byte 16 starts the second title
        // row.
        uint8_t src[16], dst[32] = {};
        put_pair(src, row.format, 235, 128, 235, 128);
        put_pair(src + 4, row.format, 235, 128, 235, 128);
        put_pair(src + 8, row.format, 16, 128, 16, 128);
        put_pair(src + 12, row.format, 16, 128, 16, 128);
        const IMAGE si = Image(row.format, src, 4, 2, 8);
        const IMAGE di = Image(QV_FORMAT_BGRA, dst, 4, 2, 16);
        row.f(&di, &si, 255);
        EXPECT_EQ(dst[0], 0) << row.name;
        EXPECT_EQ(dst[16], 254) << row.name;
    }
}

TEST(PackedTitleAdds, EntriesCheckInOrderAndNothingWritten)
{
    const struct {
        const char* name;
        Entry entry;
        eColorFormat format;
    } entries[] = {{"uyvy", qvAddUYVYToTitle, QV_FORMAT_UYVY},
                   {"yuy2", qvAddYUY2ToTitle, QV_FORMAT_YUY2},
                   {"yvyu", qvAddYVYUToTitle, QV_FORMAT_YVYU}};
    struct Case {
        const char* name;
        bool nullDestination, nullSource;
        int sourceFormat;
        eColorFormat destinationFormat;
        uint32_t sw, sh, dw, dh;
        eQvStatus want;
    };
    // The order differs from that of the conversions: here sizes are compared before the title's
    // format, and the format before the odd width. A BGR title of another size is thus a size
    // error, where the conversions report a format error.
    const Case cases[] = {
        {"null destination", true, false, -1, QV_FORMAT_BGRA, 4, 2, 4, 2, QV_ERROR_NULL_POINTER},
        {"null source", false, true, -1, QV_FORMAT_BGRA, 4, 2, 4, 2, QV_ERROR_NULL_POINTER},
        {"source of another order", false, false, QV_FORMAT_BGRA, QV_FORMAT_BGRA, 4, 2, 4, 2, QV_ERROR_BAD_FORMAT},
        {"sizes before the title's format", false, false, -1, QV_FORMAT_BGR, 4, 2, 6, 2, QV_ERROR_BAD_SIZE},
        {"heights differ", false, false, -1, QV_FORMAT_BGRA, 4, 2, 4, 3, QV_ERROR_BAD_SIZE},
        {"title not BGRA at equal sizes", false, false, -1, QV_FORMAT_BGR, 4, 2, 4, 2, QV_ERROR_BAD_FORMAT},
        {"title format before the odd width", false, false, -1, QV_FORMAT_BGR, 5, 2, 5, 2, QV_ERROR_BAD_FORMAT},
        {"odd width", false, false, -1, QV_FORMAT_BGRA, 5, 2, 5, 2, QV_ERROR_BAD_SIZE_ALIGN},
        {"height 0", false, false, -1, QV_FORMAT_BGRA, 4, 0, 4, 0, QV_STATUS_OK},
    };
    for (const auto& e : entries)
        for (const Case& c : cases) {
            std::vector<uint8_t> s(64, 128), d(128, 0x5A);
            const std::vector<uint8_t> before = d;
            const IMAGE si = Image(c.sourceFormat < 0 ? e.format : static_cast<eColorFormat>(c.sourceFormat),
                                   s.data(), c.sw, c.sh, 2 * c.sw);
            const IMAGE di = Image(c.destinationFormat, d.data(), c.dw, c.dh, 4 * c.dw);
            EXPECT_EQ(e.entry(c.nullDestination ? nullptr : &di, c.nullSource ? nullptr : &si, 200), c.want)
                << e.name << ", " << c.name;
            // No condition is needed here, as each case in the table is refused or has height 0.
            EXPECT_EQ(d, before) << e.name << ", " << c.name << ": written";
        }
    std::vector<uint8_t> d(64), s(64);
    const IMAGE di = Image(QV_FORMAT_BGRA, d.data(), 2, 2, 16);
    {
        // For the adds one kernel pointer is replaced per byte order, whatever the image size. The
        // replacement ends with its block, so the next entry is tested with its own family's
        // pointer changed.
        Swapped<qv_add_uyvy_to_title_8u_namespace::impl> x(&throwing);
        const IMAGE si = Image(QV_FORMAT_UYVY, s.data(), 2, 2, 8);
        EXPECT_EQ(qvAddUYVYToTitle(&di, &si, 255), QV_ERROR_EXCEPTION_OCCURED);
    }
    {
        Swapped<qv_add_yuy2_to_title_8u_namespace::impl> x(&throwing);
        const IMAGE si = Image(QV_FORMAT_YUY2, s.data(), 2, 2, 8);
        EXPECT_EQ(qvAddYUY2ToTitle(&di, &si, 255), QV_ERROR_EXCEPTION_OCCURED);
    }
    {
        Swapped<qv_add_yvyu_to_title_8u_namespace::impl> x(&throwing);
        const IMAGE si = Image(QV_FORMAT_YVYU, s.data(), 2, 2, 8);
        EXPECT_EQ(qvAddYVYUToTitle(&di, &si, 255), QV_ERROR_EXCEPTION_OCCURED);
    }
}

} // namespace
