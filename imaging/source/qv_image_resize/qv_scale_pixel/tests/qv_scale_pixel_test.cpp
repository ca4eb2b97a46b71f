// The BGR, BGRA and NV12 chroma kernels: the weight records against an exact
// model of their lanes, the references against the plane families and the
// exact means, the worked values, the rows' allocation failures and ties,
// and the peers (libyuv's bilinear BGRA enlargement, libswscale's area
// filter on NV12).
#include "qv_image_resize/qv_image_resize.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_families.h"
#include "qv_image_resize/base/qv_resize_weight_tables.h"
#include "qv_image_resize/qv_scale_pixel/qv_scale_pixel_families.h"
#include "qv_image_resize/tests/qv_resize_failing_new.h"
#include "qv_image_resize/qv_resize_plane/tests/qv_resize_plane_checkers.h"
#include "qv_cpu_features/qv_cpu_type.h"

#include <gtest/gtest.h>
#include <libyuv/scale.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using sse3s::const_t;

// A packed image of C bytes a pixel (BGR, BGRA), or NV12, in one vector.
struct Img {
    // The plane pointers in image point into px. Returning an Img by value keeps them valid
    // because a moved vector keeps its buffer; a copy would still point into the original's
    // pixels.
    IMAGE image{};
    uint32_t w, h, bpp;
    std::vector<uint8_t> px;
    Img(eColorFormat f, uint32_t width, uint32_t height) : w(width), h(height)
    {
        image.format = {f, {w, h}, 0, 0, {}};
        // For NV12 this is the luma size, 1; code that works on chroma pairs supplies its own 2.
        bpp = f == QV_FORMAT_BGRA ? 4 : f == QV_FORMAT_BGR ? 3 : 1;
        const size_t luma = size_t{w} * bpp * h;
        // NV12 needs an even height here: 1920x2 takes 3840 luma bytes and 1920 chroma bytes, one
        // full chroma row.
        px.assign(f == QV_FORMAT_NV12 ? luma + luma / 2 : luma, 0);
        image.pvPlane[0] = px.data();
        image.planeStride[0] = static_cast<ptrdiff_t>(w * bpp);
        if (f == QV_FORMAT_NV12) {
            image.pvPlane[1] = px.data() + luma;
            // w / 2 pairs of two bytes make a chroma row as long as a luma row.
            image.planeStride[1] = static_cast<ptrdiff_t>(w);
        }
    }
    uint8_t* row(uint32_t y, uint32_t plane = 0)
    {
        return static_cast<uint8_t*>(image.pvPlane[plane]) + static_cast<ptrdiff_t>(y) * image.planeStride[plane];
    }
};

// Fills every plane, chroma included. The callers seed the generator with constants, so a failure
// repeats.
void fill_random(Img& img, std::mt19937_64& rng)
{
    for (auto& v : img.px)
        v = static_cast<uint8_t>(rng());
}

// The part of source sample x (weight D) under destination sample j
// (covering S), times the sample, summed: the area recurrence's exact
// (acc - carry).
int64_t area_sum(const std::vector<int>& stream, uint32_t S, uint32_t D, uint32_t j)
{
    // Source sample x covers [x * D, (x + 1) * D) and destination j covers [j * S, (j + 1) * S),
    // which puts both rows on one integer scale. With S = 5, D = 2, j = 0 the span [0, 5) overlaps
    // the first three samples by 2, 2 and 1. The overlaps add up to S, so dividing the sum by S
    // gives the mean.
    int64_t acc = 0;
    for (uint32_t x = 0; x < stream.size(); ++x) {
        // One factor is widened first so that the products are formed in 64 bits.
        const int64_t lo = std::max<int64_t>(int64_t{x} * D, int64_t{j} * S);
        const int64_t hi = std::min<int64_t>(int64_t{x + 1} * D, int64_t{j + 1} * S);
        if (hi > lo)
            acc += (hi - lo) * stream[x];
    }
    return acc;
}

// What a byte shuffle and two multiply-adds make of a record and its window.
std::array<int64_t, 4> apply(const uint8_t* window, const const_t* rec)
{
    // A record is four const_t: two shuffles, then the two sets of multipliers that go with them.
    // Each shuffle fills eight 16-bit lanes from the same 16-byte window, and neighbouring lanes
    // add up to one 32-bit sum, so a sum has four terms, two from each half.
    std::array<int64_t, 4> sums{};
    for (int half = 0; half < 2; ++half)
        for (int k = 0; k < 8; ++k) {
            const uint8_t lo = static_cast<uint8_t>(rec[half].shuffle[2 * k]);
            const uint8_t hi = static_cast<uint8_t>(rec[half].shuffle[2 * k + 1]);
            EXPECT_TRUE(hi & 0x80) << "a lane's high byte must be zeroed";
            // This follows the SSSE3 byte shuffle: a set top bit yields zero, otherwise the low
            // four bits select the byte.
            const int value = (lo & 0x80) ? 0 : window[lo & 15];
            sums[k / 2] += int64_t{value} * rec[half + 2].mul[k];
        }
    return sums;
}

// Weights of the terms feeding one 32-bit sum, added up.
int64_t weight_total(const const_t* rec, int sum)
{
    // These are the four multipliers that apply adds into sums[sum]; unused terms carry weight 0,
    // so the total still has to equal the whole span.
    return int64_t{rec[2].mul[2 * sum]} + rec[2].mul[2 * sum + 1] + rec[3].mul[2 * sum] + rec[3].mul[2 * sum + 1];
}

std::vector<int> stream(const std::vector<uint8_t>& row, size_t first, size_t step, size_t n)
{
    // Pulls one channel out of interleaved bytes: first = 1 and step = 2 give the V samples of a
    // chroma row.
    std::vector<int> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = row[first + i * step];
    return v;
}

std::vector<std::array<int16_t, 4>> bgra_weights(uint32_t D, uint32_t S, std::vector<int8_t>* inc = nullptr)
{
    // Four const_t and one step for each destination pixel.
    std::vector<const_t> rec(4 * size_t{D});
    std::vector<int8_t> steps(D);
    sse3s::bgra::FillConstants(steps.data(), rec.data(), D, S);
    std::vector<std::array<int16_t, 4>> w;
    for (uint32_t x = 0; x < D; ++x) {
        const const_t* r = &rec[4 * size_t{x}];
        // Lanes 0 and 1 of both halves feed the first channel's sum, so these four are the weights
        // of four consecutive source pixels as one channel sees them.
        w.push_back({r[2].mul[0], r[2].mul[1], r[3].mul[0], r[3].mul[1]});
    }
    if (inc)
        *inc = steps;
    return w;
}

using W4 = std::array<int16_t, 4>;

TEST(WeightRecords, WorkedExamples)
{
    std::vector<int8_t> inc;
    // D = 2, S = 5: each source pixel weighs 2, each destination covers 5.
    EXPECT_EQ(bgra_weights(2, 5, &inc), (std::vector<W4>{{2, 2, 1, 0}, {1, 2, 2, 0}}));
    // Steps are in bytes. The second window starts 8 bytes on, at pixel 2, because that pixel is
    // split between both destinations; the final step moves on to pixel 4, the last one.
    EXPECT_EQ(inc, (std::vector<int8_t>{8, 8}));
    // Exactly 3:1: the pixel that ended a span opens the next with weight 0.
    EXPECT_EQ(bgra_weights(3, 9, &inc), (std::vector<W4>{{3, 3, 3, 0}, {0, 3, 3, 3}, {0, 3, 3, 3}}));
    // The windows start at pixels 0, 2 and 5, each on the pixel that closed the previous span. The
    // steps add up to 32, which is 4 * (9 - 1).
    EXPECT_EQ(inc, (std::vector<int8_t>{8, 12, 12}));

    // Packed: a record per destination pair, none for one sample.
    std::vector<const_t> rec(8);
    // 77 and 0x3c mark the memory beforehand, so the checks below can tell which records and steps
    // were written.
    std::vector<int8_t> steps(2, 77);
    std::memset(rec.data(), 0x3c, rec.size() * sizeof(const_t));
    sse3s::FillConstants(steps.data(), rec.data(), 1, 2, QV_FORMAT_UYVY);
    // One luma sample is half a pair, so neither a step nor a record may be written.
    EXPECT_EQ(steps[0], 77);
    EXPECT_EQ(rec[0].shuffle[0], 0x3c);
    sse3s::FillConstants(steps.data(), rec.data(), 2, 4, QV_FORMAT_UYVY);
    EXPECT_NE(rec[0].shuffle[0], 0x3c);
    // Entry 4 is where a second record would begin.
    EXPECT_EQ(rec[4].shuffle[0], 0x3c) << "D = 2 makes one record";
    EXPECT_EQ(steps[1], 77);

    // YVYU builds the YUY2 layout.
    std::vector<const_t> a(4 * 20), b(4 * 20);
    std::vector<int8_t> ia(20), ib(20);
    // 40 luma samples make 20 pair records. The two formats differ in the order of U and V alone,
    // and both chroma samples get the same weights.
    sse3s::FillConstants(ia.data(), a.data(), 40, 100, QV_FORMAT_YVYU);
    sse3s::FillConstants(ib.data(), b.data(), 40, 100, QV_FORMAT_YUY2);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(const_t)), 0);
    EXPECT_EQ(ia, ib);

    // NV12 chroma, odd width: floor(5 / 2) records, the last pair left over.
    std::vector<const_t> uv(4 * 3);
    // Room for three records although two are expected, so that the third can be seen to stay
    // untouched; its first entry is uv[8].
    std::vector<int8_t> uvInc(3, 77);
    std::memset(uv.data(), 0x3c, uv.size() * sizeof(const_t));
    sse3s::nv12::FillConstants(uvInc.data(), uv.data(), 5, 11);
    EXPECT_NE(uvInc[1], 77);
    EXPECT_EQ(uvInc[2], 77);
    EXPECT_EQ(uv[8].shuffle[0], 0x3c);
    // 1920 -> 1280 luma, 960 -> 640 pairs: pair 0 takes pair 0 whole (640)
    // and half of pair 1 (320).
    std::vector<const_t> hd(4 * 320);
    std::vector<int8_t> hdInc(320);
    sse3s::nv12::FillConstants(hdInc.data(), hd.data(), 640, 960);
    EXPECT_EQ(hd[2].mul[0], 640);
    EXPECT_EQ(hd[2].mul[1], 320);
    // 640 + 320 already fill the span of 960, so the third source pair has nothing to add.
    EXPECT_EQ(hd[3].mul[0], 0);
}

// For random widths within 3:1, a record applied to its window gives the
// exact area sums of its destination samples, and its weights add up to S.
TEST(WeightRecords, ShuffleAndMultiplyAddGiveTheExactSums)
{
    std::mt19937_64 rng(21);
    for (int n = 0; n < 120; ++n) {
        const uint32_t D = 1 + static_cast<uint32_t>(rng() % 300);
        // The remainder is at most 2 * D - 1, so S lies between D + 1 and 3 * D, the range the
        // records are built for.
        const uint32_t S = D + 1 + static_cast<uint32_t>(rng() % (2 * D));
        ASSERT_LE(S, 3 * D);
        const std::string what = "D " + std::to_string(D) + " S " + std::to_string(S);
        {
            // apply reads from a 16-byte window that may begin close to the end of the row; the
            // spare bytes keep those reads inside the vector.
            std::vector<uint8_t> row(4 * size_t{S} + 16);
            for (size_t i = 0; i < 4 * size_t{S}; ++i)
                row[i] = static_cast<uint8_t>(rng());
            std::vector<const_t> rec(4 * size_t{D});
            std::vector<int8_t> inc(D);
            sse3s::bgra::FillConstants(inc.data(), rec.data(), D, S);
            // Windows are found by adding up the steps, as there is no stored offset: one wrong
            // step would shift all the windows after it.
            size_t pos = 0;
            for (uint32_t x = 0; x < D; ++x) {
                const auto sums = apply(row.data() + pos, &rec[4 * size_t{x}]);
                for (int c = 0; c < 4; ++c) {
                    ASSERT_EQ(sums[c], area_sum(stream(row, c, 4, S), S, D, x)) << what << " bgra x " << x;
                    ASSERT_EQ(weight_total(&rec[4 * size_t{x}], c), S) << what;
                }
                // The step is stored in an int8_t but read as an unsigned byte.
                pos += static_cast<uint8_t>(inc[x]);
            }
            // The last destination has a step as well, and this total includes it: for 5 pixels to
            // 2 it is 8 + 8 = 16 = 4 * (5 - 1).
            EXPECT_EQ(pos, 4 * size_t{S - 1}) << what << ": the last window starts on the last pixel";
        }
        {
            // NV12 chroma: D and S in U/V pairs.
            std::vector<uint8_t> row(2 * size_t{S} + 16);
            for (size_t i = 0; i < 2 * size_t{S}; ++i)
                row[i] = static_cast<uint8_t>(rng());
            // The extra record keeps the vectors from being empty when D is 1 and D / 2 is 0.
            std::vector<const_t> rec(4 * size_t{D / 2 + 1});
            std::vector<int8_t> inc(D / 2 + 1);
            sse3s::nv12::FillConstants(inc.data(), rec.data(), D, S);
            size_t pos = 0;
            // An odd D leaves its last pair without a record, so that pair is not visited here.
            for (uint32_t r = 0; r < D / 2; ++r) {
                const auto sums = apply(row.data() + pos, &rec[4 * size_t{r}]);
                for (int k = 0; k < 4; ++k) {
                    // A record holds U and V of two destination pairs in turn: with r = 4, k = 3
                    // is the V of pair 9.
                    const uint32_t j = 2 * r + k / 2;
                    ASSERT_EQ(sums[k], area_sum(stream(row, k % 2, 2, S), S, D, j)) << what << " nv12 r " << r;
                    ASSERT_EQ(weight_total(&rec[4 * size_t{r}], k), S) << what;
                }
                pos += static_cast<uint8_t>(inc[r]);
            }
        }
        // Packed: luma and chroma streams, D and S in luma samples (even).
        const uint32_t Dp = 2 * D, Sp = 2 * S;
        for (eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2}) {
            const bool uyvy = f == QV_FORMAT_UYVY;
            std::vector<uint8_t> row(2 * size_t{Sp} + 16);
            for (size_t i = 0; i < 2 * size_t{Sp}; ++i)
                row[i] = static_cast<uint8_t>(rng());
            // UYVY has luma in the odd bytes and YUY2 in the even ones; U and V each come once in
            // four bytes.
            const std::vector<int> luma = stream(row, uyvy ? 1 : 0, 2, Sp);
            const std::vector<int> u = stream(row, uyvy ? 0 : 1, 4, Sp / 2);
            const std::vector<int> v = stream(row, uyvy ? 2 : 3, 4, Sp / 2);
            std::vector<const_t> rec(4 * size_t{D});
            std::vector<int8_t> inc(D);
            sse3s::FillConstants(inc.data(), rec.data(), Dp, Sp, f);
            size_t pos = 0;
            for (uint32_t r = 0; r < D; ++r) {
                const auto sums = apply(row.data() + pos, &rec[4 * size_t{r}]);
                // A chroma sample spans two luma samples on either side: the
                // weights halve, the sums with them.
                const int64_t eu = area_sum(u, 2 * Sp, 2 * Dp, r) / 2, ev = area_sum(v, 2 * Sp, 2 * Dp, r) / 2;
                // Record r yields luma samples 2r and 2r + 1. The chroma sums above were taken
                // with both widths doubled, which makes every overlap even, so halving them loses
                // nothing.
                const int64_t ya = area_sum(luma, Sp, Dp, 2 * r), yb = area_sum(luma, Sp, Dp, 2 * r + 1);
                // The sums come in the byte order of the format, so packing them gives finished
                // pixels without a reshuffle.
                const std::array<int64_t, 4> expected =
                    uyvy ? std::array<int64_t, 4>{eu, ya, ev, yb} : std::array<int64_t, 4>{ya, eu, yb, ev};
                ASSERT_EQ(sums, expected) << what << (uyvy ? " uyvy" : " yuy2") << " record " << r;
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(weight_total(&rec[4 * size_t{r}], k), Sp) << what;
                pos += static_cast<uint8_t>(inc[r]);
            }
        }
    }
}

TEST(WeightRecords, RelaidGroupsPairRecordsFourApart)
{
    // 19 records make two groups of eight with three left over; the loops below look at the two
    // full groups.
    std::vector<const_t> rec(4 * 19), out(4 * 19);
    std::vector<int8_t> inc(19);
    sse3s::bgra::FillConstants(inc.data(), rec.data(), 19, 40);
    avx2::RepackConstants(19, rec.data(), out.data());
    for (size_t g = 0; g < 2; ++g)
        for (size_t k = 0; k < 4; ++k)
            for (size_t e = 0; e < 4; ++e) {
                // AVX2 shuffles bytes within each 128-bit half, so the entries for pixel k and
                // pixel k + 4 lie side by side and load as one register. With g = 1, k = 2, e = 1
                // the pair starts at out[50] and holds rec[41] and rec[57], from records 10 and
                // 14.
                const const_t* entry = &out[g * 32 + k * 8 + e * 2];
                EXPECT_EQ(std::memcmp(&entry[0], &rec[(g * 8 + k) * 4 + e], 16), 0);
                EXPECT_EQ(std::memcmp(&entry[1], &rec[(g * 8 + k + 4) * 4 + e], 16), 0);
            }
}

TEST(WeightRecords, GuardedAllocation)
{
    using namespace QuovantSoftware;
    // const_table_t owns the block, so an early return from an ASSERT does not leak it.
    const_table_t t(qvAlloc<const_t>(5, 64));
    ASSERT_TRUE(t);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(t.get()) % 64, 0u);
    const __QV_ALLOC_GUARD_STRUCT* h = guard_header_of(t.get());
    EXPECT_EQ(h->guard0, QV_ALLOCATION_GUARD);
    EXPECT_EQ(h->guard1, QV_ALLOCATION_GUARD);
    // The data takes 320 bytes, while the whole block is 320 + 64 + 48 = 432: a guarded header
    // lies before the data, and the pointer handed out is a multiple of 64.
    EXPECT_EQ(h->dataSize, 5u * 64);
    EXPECT_EQ(h->allocSize, 5u * 64 + 64 + 48);
    EXPECT_GE(reinterpret_cast<const uint8_t*>(t.get()) - h->pbAllocated, 40);
    uint64_t tail;
    // The closing guard comes directly after byte 319, with no padding between, so an overrun by a
    // single byte would alter it.
    std::memcpy(&tail, reinterpret_cast<const uint8_t*>(t.get()) + 5 * 64, 8);
    EXPECT_EQ(tail, QV_ALLOCATION_GUARD);
    // The failure has to come back as a null pointer, which the kernels need for their fallback.
    // The switch is turned off again at once, or later allocations would go on failing.
    qv_resize_tests::fail_nothrow_arrays(true);
    EXPECT_EQ(qvAlloc<const_t>(5, 64), nullptr);
    qv_resize_tests::fail_nothrow_arrays(false);
    // Freeing null has to be accepted, as a failed allocation leaves exactly that.
    qvFree(nullptr);
}

// ---- references ----------------------------------------------------------

using pixel_fn = void (*)(const IMAGE*, const IMAGE*);
using plane_fn = void (*)(const IMAGE*, const IMAGE*, uint32_t);

// One channel of a packed image as a grey plane.
Img channel(Img& img, uint32_t plane, uint32_t step, uint32_t c, uint32_t w, uint32_t h)
{
    // The result has no gaps between rows, so two such images can be compared as whole vectors.
    // step is the number of interleaved channels and c the one wanted: plane 1, step 2, c 1 is the
    // V of NV12.
    Img g(QV_FORMAT_Y400, w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            g.row(y)[x] = img.row(y, plane)[x * step + c];
    return g;
}

// Every channel of a BGR or BGRA image and each chroma component of NV12
// equals the plane family's reference run on that channel alone.
TEST(ScalePixelReferences, EachChannelIsThePlaneKernelOnThatChannel)
{
    // Pairs a pixel kernel with the plane kernel that must give the same bytes. The 1till3to1
    // kernels are paired with the any-ratio plane reference, so the two methods have to agree
    // wherever both apply.
    struct Family {
        pixel_fn pixel;
        plane_fn plane;
        eColorFormat format;
    };
    const Family families[] = {
        {qv_scale_bgra_image_down_horz_8u_reference, qv_scale_plane_image_down_horz_8u_reference, QV_FORMAT_BGRA},
        {qv_scale_bgra_image_down_horz_1till3to1_8u_reference, qv_scale_plane_image_down_horz_8u_reference,
         QV_FORMAT_BGRA},
        {qv_resize_bgra_image_width_out_8u_reference, qv_resize_plane_image_width_out_8u_reference, QV_FORMAT_BGRA},
        {qv_scale_bgr_image_down_horz_8u_reference, qv_scale_plane_image_down_horz_8u_reference, QV_FORMAT_BGR},
        {qv_resize_bgr_image_width_out_8u_reference, qv_resize_plane_image_width_out_8u_reference, QV_FORMAT_BGR},
        {qv_scale_uv_plane_down_horz_8u_reference, qv_scale_plane_image_down_horz_8u_reference, QV_FORMAT_NV12},
        {qv_scale_uv_plane_down_horz_1till3to1_8u_reference, qv_scale_plane_image_down_horz_8u_reference,
         QV_FORMAT_NV12},
        {qv_scale_uv_plane_up_horz_8u_reference, qv_resize_plane_image_width_out_8u_reference, QV_FORMAT_NV12},
    };
    std::mt19937_64 rng(17);
    // One list serves all families, and each takes the pairs that suit it. 1920 to 639 lies just
    // past 3:1, 9 to 3 exactly on it, and 1 to 9 has nothing to interpolate.
    const std::pair<uint32_t, uint32_t> sizes[] = {{1920, 640}, {1920, 639}, {82, 41}, {5, 2},   {121, 242},
                                                   {2, 3},      {1, 9},      {64, 65}, {9, 3},   {1921, 7},
                                                   {720, 1920}, {640, 641},  {30, 17}, {1280, 1920}};
    for (const Family& f : families)
        for (auto [S, D] : sizes) {
            // The direction is not stored in Family; it follows from the plane kernel.
            const bool enlarge = f.plane == qv_resize_plane_image_width_out_8u_reference;
            const bool till3 = f.pixel == qv_scale_bgra_image_down_horz_1till3to1_8u_reference ||
                               f.pixel == qv_scale_uv_plane_down_horz_1till3to1_8u_reference;
            if (enlarge != (D > S) || (till3 && S > 3 * D))
                continue;
            const bool nv12 = f.format == QV_FORMAT_NV12;
            const uint32_t k = nv12 ? 2 : 1; // luma samples a chroma pair
            // Two rows of the scaled plane in each format: NV12 gets four luma lines, which carry
            // two chroma rows.
            Img s(f.format, S * k, 2 * k), d(f.format, D * k, 2 * k);
            fill_random(s, rng);
            f.pixel(&d.image, &s.image);
            const uint32_t plane = nv12 ? 1 : 0;
            const uint32_t channels = nv12 ? 2 : s.bpp;
            for (uint32_t c = 0; c < channels; ++c) {
                Img cs = channel(s, plane, channels, c, S, 2);
                Img cd(QV_FORMAT_Y400, D, 2);
                f.plane(&cd.image, &cs.image, 0);
                Img got = channel(d, plane, channels, c, D, 2);
                ASSERT_EQ(got.px, cd.px) << S << " -> " << D << " format " << f.format << " channel " << c;
            }
        }
}

// The exact means: area within 0.5 (rounded unless a half), linear within
// 0.51 with both ends copied.
TEST(ScalePixelReferences, FollowTheExactModel)
{
    std::mt19937_64 rng(19);
    // 1920 to 640, 1920 to 1280 and 7 to 3 go to the 1till3to1 reference, the other two to the
    // any-ratio one.
    for (auto [S, D] : {std::pair{1920u, 640u}, {1920u, 1280u}, {1920u, 639u}, {7u, 3u}, {1921u, 5u}}) {
        Img s(QV_FORMAT_BGRA, S, 1), d(QV_FORMAT_BGRA, D, 1);
        fill_random(s, rng);
        (S <= 3 * D ? qv_scale_bgra_image_down_horz_1till3to1_8u_reference : qv_scale_bgra_image_down_horz_8u_reference)(
            &d.image, &s.image);
        for (uint32_t c = 0; c < 4; ++c) {
            const std::vector<int> st = stream(s.px, c, 4, S);
            for (uint32_t j = 0; j < D; ++j) {
                const double e = static_cast<double>(area_sum(st, S, D, j)) / S;
                const int got = d.row(0)[4 * j + c];
                // The small allowance covers exact halves that the single-precision reciprocal
                // puts slightly to one side; either neighbour is then accepted.
                ASSERT_LE(std::fabs(got - e), 0.5 + 1e-3) << S << " -> " << D;
                // Away from a half the rounding is settled, so the byte must match exactly.
                if (std::fabs(e - std::floor(e) - 0.5) > 1e-6) {
                    ASSERT_EQ(got, std::floor(e + 0.5)) << S << " -> " << D << " pixel " << j;
                }
            }
        }
    }
    for (auto [S, D] : {std::pair{640u, 1920u}, {121u, 242u}, {3u, 7u}}) {
        Img s(QV_FORMAT_BGRA, S, 1), d(QV_FORMAT_BGRA, D, 1);
        for (uint32_t x = 0; x < 4 * S; ++x)
            s.px[x] = static_cast<uint8_t>(((x / 4) * 37 + (x % 4) * 50 + 11) % 251);
        qv_resize_bgra_image_width_out_8u_reference(&d.image, &s.image);
        for (uint32_t c = 0; c < 4; ++c)
            for (uint32_t j = 0; j < D; ++j) {
                // End-aligned mapping: the first and last pixels of both rows coincide, hence S -
                // 1 over D - 1. For 3 to 7, j = 3 lands on 1.0, the middle source pixel. D has to
                // be at least 2.
                const double pos = static_cast<double>(j) * (S - 1) / (D - 1);
                // The last destination lands on S - 1, which has no right neighbour. Holding x at
                // S - 2 makes t equal 1 there, so the last sample is taken whole.
                const uint32_t x = std::min<uint32_t>(static_cast<uint32_t>(pos), S - 2);
                const double t = pos - x;
                const double e = s.px[4 * x + c] * (1 - t) + s.px[4 * (x + 1) + c] * t;
                // Rounding to a byte costs up to 0.5; the remainder allows for the limited
                // precision of the weight.
                ASSERT_LE(std::fabs(d.row(0)[4 * j + c] - e), 0.51) << S << " -> " << D;
            }
        for (uint32_t c = 0; c < 4; ++c) {
            EXPECT_EQ(d.px[c], s.px[c]);
            EXPECT_EQ(d.px[4 * (D - 1) + c], s.px[4 * (S - 1) + c]);
        }
    }
}

// ---- every row ----------------------------------------------------------

template <class Impl, class Run>
void each_row(Run&& run)
{
    // Row 0 is visited too. A row runs when all the bits it requires are present, and a skipped
    // one is printed so that a pass does not hide it.
    for (size_t r = 0; r < Impl::tableSize; ++r)
        if ((qvGetCpuType() & Impl::table[r].requiredCpu) == Impl::table[r].requiredCpu)
            run(Impl::table[r].pFunction, Impl::names[r]);
        else
            std::printf("[ skipped  ] %.*s (processor lacks it)\n", static_cast<int>(Impl::names[r].size()),
                        Impl::names[r].data());
}

std::vector<uint8_t> run(pixel_fn f, eColorFormat fmt, const std::vector<uint8_t>& row, uint32_t S, uint32_t D,
                         uint32_t rows = 1)
{
    // For NV12, S and D count chroma pairs and rows counts chroma rows, so the image is twice as
    // large each way.
    const uint32_t k = fmt == QV_FORMAT_NV12 ? 2 : 1;
    Img s(fmt, S * k, rows * k), d(fmt, D * k, rows * k);
    const uint32_t plane = fmt == QV_FORMAT_NV12 ? 1 : 0;
    // Each row gets the same input, which must be exactly S pixels long, as the result's size is
    // worked out from it.
    for (uint32_t y = 0; y < rows; ++y)
        std::memcpy(s.row(y, plane), row.data(), row.size());
    f(&d.image, &s.image);
    // Only the last row is returned, so with rows above 1 the result comes from code that has
    // already done earlier rows. 1920 bytes for 960 pairs are 2 bytes a pair, which gives 1280
    // bytes for D = 640.
    return std::vector<uint8_t>(d.row(rows - 1, plane), d.row(rows - 1, plane) + row.size() / S * D);
}

std::vector<uint8_t> alternating(uint32_t pixels, uint32_t bpp)
{
    std::vector<uint8_t> v(size_t{pixels} * bpp);
    // All channels of a pixel get the same value: 0 for even pixels, 255 for odd ones.
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = (i / bpp) % 2 ? 255 : 0;
    return v;
}

TEST(ScalePixelGolden, WorkedValuesOnEveryRow)
{
    using till3 = qv_scale_bgra_image_down_horz_1till3to1_8u_namespace::impl;
    each_row<till3>([](pixel_fn f, std::string_view name) {
        // Alternating black and white: 2:1 means of 127.5, which the
        // single-precision reciprocal of 82 turns into 127.499992.
        for (uint8_t v : run(f, QV_FORMAT_BGRA, alternating(1920, 4), 1920, 960))
            ASSERT_EQ(v, 128) << name;
        // 127.499992 + 0.5 stays below 128 and is cut to 127, so a row that divided exactly would
        // be caught here.
        for (uint8_t v : run(f, QV_FORMAT_BGRA, alternating(82, 4), 82, 41))
            ASSERT_EQ(v, 127) << name;
        // 3:1: the rounded mean of three pixels, alpha included.
        std::vector<uint8_t> in(4 * 1920);
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = static_cast<uint8_t>(i * 7 + i / 5);
        const auto out = run(f, QV_FORMAT_BGRA, in, 1920, 640, 3);
        for (size_t j = 0; j < 640; ++j)
            for (size_t c = 0; c < 4; ++c) {
                const int sum = in[12 * j + c] + in[12 * j + 4 + c] + in[12 * j + 8 + c];
                // Integer form of sum / 3 rounded to nearest: a sum of 5 gives 13 / 6 = 2, a sum
                // of 4 gives 11 / 6 = 1. Thirds have no ties.
                ASSERT_EQ(out[4 * j + c], (2 * sum + 3) / 6) << name << " pixel " << j;
            }
    });
    using bgr = qv_scale_bgr_image_down_horz_8u_namespace::impl;
    each_row<bgr>([](pixel_fn f, std::string_view name) {
        // 5 -> 2: 2 p0 + 2 p1 + 1 p2, then 1 p2 + 2 p3 + 2 p4, times 1/5.
        const std::vector<uint8_t> in = {10, 0, 255, 20, 1, 254, 30, 2, 0, 40, 3, 9, 50, 4, 100};
        std::vector<uint8_t> want;
        for (int part = 0; part < 2; ++part)
            for (int c = 0; c < 3; ++c) {
                const int sum = part == 0 ? 2 * in[c] + 2 * in[3 + c] + in[6 + c] : in[6 + c] + 2 * in[9 + c] + 2 * in[12 + c];
                // Multiplies by the float reciprocal, adds 0.5 and truncates. The first channel
                // gives 90 / 5 = 18 and then 210 / 5 = 42.
                want.push_back(static_cast<uint8_t>(static_cast<int>(static_cast<float>(sum) * (1.0f / 5.0f) + 0.5f)));
            }
        EXPECT_EQ(run(f, QV_FORMAT_BGR, in, 5, 2), want) << name;
    });
    // 2 -> 3: the middle pixel is 128 whichever side is bright.
    using out4 = qv_resize_bgra_image_width_out_8u_namespace::impl;
    each_row<out4>([](pixel_fn f, std::string_view name) {
        // Two channels rise and two fall, so the half is rounded with both signs of the
        // difference.
        EXPECT_EQ(run(f, QV_FORMAT_BGRA, {0, 255, 0, 255, 255, 0, 255, 0}, 2, 3),
                  (std::vector<uint8_t>{0, 255, 0, 255, 128, 128, 128, 128, 255, 0, 255, 0}))
            << name;
        // One source pixel gives copies.
        EXPECT_EQ(run(f, QV_FORMAT_BGRA, {1, 2, 3, 4}, 1, 3), (std::vector<uint8_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}))
            << name;
    });
    using out3 = qv_resize_bgr_image_width_out_8u_namespace::impl;
    each_row<out3>([](pixel_fn f, std::string_view name) {
        // The third channel is 7 on both sides and has to stay 7, so the two weights must add up
        // to one.
        EXPECT_EQ(run(f, QV_FORMAT_BGR, {0, 255, 7, 255, 0, 7}, 2, 3),
                  (std::vector<uint8_t>{0, 255, 7, 128, 128, 7, 255, 0, 7}))
            << name;
        EXPECT_EQ(run(f, QV_FORMAT_BGR, {9, 8, 7}, 1, 2), (std::vector<uint8_t>{9, 8, 7, 9, 8, 7})) << name;
    });
    using uvTill3 = qv_scale_uv_plane_down_horz_1till3to1_8u_namespace::impl;
    each_row<uvTill3>([](pixel_fn f, std::string_view name) {
        // U 10 and 11 -> 11, 0 and 255 -> 128; V the same way.
        std::vector<uint8_t> in;
        for (int i = 0; i < 160; ++i) {
            const bool second = i % 2;
            in.push_back(second ? 11 : 10);
            in.push_back(second ? 255 : 0);
        }
        for (size_t i = 0; i < 160; i += 2) {
            const auto out = run(f, QV_FORMAT_NV12, in, 160, 80);
            // Each source pair weighs 80 over a span of 160: 1680 / 160 = 10.5 and 20400 / 160 =
            // 127.5, and both go up here, unlike the 82-pixel row above.
            ASSERT_EQ(out[i], 11) << name;
            ASSERT_EQ(out[i + 1], 128) << name;
        }
    });
    using uvUp = qv_scale_uv_plane_up_horz_8u_namespace::impl;
    each_row<uvUp>([](pixel_fn f, std::string_view name) {
        // One source pair has no right neighbour, and the result is plain copies.
        EXPECT_EQ(run(f, QV_FORMAT_NV12, {5, 6}, 1, 4), (std::vector<uint8_t>{5, 6, 5, 6, 5, 6, 5, 6})) << name;
    });
}

// U = 0 and V = 255 in every pair survive any resize: U never mixes with V.
TEST(ScalePixelGolden, ChromaComponentsNeverMix)
{
    // Widths are in luma samples, so the chroma goes through half of each: 10 to 6 is 5 pairs to
    // 3, 2 to 40 is one pair to 20, and 1920 to 638 is 960 pairs to 319, just beyond 3:1.
    const std::vector<std::pair<uint32_t, uint32_t>> sizes = {{1920, 1280}, {640, 320}, {1920, 638}, {242, 484},
                                                              {10, 6},      {2, 40},    {1920, 640}};
    for (auto [S, D] : sizes) {
        Img s(QV_FORMAT_NV12, S, 4), d(QV_FORMAT_NV12, D, 4);
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < S; ++x)
                s.row(y, 1)[x] = x % 2 ? 255 : 0;
        // Goes through the public entry, so this covers the choice of kernel as well as the
        // kernel.
        ASSERT_EQ(qvResizeImageWidth(&d.image, &s.image), QV_STATUS_OK);
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < D; ++x)
                ASSERT_EQ(d.row(y, 1)[x], x % 2 ? 255 : 0) << S << " -> " << D;
    }
}

// The enlargers' rows round a tied weight to even: 121 -> 242, pixel 211,
// 30728.5 gives 30729 in the reference and 30728 in the rows, so left 255
// and right 22 give 241 against 240; nowhere else do they differ.
TEST(ScalePixelRows, EnlargersDifferOnlyAtTies)
{
    const std::vector<bool> ties = qv_resize_tests::tie_columns(121, 242);
    // The rest of the test depends on this pixel being tied, so that is settled first.
    ASSERT_TRUE(ties[211]);
    auto check = [&](auto impl, eColorFormat fmt, uint32_t bpp) {
        using Impl = decltype(impl);
        // Pixel 211 falls at 211 * 120 / 241 = 105.06, between source pixels 105 and 106. With
        // weights 30729 and 2039 the value is 240.5015, which rounds to 241; with 30728 and 2040
        // it is 240.4944, which rounds to 240.
        std::vector<uint8_t> in(121 * size_t{bpp}, 128);
        for (uint32_t c = 0; c < bpp; ++c) {
            in[105 * bpp + c] = 255;
            in[106 * bpp + c] = 22;
        }
        const auto ref = run(Impl::table[0].pFunction, fmt, in, 121, 242);
        ASSERT_EQ(ref[211 * bpp], 241);
        size_t ran = 0;
        each_row<Impl>([&](pixel_fn f, std::string_view name) {
            // The reference gives 241 at the tie, so it would fail the check for 240.
            if (f == Impl::table[0].pFunction)
                return;
            ++ran;
            const auto got = run(f, fmt, in, 121, 242, 3);
            for (uint32_t c = 0; c < bpp; ++c)
                EXPECT_EQ(got[211 * bpp + c], 240) << name;
            for (size_t j = 0; j < 242; ++j)
                if (!ties[j]) {
                    for (uint32_t c = 0; c < bpp; ++c)
                        ASSERT_EQ(ref[j * bpp + c], got[j * bpp + c]) << name << " pixel " << j;
                }
        });
        // Without a vector row the loop above would have checked nothing; this turns that into a
        // failure.
        EXPECT_GT(ran, 0u);
    };
    // The impl object is passed for its type alone; check reads nothing but the static table and
    // names.
    check(qv_resize_bgra_image_width_out_8u_namespace::impl{}, QV_FORMAT_BGRA, 4);
    check(qv_resize_bgr_image_width_out_8u_namespace::impl{}, QV_FORMAT_BGR, 3);
    check(qv_scale_uv_plane_up_horz_8u_namespace::impl{}, QV_FORMAT_NV12, 2);
}

// Increments, records or one re-laid table failing to allocate: the same
// bytes, by the recurrence; the enlargers' taps likewise.
TEST(ScalePixelRows, FailedTablesGiveTheSameBytes)
{
    std::mt19937_64 rng(23);
    auto check = [&](auto impl, eColorFormat fmt, uint32_t S, uint32_t D, int allocations) {
        using Impl = decltype(impl);
        const uint32_t bpp = fmt == QV_FORMAT_NV12 ? 2 : 4;
        std::vector<uint8_t> in(size_t{S} * bpp);
        for (auto& v : in)
            v = static_cast<uint8_t>(rng());
        // Taken before any allocation is made to fail, so it is the result with everything in
        // place.
        const auto ref = run(Impl::table[0].pFunction, fmt, in, S, D, 5);
        each_row<Impl>([&](pixel_fn f, std::string_view name) {
            // Fails the first allocation, then the second, and so on. A row that makes fewer than
            // n simply runs undisturbed and must still match.
            for (int n = 1; n <= allocations; ++n) {
                qv_resize_tests::fail_nth_nothrow_array(n);
                const auto got = run(f, fmt, in, S, D, 5);
                // Disarmed before the comparison, because a failing ASSERT leaves the lambda at
                // once and would carry the setting into later tests.
                qv_resize_tests::fail_nth_nothrow_array(0);
                ASSERT_EQ(got, ref) << name << " allocation " << n << " failed";
            }
        });
    };
    // The row allocates its increments, its records, then (avx2) one re-laid
    // table per row start: failing each in turn.
    check(qv_scale_bgra_image_down_horz_1till3to1_8u_namespace::impl{}, QV_FORMAT_BGRA, 1920, 1280, 6);
    // Just above 2:1, so the spans do not line up with whole source pixels.
    check(qv_scale_bgra_image_down_horz_1till3to1_8u_namespace::impl{}, QV_FORMAT_BGRA, 641, 320, 6);
    // Sizes are in chroma pairs: this is the chroma of 1920 to 1280.
    check(qv_scale_uv_plane_down_horz_1till3to1_8u_namespace::impl{}, QV_FORMAT_NV12, 960, 640, 5);

    // The enlargers' rows keep their taps (left, right, weight) per call;
    // without them they give their own bytes (ties to even included).
    auto enlarger = [&](auto impl, eColorFormat fmt, uint32_t bpp) {
        using Impl = decltype(impl);
        std::vector<uint8_t> in(121 * size_t{bpp});
        for (auto& v : in)
            v = static_cast<uint8_t>(rng());
        each_row<Impl>([&](pixel_fn f, std::string_view name) {
            // Compared with the row's own undisturbed result instead of the reference, since 121
            // to 242 contains ties on which the two may differ.
            const auto own = run(f, fmt, in, 121, 242, 3);
            for (int n = 1; n <= 3; ++n) {
                qv_resize_tests::fail_nth_nothrow_array(n);
                const auto got = run(f, fmt, in, 121, 242, 3);
                qv_resize_tests::fail_nth_nothrow_array(0);
                ASSERT_EQ(got, own) << name << " allocation " << n << " failed";
            }
        });
    };
    enlarger(qv_resize_bgra_image_width_out_8u_namespace::impl{}, QV_FORMAT_BGRA, 4);
    enlarger(qv_resize_bgr_image_width_out_8u_namespace::impl{}, QV_FORMAT_BGR, 3);
    enlarger(qv_scale_uv_plane_up_horz_8u_namespace::impl{}, QV_FORMAT_NV12, 2);
}

// ---- peers -------------------------------------------------------------

// libyuv's bilinear plane enlargement is end-aligned too: run on each BGRA
// channel alone, on smooth content, it agrees within one level. (Its ARGB
// scaler is not a peer here: at 640 -> 1920 it already moves the first
// pixel by two levels, so it does not keep the ends.)
TEST(ScalePixelPeers, BgraEnlargementAgreesWithLibyuvBilinear)
{
    for (auto [S, D] : {std::pair{640u, 1920u}, {720u, 1280u}, {121u, 242u}, {1280u, 1920u}}) {
        const uint32_t H = 4;
        Img s(QV_FORMAT_BGRA, S, H), d(QV_FORMAT_BGRA, D, H);
        // The values stay between 68 and 215, so nothing wraps in the byte. The phase c makes the
        // channels differ, and 9 * y does the same for the rows.
        for (uint32_t y = 0; y < H; ++y)
            for (uint32_t x = 0; x < S; ++x)
                for (uint32_t c = 0; c < 4; ++c)
                    s.row(y)[4 * x + c] = static_cast<uint8_t>(128 + 60 * std::sin(x * 0.05 + c) + 9 * y);
        ASSERT_EQ(qvResizeImageWidth(&d.image, &s.image), QV_STATUS_OK);
        for (uint32_t c = 0; c < 4; ++c) {
            Img cs = channel(s, 0, 4, c, S, H);
            std::vector<uint8_t> peer(size_t{D} * H);
            // Source and target heights are equal, so the width is all that changes.
            libyuv::ScalePlane(cs.px.data(), static_cast<int>(S), static_cast<int>(S), static_cast<int>(H),
                               peer.data(), static_cast<int>(D), static_cast<int>(D), static_cast<int>(H),
                               libyuv::kFilterBilinear);
            for (uint32_t y = 0; y < H; ++y)
                for (uint32_t x = 0; x < D; ++x)
                    ASSERT_LE(std::abs(peer[size_t{y} * D + x] - d.row(y)[4 * x + c]), 1)
                        << S << " -> " << D << " channel " << c << " pixel " << x;
        }
    }
}

// libswscale's exact area filter on NV12, width only: 2:1, 3:1 and 3:2 give
// equal bytes, luma and chroma.
TEST(ScalePixelPeers, Nv12WidthEqualsSwscaleArea)
{
    std::mt19937_64 rng(29);
    for (auto [S, D] : {std::pair{640u, 320u}, {1920u, 640u}, {1920u, 1280u}, {96u, 64u}}) {
        // Eight lines give four chroma rows. The dimensions stay even in both images, as NV12
        // requires.
        const uint32_t H = 8;
        Img s(QV_FORMAT_NV12, S, H), d(QV_FORMAT_NV12, D, H);
        fill_random(s, rng);
        ASSERT_EQ(qvResizeImageWidth(&d.image, &s.image), QV_STATUS_OK);
        SwsContext* c = sws_getContext(static_cast<int>(S), static_cast<int>(H), AV_PIX_FMT_NV12, static_cast<int>(D),
                                       static_cast<int>(H), AV_PIX_FMT_NV12, SWS_AREA | SWS_ACCURATE_RND, nullptr,
                                       nullptr, nullptr);
        // A failed context ends the test here, before sws_scale would use it.
        ASSERT_NE(c, nullptr);
        Img peer(QV_FORMAT_NV12, D, H);
        // NV12 has two planes, so the remaining entries are left null. Both strides are the full
        // width in bytes, as half as many chroma pairs take two bytes each.
        const uint8_t* sp[4] = {s.row(0, 0), s.row(0, 1)};
        const int ss[4] = {static_cast<int>(S), static_cast<int>(S)};
        uint8_t* dp[4] = {peer.row(0, 0), peer.row(0, 1)};
        const int ds[4] = {static_cast<int>(D), static_cast<int>(D)};
        sws_scale(c, sp, ss, 0, static_cast<int>(H), dp, ds);
        // Released before the comparison, since a failing ASSERT returns from the test and would
        // leak the context.
        sws_freeContext(c);
        // Chroma follows luma in one buffer without gaps, so a single index covers both planes,
        // and from D * H on it is in the chroma.
        for (size_t i = 0; i < peer.px.size(); ++i)
            ASSERT_EQ(d.px[i], peer.px[i]) << S << " -> " << D << " byte " << i
                                           << (i >= size_t{D} * H ? " (chroma)" : " (luma)");
    }
}

} // namespace
