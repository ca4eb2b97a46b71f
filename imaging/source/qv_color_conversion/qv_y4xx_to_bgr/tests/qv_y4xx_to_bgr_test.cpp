// The 4:4:4, grey and 4:1:1 to BGR references: the worked cases, exact
// equalities with the 4:2:2 references where interpolated chroma is whole,
// every (Y, U, V) through Y444 against the standard equations, and Y444
// and Y400 against libswscale and libyuv.
#include "qv_color_conversion/qv_y4xx_to_bgr/qv_y4xx_to_bgr_rows.h"
#include "qv_color_conversion/tests/qv_yuv_rgb_test_support.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}
#include <libyuv.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

using namespace yuv_rgb_test;

namespace {

// Each test builds images in memory, fills them by plane rows or through PixelAccess, calls a
// reference kernel directly and compares its output with fixed numbers, another reference kernel,
// a double-precision model or a library. The kernels take the colour space from the source image,
// so most destinations are made without one. They also write the picture bottom-up: source row y
// lands in destination memory row h - 1 - y, which the model and library comparisons undo by hand.
// Random sources are seeded from the shared test seed plus a different constant per test, so a
// failure can be replayed with the same seed.
const eColorSpace kAllSpaces[] = {DEFAULT,  ITUR_BT601_5, ITUR_BT709_5, ITUR_BT2020, ITUR_BT601_5_FULL_RANGE,
                                  GRAYSCALE, UNKNOWN};
// The interpolation test cycles through these, while later tests pick entries 1, 2 and 3 by index,
// so reordering them changes what those tests cover.
const PlaneLayout kLayouts[] = {{0, false, 0}, {5, false, 3}, {0, true, 1}, {16, true, qvts::kEndAtGuard}};

using Triple = std::array<int, 3>;
Triple grey(int v)
{
    return {v, v, v};
}

// Y400 (grey from luma alone): limited range (L - 579) >> 5, full range Y,
// the grey matrix (L - 636) >> 5.
TEST(Y4xxToBgr, Y400Levels)
{
    struct Case {
        eColorSpace space;
        int y, out;
    };
    // Y 250 would scale to about 272 in limited range, so that case holds the clamp at 255. The
    // grey matrix subtracts 57 more before the shift by 5, nearly two levels, which is why Y 235
    // gives 253 there and not 255.
    const Case cases[] = {
        {ITUR_BT601_5, 16, 0},   {ITUR_BT601_5, 17, 1},   {ITUR_BT601_5, 128, 130}, {ITUR_BT601_5, 235, 255},
        {ITUR_BT601_5, 250, 255}, {ITUR_BT709_5, 16, 0},  {ITUR_BT709_5, 17, 1},    {ITUR_BT709_5, 128, 130},
        {ITUR_BT709_5, 235, 255}, {GRAYSCALE, 235, 253},  {GRAYSCALE, 18, 1},
    };
    for (const Case& c : cases) {
        auto src = make_image(QV_FORMAT_Y400, 3, 2, c.space);
        src->fill(uint8_t(c.y));
        auto dst = make_image(QV_FORMAT_BGR, 3, 2);
        qv_convert_y400_to_bgr_8u_reference(dst->image(), src->image());
        // The image is uniform, so one corner pixel is enough; the width of 3 puts it past an even
        // pixel count.
        EXPECT_EQ(bgr_at(*dst, 2, 1), grey(c.out)) << "space " << c.space << " Y " << c.y;
    }
    // Full range reproduces the luma, every value.
    auto src = make_image(QV_FORMAT_Y400, 256, 1, ITUR_BT601_5_FULL_RANGE);
    // Luma equals the column, so one row of 256 pixels covers every byte value.
    for (uint32_t x = 0; x < 256; ++x)
        src->plane(0).row(0)[x] = uint8_t(x);
    auto dst = make_image(QV_FORMAT_BGR, 256, 1);
    qv_convert_y400_to_bgr_8u_reference(dst->image(), src->image());
    for (int x = 0; x < 256; ++x)
        ASSERT_EQ(bgr_at(*dst, uint32_t(x), 0), grey(x));
}

// Y41P, BT.601, Y = V = 128, U0 100, U4 104, next block's U0 108: blue
// steps by 2 across the block, and holds at site 4 in the row's last block.
TEST(Y4xxToBgr, Y41PRamps)
{
    for (kernel_t k : {qv_convert_y41p_to_bgr_8u_reference, qv_convert_y41p_to_bgrx_8u_reference}) {
        const bool four = k == qv_convert_y41p_to_bgrx_8u_reference;
        auto src = make_image(QV_FORMAT_Y41P, 16, 1, ITUR_BT601_5);
        const PixelAccess a(*src->image());
        // Four pixels share one chroma sample in this format; writing the same V for each x leaves
        // it at 128 whichever write comes last.
        for (uint32_t x = 0; x < 16; ++x)
            a.set(Sample::Y, x, 0, 128), a.set(Sample::V, x, 0, 128);
        for (uint32_t b = 0; b < 2; ++b)
            a.set(Sample::U, 8 * b, 0, 100), a.set(Sample::U, 8 * b + 4, 0, 104);
        // Must come after the loop, which put 100 here. Pixels 4 to 7 of the first block now ramp
        // from 104 towards 108.
        a.set(Sample::U, 8, 0, 108);
        // The same block alone is the row's last: pixels 4 to 7 hold site 4.
        auto last = make_image(QV_FORMAT_Y41P, 8, 1, ITUR_BT601_5);
        const PixelAccess b(*last->image());
        for (uint32_t x = 0; x < 8; ++x)
            b.set(Sample::Y, x, 0, 128), b.set(Sample::V, x, 0, 128);
        b.set(Sample::U, 0, 0, 100), b.set(Sample::U, 4, 0, 104);
        auto dst = make_image(four ? QV_FORMAT_BGRA : QV_FORMAT_BGR, 16, 1);
        auto dstLast = make_image(four ? QV_FORMAT_BGRA : QV_FORMAT_BGR, 8, 1);
        k(dst->image(), src->image());
        k(dstLast->image(), last->image());
        // U runs 100, 101 up to 107 over the eight pixels, and one step of U adds about 2.02 to
        // blue in limited-range BT.601, so blue climbs from 74 to 88.
        const int ramp[8] = {74, 76, 78, 80, 82, 84, 86, 88};
        // With no block to the right, pixels 4 to 7 all use U = 104, which is blue 82.
        const int held[8] = {74, 76, 78, 80, 82, 82, 82, 82};
        for (uint32_t x = 0; x < 8; ++x) {
            EXPECT_EQ(bgr_at(*dst, x, 0)[0], ramp[x]) << "pixel " << x;
            EXPECT_EQ(bgr_at(*dstLast, x, 0)[0], held[x]) << "last block pixel " << x;
            if (four) {
                EXPECT_EQ(rgb(*dst, x, 0)[3], 255);
            }
        }
    }
}

// Y444 with the chroma the 4:2:2 rule interpolates equals the 4:2:2
// reference wherever that chroma is whole (neighbouring pair sums even);
// Y41P likewise where its quarter steps are whole (sites congruent mod 4).
// Y400 equals Y444 with neutral chroma. Sources on odd offsets, padded and
// bottom-up.
TEST(Y4xxToBgr, EqualsInterpolated422And411)
{
    std::mt19937_64 rng(qvts::test_seed() + 60);
    size_t n = 0;
    for (eColorSpace space : kAllSpaces)
        for (uint32_t w : {8u, 16u, 40u})
            for (uint32_t h : {1u, 3u}) {
                // The counter moves on once per size, so the layouts rotate over the 42
                // combinations of space, width and height; each combination runs with one layout.
                const PlaneLayout layout = kLayouts[n++ % std::size(kLayouts)];
                // 4:2:2 with even neighbouring sums: every sample of a row the same parity.
                auto uyvy = make_image(QV_FORMAT_UYVY, w, h, space);
                auto y41p = make_image(QV_FORMAT_Y41P, w, h, space);
                auto y444 = make_image(QV_FORMAT_Y444, w, h, space, layout);
                auto y444q = make_image(QV_FORMAT_Y444, w, h, space, layout);
                auto y400 = make_image(QV_FORMAT_Y400, w, h, space, layout);
                auto y444n = make_image(QV_FORMAT_Y444, w, h, space);
                const PixelAccess pu(*uyvy->image()), pq(*y41p->image()), p4(*y444->image()), p4q(*y444q->image()),
                    p0(*y400->image()), p4n(*y444n->image());
                for (uint32_t y = 0; y < h; ++y) {
                    // Drawn once per row and shared by the row's samples, so neighbours differ by
                    // a multiple of 2 (4:2:2) or 4 (4:1:1) and interpolation leaves no fraction to
                    // round. With residue 3, sites 83 and 95 give 83, 86, 89, 92. The largest
                    // values, 127 * 2 + 1 and 63 * 4 + 3, still fit a byte.
                    const uint32_t parity = uint32_t(rng() & 1), residueU = uint32_t(rng() & 3),
                                   residueV = uint32_t(rng() & 3);
                    for (uint32_t x = 0; x < w; ++x) {
                        const uint32_t luma = uint32_t(rng() & 255);
                        // All six sources get the same luma, so a difference between two outputs
                        // can only come from chroma handling.
                        for (const PixelAccess* p : {&pu, &pq, &p4, &p4q, &p0, &p4n})
                            p->set(Sample::Y, x, y, luma);
                        p4n.set(Sample::U, x, y, 128), p4n.set(Sample::V, x, y, 128);
                        if (x % 2 == 0) {
                            pu.set(Sample::U, x, y, uint32_t(rng() % 128) * 2 + parity);
                            pu.set(Sample::V, x, y, uint32_t(rng() % 128) * 2 + parity);
                        }
                        if (x % 4 == 0) {
                            pq.set(Sample::U, x, y, uint32_t(rng() % 64) * 4 + residueU);
                            pq.set(Sample::V, x, y, uint32_t(rng() % 64) * 4 + residueV);
                        }
                    }
                    // A second pass over the row, because interpolation reads the chroma site to
                    // the right, which the first pass has to have written already.
                    for (uint32_t x = 0; x < w; ++x) {
                        const uint32_t k = x / 2, pairs = w / 2;
                        // Even pixels take their own pair's sample and odd ones the mean with the
                        // next pair. The last odd pixel has no next pair and keeps its own: at
                        // width 8, pixel 5 averages pairs 2 and 3, pixel 7 uses pair 3 alone.
                        auto half = [&](Sample s) {
                            const uint32_t c = pu.get(s, 2 * k, y);
                            return x % 2 && k + 1 < pairs ? (c + pu.get(s, 2 * k + 2, y)) / 2 : c;
                        };
                        p4.set(Sample::U, x, y, half(Sample::U));
                        p4.set(Sample::V, x, y, half(Sample::V));
                        // Y41P: quarters between site 4 (x & ~3) and the next site.
                        const uint32_t site = x & ~3u, next = site + 4, i = x & 3;
                        auto quarter = [&](Sample s) {
                            const uint32_t c0 = pq.get(s, site, y);
                            // The widths are multiples of 8, so the site without a right neighbour
                            // is a block's site 4, and pixels w - 4 to w - 1 take it unchanged.
                            // Setting c1 to c0 also keeps the read inside the row.
                            const bool lastHalf = next >= w;
                            const uint32_t c1 = lastHalf ? c0 : pq.get(s, next, y);
                            return lastHalf && site % 8 == 4 ? c0 : ((4 - i) * c0 + i * c1) / 4;
                        };
                        p4q.set(Sample::U, x, y, quarter(Sample::U));
                        p4q.set(Sample::V, x, y, quarter(Sample::V));
                    }
                }
                // One equality to check: a kernel with its source, and a peer with a source built
                // to give the same pixels. The images are held by reference, so they must outlive
                // the table.
                struct Pair {
                    kernel_t ours;
                    GuardedImage& src;
                    // A std::function and not a plain kernel pointer, because the UYVY to BGRA
                    // peer takes an extra alpha argument and is wrapped in a lambda that passes
                    // 255.
                    std::function<void(const IMAGE*, const IMAGE*)> peer;
                    GuardedImage& peerSrc;
                    bool four;
                    const char* what;
                };
                // Y444 is first held against UYVY and then serves as the peer for Y41P and Y400,
                // so when several pairs fail, the first is the one to look at.
                const Pair pairs[] = {
                    {qv_convert_y444_to_bgr_8u_reference, *y444, qv_convert_uyvy_to_bgr_8u_reference, *uyvy, false,
                     "y444 = uyvy"},
                    {qv_convert_y444_to_bgrx_8u_reference, *y444,
                     [](const IMAGE* d, const IMAGE* s) { qv_convert_uyvy_to_bgra_8u_reference(d, s, 255); }, *uyvy,
                     true, "y444 = uyvy (4 bytes)"},
                    {qv_convert_y41p_to_bgr_8u_reference, *y41p, qv_convert_y444_to_bgr_8u_reference, *y444q, false,
                     "y41p = y444"},
                    {qv_convert_y41p_to_bgrx_8u_reference, *y41p, qv_convert_y444_to_bgrx_8u_reference, *y444q, true,
                     "y41p = y444 (4 bytes)"},
                    {qv_convert_y400_to_bgr_8u_reference, *y400, qv_convert_y444_to_bgr_8u_reference, *y444n, false,
                     "y400 = neutral y444"},
                };
                for (const Pair& p : pairs) {
                    // Only the kernel under test writes to the varied layout; the peer's output
                    // uses the default one.
                    auto a = make_image(p.four ? QV_FORMAT_BGRA : QV_FORMAT_BGR, w, h, DEFAULT, layout);
                    auto b = make_image(p.four ? QV_FORMAT_BGRA : QV_FORMAT_BGR, w, h);
                    // Random contents before the call mean that a pixel the kernel leaves
                    // unwritten will match the peer only by chance.
                    a->fill_random(rng);
                    p.ours(a->image(), p.src.image());
                    p.peer(b->image(), p.peerSrc.image());
                    EXPECT_EQ(a->damage(), "") << p.what;
                    const size_t bytes = p.four ? 4 : 3;
                    // Both outputs come from kernels with the same row order, so rows compare
                    // directly without a flip. Only the pixel bytes are compared, not the padding
                    // after them.
                    for (uint32_t y = 0; y < h; ++y)
                        ASSERT_TRUE(std::equal(a->plane(0).row(y), a->plane(0).row(y) + bytes * w, b->plane(0).row(y)))
                            << p.what << " w" << w << " h" << h << " row " << y << " space " << space;
                }
            }
}

// Every (Y, U, V) through Y444 against the standard equations in double
// precision: within 1, and exact for at least 96 % of the samples.
TEST(Y4xxToBgr, EveryTripleAgainstTheModel)
{
    // The red and blue luma weights define the whole matrix; the green weight is what remains of
    // 1, 0.587 for BT.601.
    struct Matrix {
        eColorSpace space;
        double kr, kb;
        bool full;
    };
    const Matrix matrices[] = {{ITUR_BT601_5, 0.299, 0.114, false},
                               {ITUR_BT709_5, 0.2126, 0.0722, false},
                               {ITUR_BT601_5_FULL_RANGE, 0.299, 0.114, true}};
    // One image of 256 x 256 per U: row V, column Y.
    auto src = make_image(QV_FORMAT_Y444, 256, 256);
    auto dst = make_image(QV_FORMAT_BGR, 256, 256);
    // Y and V are written once here and stay fixed; only the U plane is refilled, once per value,
    // giving 256 calls of 65536 pixels for each matrix.
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x)
            src->plane(0).row(y)[x] = uint8_t(x), src->plane(2).row(y)[x] = uint8_t(y);
    for (const Matrix& m : matrices) {
        // A copy of the descriptor that points at the same pixels: the colour space changes
        // without a new image, and the U values filled in below are seen through it.
        IMAGE s = *src->image();
        s.format.colorSpace = m.space;
        const double kg = 1 - m.kr - m.kb;
        int worst = 0;
        uint64_t exact = 0, total = 0;
        for (int u = 0; u < 256; ++u) {
            for (uint32_t y = 0; y < 256; ++y)
                std::fill(src->plane(1).row(y), src->plane(1).row(y) + 256, uint8_t(u));
            qv_convert_y444_to_bgr_8u_reference(dst->image(), &s);
            // Limited-range chroma spans 224 codes and is stretched to 255, a factor of about
            // 1.138; full range is used as it is.
            const double cs = m.full ? 1.0 : 255.0 / 224.0, cb = (u - 128) * cs;
            for (int v = 0; v < 256; ++v) {
                const double cr = (v - 128) * cs;
                // V was laid out by source row, so its results sit in the mirrored destination
                // row.
                const uint8_t* out = dst->plane(0).row(255 - uint32_t(v));
                for (int y = 0; y < 256; ++y) {
                    const double luma = m.full ? y : (y - 16) * 255.0 / 219.0;
                    // In B, G, R order to match the output bytes. For BT.601 the factors are 1.772
                    // for blue, 0.344 and 0.714 for green, and 1.402 for red, before the chroma
                    // stretch.
                    const double model[3] = {luma + 2 * (1 - m.kb) * cb,
                                             luma - (2 * m.kb * (1 - m.kb) / kg) * cb -
                                                 (2 * m.kr * (1 - m.kr) / kg) * cr,
                                             luma + 2 * (1 - m.kr) * cr};
                    for (int c = 0; c < 3; ++c) {
                        // Rounds half up and then clamps to a byte, since many triples lie outside
                        // the RGB cube and the kernel saturates them.
                        const int d = std::abs(out[3 * y + c] - int(std::clamp(std::floor(model[c] + 0.5), 0.0, 255.0)));
                        worst = std::max(worst, d);
                        exact += d == 0;
                        ++total;
                    }
                }
            }
        }
        EXPECT_LE(worst, 1) << "space " << m.space;
        EXPECT_GE(double(exact) / double(total), 0.96) << "space " << m.space;
        std::printf("Y444->BGR space %d: max %d, exact %.2f %%\n", m.space, worst, 100.0 * double(exact) / double(total));
    }
}

// Y444 against libswscale's accurate yuv444p to bgr24 on legal input (Y 16
// to 235, chroma 16 to 240; full range all values): within 1. Peers write
// top-down.
TEST(Y4xxToBgr, Y444AgainstSwscale)
{
    struct Space {
        eColorSpace ours;
        int sws, range;
    };
    const Space spaces[] = {{ITUR_BT601_5, SWS_CS_ITU601, 0},
                            {ITUR_BT709_5, SWS_CS_ITU709, 0},
                            {ITUR_BT601_5_FULL_RANGE, SWS_CS_ITU601, 1}};
    std::mt19937_64 rng(qvts::test_seed() + 61);
    const int w = 128, h = 64;
    for (const Space& sp : spaces) {
        auto src = make_image(QV_FORMAT_Y444, w, h, sp.ours);
        // Tightly packed top-down copies for the library; each random byte goes both here and into
        // our source, so both sides convert the same picture.
        std::vector<uint8_t> planes[3];
        for (int p = 0; p < 3; ++p) {
            planes[p].resize(size_t(w) * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int lo = sp.range ? 0 : 16, hi = sp.range ? 255 : (p == 0 ? 235 : 240);
                    // The + 1 makes the upper bound inclusive: limited luma draws 0 to 219 and
                    // adds 16, reaching 235.
                    const uint8_t v = uint8_t(lo + int(rng() % uint64_t(hi - lo + 1)));
                    planes[p][size_t(y) * w + x] = v;
                    src->plane(size_t(p)).row(uint32_t(y))[x] = v;
                }
        }
        auto dst = make_image(QV_FORMAT_BGR, w, h);
        qv_convert_y444_to_bgr_8u_reference(dst->image(), src->image());

        // Source and destination sizes are equal, so no resampling blurs the comparison.
        SwsContext* ctx = sws_getContext(w, h, AV_PIX_FMT_YUV444P, w, h, AV_PIX_FMT_BGR24,
                                         SWS_POINT | SWS_ACCURATE_RND | SWS_BITEXACT | SWS_FULL_CHR_H_INT, nullptr,
                                         nullptr, nullptr);
        ASSERT_NE(ctx, nullptr);
        const int* coefficients = sws_getCoefficients(sp.sws);
        // Takes the source range from the case and asks for full-range RGB, with brightness 0 and
        // contrast and saturation at 1.0 in 16.16 fixed point. A negative result means the setting
        // was not accepted, and the comparison would then use the wrong matrix.
        ASSERT_GE(sws_setColorspaceDetails(ctx, coefficients, sp.range, coefficients, 1, 0, 1 << 16, 1 << 16), 0);
        std::vector<uint8_t> peer(size_t(3) * w * h);
        const uint8_t* in[4] = {planes[0].data(), planes[1].data(), planes[2].data(), nullptr};
        const int inStride[4] = {w, w, w, 0};
        uint8_t* out[4] = {peer.data(), nullptr, nullptr, nullptr};
        const int outStride[4] = {3 * w, 0, 0, 0};
        sws_scale(ctx, in, inStride, 0, h, out, outStride);
        sws_freeContext(ctx);
        int worst = 0;
        // The peer's row y is compared with our row h - 1 - y, over all three bytes of each pixel.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 3 * w; ++x)
                worst = std::max(worst, std::abs(dst->plane(0).row(uint32_t(h - 1 - y))[x] - peer[size_t(y) * 3 * w + x]));
        EXPECT_LE(worst, 1) << "space " << sp.ours;
    }
}

// Y400 in full range against libyuv's J400ToARGB: the same bytes.
TEST(Y4xxToBgr, Y400FullRangeAgainstLibyuv)
{
    std::mt19937_64 rng(qvts::test_seed() + 62);
    const int w = 97, h = 5;
    auto src = make_image(QV_FORMAT_Y400, w, h, ITUR_BT601_5_FULL_RANGE, kLayouts[1]);
    src->fill_random(rng);
    auto dst = make_image(QV_FORMAT_BGR, w, h);
    qv_convert_y400_to_bgr_8u_reference(dst->image(), src->image());
    for (int y = 0; y < h; ++y) {
        std::vector<uint8_t> argb(size_t(4) * w);
        // Converted one row at a time, so the source's own stride never has to be handed to the
        // library. libyuv's ARGB is stored as B, G, R, A in memory, so its first three bytes line
        // up with ours.
        ASSERT_EQ(libyuv::J400ToARGB(src->plane(0).row(uint32_t(y)), w, argb.data(), 4 * w, w, 1), 0);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(rgb(*dst, uint32_t(x), uint32_t(h - 1 - y))[c], argb[size_t(4) * x + c]) << "x " << x;
    }
}

// Y444 and Y400 take any width, odd ones included; a zero width or height
// writes nothing.
TEST(Y4xxToBgr, AnyWidthAndEmptyImages)
{
    std::mt19937_64 rng(qvts::test_seed() + 63);
    for (uint32_t w : {1u, 3u, 7u}) {
        auto src = make_image(QV_FORMAT_Y444, w, 2, ITUR_BT709_5, kLayouts[2]);
        src->fill_random(rng);
        auto dst = make_image(QV_FORMAT_BGRA, w, 2, DEFAULT, kLayouts[3]);
        qv_convert_y444_to_bgrx_8u_reference(dst->image(), src->image());
        EXPECT_EQ(dst->damage(), "");
        for (uint32_t x = 0; x < w; ++x)
            EXPECT_EQ(rgb(*dst, x, 0)[3], 255);
    }
    // The three arrays are read with one index: a kernel, its source format and whether it writes
    // 4 bytes per pixel must stay at the same position.
    const kernel_t all[] = {qv_convert_y444_to_bgr_8u_reference, qv_convert_y444_to_bgrx_8u_reference,
                            qv_convert_y400_to_bgr_8u_reference, qv_convert_y41p_to_bgr_8u_reference,
                            qv_convert_y41p_to_bgrx_8u_reference};
    const eColorFormat sources[] = {QV_FORMAT_Y444, QV_FORMAT_Y444, QV_FORMAT_Y400, QV_FORMAT_Y41P, QV_FORMAT_Y41P};
    const bool four[] = {false, true, false, false, true};
    for (size_t i = 0; i < std::size(all); ++i)
        for (auto [w, h] : {std::pair{0u, 2u}, std::pair{8u, 0u}}) {
            auto src = make_image(sources[i], 8, 2);
            auto dst = make_image(four[i] ? QV_FORMAT_BGRA : QV_FORMAT_BGR, 8, 2);
            dst->fill(0x33);
            // Only this copy of the destination descriptor is shrunk to 0 x 2 or 8 x 0; it still
            // points at the 8 x 2 pixels filled with 0x33, and the source keeps its full size. A
            // kernel that wrote any pixel colour would show up in the check through the original
            // image.
            IMAGE d = *dst->image();
            d.format.dimension = {w, h};
            all[i](&d, src->image());
            for (uint32_t y = 0; y < 2; ++y)
                for (uint32_t x = 0; x < 8; ++x)
                    ASSERT_EQ(bgr_at(*dst, x, y), grey(0x33)) << i;
        }
}

} // namespace
