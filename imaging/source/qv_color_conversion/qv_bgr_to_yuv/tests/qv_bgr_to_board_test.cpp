// The RGB to board-block, mixing-buffer and QV10 references: the worked
// QV10 groups, exact equalities with the 8-bit packed references through
// the packed-to-block repacking, alpha carried to blocks and to plane 3,
// QV10 samples against the 8-bit samples over every pixel, and QV10
// against the standard equations at 10 bits.
#include "qv_color_conversion/qv_board_block/qv_board_block_rows.h"
#include "qv_color_conversion/tests/qv_yuv_rgb_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace yuv_rgb_test;

namespace {

// DEFAULT, GRAYSCALE and UNKNOWN stand beside the named matrices so that the equalities between
// kernels are also checked for those codes. The comparison with the standard equations keeps its
// own shorter list, because it needs known weights.
const eColorSpace kAllSpaces[] = {DEFAULT,  ITUR_BT601_5, ITUR_BT709_5, ITUR_BT2020, ITUR_BT601_5_FULL_RANGE,
                                  GRAYSCALE, UNKNOWN};
// The tests step through these with a running counter instead of nesting another loop, so each
// combination of size and colour space meets one layout, not all four.
const PlaneLayout kLayouts[] = {{0, false, 0}, {5, false, 3}, {0, true, 1}, {16, true, qvts::kEndAtGuard}};

// The final true asks GuardedImage for the alpha plane, which the mixing-buffer kernel writes as
// plane 3. Filling with 0 gives the bytes a known start; callers that want to catch unwritten
// bytes refill with random data.
std::unique_ptr<GuardedImage> with_alpha(eColorFormat f, uint32_t w, uint32_t h, eColorSpace space,
                                         const PlaneLayout& layout = {})
{
    const IMAGE_FORMAT format{f, {w, h}, 0, 0, space};
    auto image = std::make_unique<GuardedImage>(format, layout, true);
    image->fill(0);
    return image;
}

// Whether plane 3 exists is the caller's choice, since only the BGRA kernel writes it.
std::unique_ptr<GuardedImage> qv10_image(uint32_t w, uint32_t h, eColorSpace space, bool alpha,
                                         const PlaneLayout& layout = {})
{
    const IMAGE_FORMAT format{QV_FORMAT_QV10, {w, h}, 2, 2, space};
    auto image = std::make_unique<GuardedImage>(format, layout, alpha);
    image->fill(0);
    return image;
}

// The fields of a group, decoded byte by byte as the layout is written.
struct Fields {
    // Each field is a 10-bit sample from 0 to 1023, listed in the order it sits in the group,
    // lowest bits first.
    int u, y0, v, y1;
};
// Written out separately from the packer the kernels use, so a packing mistake cannot cancel
// itself out. For bytes 01 0A 11 A0 10: u = 1 + 2 * 256 = 513, y0 = 2 + 1 * 64 = 66, v = 1 + 32 *
// 16 = 513, y1 = 2 + 16 * 4 = 66.
Fields decode(const uint8_t* b)
{
    return {b[0] + (b[1] & 0x03) * 256, (b[1] >> 2) + (b[2] & 0x0F) * 64, (b[2] >> 4) + (b[3] & 0x3F) * 16,
            (b[3] >> 6) + b[4] * 4};
}

// One pair of equal BGR pixels into QV10, through both QV10 kernels.
std::vector<std::array<uint8_t, 5>> qv10_of(int b, int g, int r, eColorSpace space)
{
    // Entry 0 comes from the BGRX kernel and entry 1 from the BGRA kernel, so a caller that loops
    // over the result checks both.
    std::vector<std::array<uint8_t, 5>> out;
    auto src = make_image(QV_FORMAT_BGRA, 2, 1);
    // With both pixels equal, the pair's mean is the pixel itself, so the expected chroma can be
    // worked out from one colour.
    set_bgr(*src, 0, 0, b, g, r);
    set_bgr(*src, 1, 0, b, g, r);
    for (int alpha = 0; alpha < 2; ++alpha) {
        auto dst = qv10_image(2, 1, space, alpha);
        if (alpha)
            qv_convert_bgra_to_qv10_8u16u_reference(dst->image(), src->image());
        else
            qv_convert_bgrx_to_qv10_8u16u_reference(dst->image(), src->image());
        // One pair is one 5-byte group, and at height 1 the flip leaves row 0 in place.
        std::array<uint8_t, 5> g5{};
        std::copy(dst->plane(0).row(0), dst->plane(0).row(0) + 5, g5.begin());
        out.push_back(g5);
    }
    return out;
}

// Limited-range black is Y 66 and chroma 513: the 8-bit offsets at a
// shift of 3. White's 941 and blue's 961 clamp to the legal 940 and 960.
TEST(BgrToBoard, QV10WorkedGroups)
{
    struct Case {
        int b, g, r;
        eColorSpace space;
        Fields expected;
        std::array<int, 5> bytes; // -1: not stated
    };
    // White decodes as u = 1 + 2 * 256 = 513, y0 = 44 + 14 * 64 = 940, v = 1 + 32 * 16 = 513, y1 =
    // 0 + 235 * 4 = 940. Shifting a sample right by 2 gives the 8-bit value: 66 becomes 16, 940
    // becomes 235 and 1020 becomes 255.
    const Case cases[] = {
        {0, 0, 0, ITUR_BT601_5, {513, 66, 513, 66}, {0x01, 0x0A, 0x11, 0xA0, 0x10}},
        {255, 255, 255, ITUR_BT601_5, {513, 940, 513, 940}, {0x01, 0xB2, 0x1E, 0x20, 0xEB}},
        {255, 0, 0, ITUR_BT601_5, {960, 165, 441, 165}, {-1, -1, -1, -1, -1}},
        {0, 0, 0, ITUR_BT601_5_FULL_RANGE, {513, 2, 513, 2}, {-1, -1, -1, -1, -1}},
        {255, 255, 255, ITUR_BT601_5_FULL_RANGE, {514, 1020, 514, 1020}, {-1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases)
        for (const auto& g : qv10_of(c.b, c.g, c.r, c.space)) {
            const Fields f = decode(g.data());
            EXPECT_EQ(f.u, c.expected.u) << c.b << "," << c.g << "," << c.r << " space " << c.space;
            EXPECT_EQ(f.y0, c.expected.y0) << c.b << "," << c.g << "," << c.r;
            EXPECT_EQ(f.v, c.expected.v) << c.b << "," << c.g << "," << c.r;
            EXPECT_EQ(f.y1, c.expected.y1) << c.b << "," << c.g << "," << c.r;
            // The bytes are checked as well as the fields, which pins the layout itself and does
            // not rely on decode being right.
            for (int i = 0; i < 5; ++i)
                if (c.bytes[i] >= 0) {
                    EXPECT_EQ(g[i], c.bytes[i]) << "byte " << i;
                }
        }
    EXPECT_EQ(decode(qv10_of(0, 0, 255, ITUR_BT601_5_FULL_RANGE)[0].data()).v, 1020); // pure red, full range
}

// BGR and BGRX into Y16 equal BGR into UYVY repacked into blocks; Y16A is
// the same with 255 (from BGR) or each pixel's alpha (from BGRA).
TEST(BgrToBoard, BlocksEqualPackedRepacked)
{
    // Each test adds a different number to the shared seed, so their random streams differ while a
    // run can still be repeated from one seed.
    std::mt19937_64 rng(qvts::test_seed() + 70);
    size_t n = 0;
    for (eColorSpace space : kAllSpaces)
        for (uint32_t w : {16u, 48u})
            for (uint32_t h : {1u, 3u}) {
                const PlaneLayout layout = kLayouts[n++ % std::size(kLayouts)];
                // Widths 16 and 48 are one and three whole blocks, so no pixels are left over, and
                // three blocks also exercise the step from one block to the next.
                auto bgr = make_image(QV_FORMAT_BGR, w, h, DEFAULT, layout);
                auto bgra = make_image(QV_FORMAT_BGRA, w, h, DEFAULT, layout);
                bgra->fill_random(rng);
                for (uint32_t y = 0; y < h; ++y)
                    for (uint32_t x = 0; x < w; ++x) {
                        // The random colours are copied from the 4-byte image to the 3-byte one,
                        // so both sources hold the same picture and can share one expected result.
                        // Alpha stays only in the BGRA image.
                        const auto p = bgr_at(*bgra, x, y);
                        set_bgr(*bgr, x, y, p[0], p[1], p[2]);
                    }
                auto uyvy = make_image(QV_FORMAT_UYVY, w, h, space);
                // The expected blocks are built in two steps, first BGR to UYVY, which flips the
                // rows, then a repacking that does not. They therefore have the same orientation
                // as the direct kernels' output.
                qv_convert_bgr_to_uyvy_8u_reference(uyvy->image(), bgr->image());
                auto y16 = make_image(QV_FORMAT_Y16, w, h, space);
                qv_convert_uyvy_to_y16_8u_reference(y16->image(), uyvy->image());
                auto y16x = make_image(QV_FORMAT_Y16A, w, h, space);
                qv_convert_uyvy_to_y16x_8u_reference(y16x->image(), uyvy->image());

                // src and expected are references to images owned by this iteration, so a Run must
                // not outlive it.
                struct Run {
                    kernel_t k;
                    GuardedImage& src;
                    eColorFormat dst;
                    GuardedImage& expected;
                    bool sourceAlpha;
                    const char* what;
                };
                const Run runs[] = {
                    {qv_convert_bgr_to_y16_8u_reference, *bgr, QV_FORMAT_Y16, *y16, false, "bgr_to_y16"},
                    {qv_convert_bgrx_to_y16_8u_reference, *bgra, QV_FORMAT_Y16, *y16, false, "bgrx_to_y16"},
                    {qv_convert_bgr_to_y16x_8u_reference, *bgr, QV_FORMAT_Y16A, *y16x, false, "bgr_to_y16x"},
                    {qv_convert_bgra_to_y16a_8u_reference, *bgra, QV_FORMAT_Y16A, *y16x, true, "bgra_to_y16a"},
                };
                for (const Run& r : runs) {
                    auto out = make_image(r.dst, w, h, space, layout);
                    // Random contents beforehand make a byte the kernel fails to write very likely
                    // to show up as a mismatch.
                    out->fill_random(rng);
                    r.k(out->image(), r.src.image());
                    EXPECT_EQ(out->damage(), "") << r.what;
                    // Samples are fetched by pixel position, so the two images may have different
                    // strides and layouts.
                    const PixelAccess got(*out->image()), want(*r.expected.image());
                    for (uint32_t y = 0; y < h; ++y)
                        for (uint32_t x = 0; x < w; ++x) {
                            // Source row r lands in row H - 1 - r; the repacking keeps rows.
                            for (Sample s : {Sample::Y, Sample::U, Sample::V})
                                ASSERT_EQ(got.get(s, x, y), want.get(s, x, y)) << r.what << " x " << x << " y " << y;
                            if (r.dst == QV_FORMAT_Y16A) {
                                // Alpha is compared with the source and not with the repacked
                                // image, so the flip must be applied here: at height 3, source row
                                // 0 is looked up in row 2.
                                ASSERT_EQ(got.get(Sample::A, x, h - 1 - y),
                                          r.sourceAlpha ? uint32_t(rgb(*bgra, x, y)[3]) : 255u)
                                    << r.what << " alpha x " << x;
                            }
                        }
                }
            }
}

// The mixing buffer: plane 0 equals BGRX into the destination's order
// (UYVY, YVYU, any other code YUY2), plane 3 the source alpha flipped like
// plane 0. QV10 with alpha: plane 0 equals BGRX into QV10, plane 3 the same.
TEST(BgrToBoard, MixingBufferAndQV10Alpha)
{
    std::mt19937_64 rng(qvts::test_seed() + 71);
    struct Order {
        eColorFormat code;
        kernel_t packed;
    };
    // Y422 is the case for any other code: the mixing buffer must fall back to YUY2 order, so its
    // expected bytes come from the YUY2 kernel.
    const Order orders[] = {{QV_FORMAT_UYVY, qv_convert_bgrx_to_uyvy_8u_reference},
                            {QV_FORMAT_YVYU, qv_convert_bgrx_to_yvyu_8u_reference},
                            {QV_FORMAT_YUY2, qv_convert_bgrx_to_yuy2_8u_reference},
                            {QV_FORMAT_Y422, qv_convert_bgrx_to_yuy2_8u_reference}};
    size_t n = 0;
    for (const Order& o : orders)
        for (eColorSpace space : kAllSpaces)
            for (uint32_t w : {2u, 6u, 34u}) {
                const uint32_t h = 3;
                // Three widths against four layouts means the pairing shifts with each colour
                // space, so every width meets every layout within a single order.
                const PlaneLayout layout = kLayouts[n++ % std::size(kLayouts)];
                auto src = make_image(QV_FORMAT_BGRA, w, h, DEFAULT, layout);
                src->fill_random(rng);
                auto expected = make_image(QV_FORMAT_YUY2, w, h, space);
                // This copies only the header. The plane pointers still refer to the pixels of
                // expected, so the kernel writes there while the format code can be changed
                // freely.
                IMAGE e = *expected->image();
                e.format.colorFormat = o.code == QV_FORMAT_Y422 ? QV_FORMAT_YUY2 : o.code;
                o.packed(&e, src->image());
                auto out = with_alpha(QV_FORMAT_YUY2, w, h, space, layout);
                out->fill_random(rng);
                IMAGE d = *out->image();
                // The code must be set before the call, because the kernel takes its byte order
                // from it. The image itself is allocated as YUY2 whichever order is tested.
                d.format.colorFormat = o.code;
                qv_convert_bgra_to_xyzy_8u_reference(&d, src->image());
                EXPECT_EQ(out->damage(), "");
                for (uint32_t y = 0; y < h; ++y) {
                    // A row has w / 2 groups of 4 bytes, hence 2 * w. Both kernels flip, so plane
                    // 0 is compared row for row, while alpha is checked against the unflipped
                    // source.
                    ASSERT_TRUE(std::equal(out->plane(0).row(y), out->plane(0).row(y) + 2 * w,
                                           expected->plane(0).row(y)))
                        << "order " << o.code << " w" << w << " space " << space << " row " << y;
                    for (uint32_t x = 0; x < w; ++x)
                        ASSERT_EQ(out->plane(3).row(h - 1 - y)[x], rgb(*src, x, y)[3]) << "alpha x " << x;
                }
                // QV10 output does not depend on the packed order, so running it in the UYVY pass
                // alone covers every colour space and width once.
                if (o.code != QV_FORMAT_UYVY)
                    continue;
                auto plain = qv10_image(w, h, space, false);
                qv_convert_bgrx_to_qv10_8u16u_reference(plain->image(), src->image());
                auto alpha = qv10_image(w, h, space, true, layout);
                alpha->fill_random(rng);
                qv_convert_bgra_to_qv10_8u16u_reference(alpha->image(), src->image());
                EXPECT_EQ(alpha->damage(), "");
                for (uint32_t y = 0; y < h; ++y) {
                    // Each pair takes 5 bytes, so width 6 compares 15. The widths are even, which
                    // keeps the division exact.
                    ASSERT_TRUE(std::equal(alpha->plane(0).row(y), alpha->plane(0).row(y) + 5 * w / 2,
                                           plain->plane(0).row(y)))
                        << "qv10 row " << y;
                    for (uint32_t x = 0; x < w; ++x)
                        ASSERT_EQ(alpha->plane(3).row(h - 1 - y)[x], rgb(*src, x, y)[3]) << "qv10 alpha x " << x;
                }
            }
}

// Every QV10 sample shifted right by 2 is the 8-bit sample of BGR into
// UYVY: luma over every BGR value in each distinct luma row, chroma over
// the pair sums of the sweep and of random pairs, in every colour space.
TEST(BgrToBoard, QV10SamplesAreTheEightBitOnesScaled)
{
    // One image holds 4096 * 256 = 2^20 pixels, so 16 images cover all 2^24 BGR values.
    constexpr uint32_t kWidth = 4096, kRows = 256;
    auto src = make_image(QV_FORMAT_BGRA, kWidth, kRows);
    auto packed = make_image(QV_FORMAT_UYVY, kWidth, kRows);
    auto deep = qv10_image(kWidth, kRows, DEFAULT, false);
    std::mt19937_64 rng(qvts::test_seed() + 72);
    auto compare = [&](eColorSpace space, const char* what) {
        // Changing the colour space in header copies lets the same two large images be reused for
        // every pass.
        IMAGE p = *packed->image(), d = *deep->image();
        p.format.colorSpace = d.format.colorSpace = space;
        qv_convert_bgrx_to_uyvy_8u_reference(&p, src->image());
        qv_convert_bgrx_to_qv10_8u16u_reference(&d, src->image());
        for (uint32_t y = 0; y < kRows; ++y) {
            const uint8_t* e = packed->plane(0).row(y);
            const uint8_t* g = deep->plane(0).row(y);
            for (uint32_t k = 0; k < kWidth / 2; ++k, e += 4, g += 5) {
                const Fields f = decode(g);
                // The shift truncates and does not round: black's 66 gives 16 and neutral chroma's
                // 513 gives 128. UYVY keeps U, Y0, V, Y1 in bytes 0 to 3, the same order as the
                // group's fields.
                if ((f.u >> 2) != e[0] || (f.y0 >> 2) != e[1] || (f.v >> 2) != e[2] || (f.y1 >> 2) != e[3]) {
                    ADD_FAILURE() << what << " space " << space << " row " << y << " pair " << k;
                    // ADD_FAILURE lets the code carry on, so the early return is what stops one
                    // fault from producing millions of messages. The callers then leave the test
                    // too.
                    return false;
                }
            }
        }
        return true;
    };
    for (uint32_t chunk = 0; chunk < (1u << 24) / (kWidth * kRows); ++chunk) {
        for (uint32_t y = 0; y < kRows; ++y) {
            uint8_t* p = src->plane(0).row(y);
            for (uint32_t x = 0; x < kWidth; ++x, p += 4) {
                // The pixel's running number is its colour, with blue in the low byte. Pixels of a
                // pair therefore differ only by 1 in blue, which varies the chroma sums little;
                // the random images supply the other sums. The fourth byte is left alone because
                // neither kernel reads it.
                const uint32_t i = chunk * kWidth * kRows + y * kWidth + x;
                p[0] = uint8_t(i), p[1] = uint8_t(i >> 8), p[2] = uint8_t(i >> 16);
            }
        }
        // The grey row's luma weights and offset are BT.601's; its chroma
        // is constant: the random images below cover it.
        for (eColorSpace space : {ITUR_BT601_5, ITUR_BT709_5, ITUR_BT601_5_FULL_RANGE})
            if (!compare(space, "sweep"))
                return;
    }
    for (eColorSpace space : kAllSpaces) {
        src->fill_random(rng);
        if (!compare(space, "random"))
            return;
    }
}

// QV10 from pairs of equal pixels against the standard equations at 10 bits
// (limited range: 64 + 876 Y', 512 + 896 C'): 1 or 2 above the model, the
// black level and chroma midpoint sitting 2 and 1 7/8 above the standard's;
// where the legal-range clamp acts, also 0.
TEST(BgrToBoard, QV10AgainstTheModel)
{
    // Only the red and blue weights are stored. Green is what remains to 1, for example 1 - 0.299
    // - 0.114 = 0.587.
    struct Matrix {
        eColorSpace space;
        double kr, kb;
    };
    const Matrix matrices[] = {{ITUR_BT601_5, 0.299, 0.114}, {ITUR_BT709_5, 0.2126, 0.0722}};
    std::mt19937_64 rng(qvts::test_seed() + 73);
    constexpr uint32_t kWidth = 1024, kRows = 256;
    auto src = make_image(QV_FORMAT_BGRA, kWidth, kRows);
    for (uint32_t y = 0; y < kRows; ++y)
        for (uint32_t k = 0; k < kWidth / 2; ++k) {
            // One random colour fills both pixels of a pair, so the model needs no averaging and
            // any difference comes from the matrix and its rounding.
            const int b = int(rng() & 255), g = int(rng() & 255), r = int(rng() & 255);
            set_bgr(*src, 2 * k, y, b, g, r);
            set_bgr(*src, 2 * k + 1, y, b, g, r);
        }
    for (const Matrix& m : matrices) {
        auto dst = qv10_image(kWidth, kRows, m.space, false);
        qv_convert_bgrx_to_qv10_8u16u_reference(dst->image(), src->image());
        int bad = 0;
        auto check = [&](int ours, double model, int lo, int hi, const char* what, uint32_t x, uint32_t y) {
            // The difference is taken from the model rounded to the nearest integer. Black gives
            // 66 - 64 = 2 and grey chroma 513 - 512 = 1, both within the normal band. White gives
            // 940 - 940 = 0, which passes only because 940 is a limit.
            const int d = ours - int(std::floor(model + 0.5));
            const bool clamped = ours == lo || ours == hi;
            if ((d == 1 || d == 2) || (clamped && d >= 0 && d <= 2))
                return;
            // Counting goes on past the fifth mismatch but reporting does not, and the final check
            // on bad still sees the total.
            if (bad++ < 5)
                ADD_FAILURE() << what << " space " << m.space << " x " << x << " y " << y << ": ours " << ours
                              << ", model " << model;
        };
        const double kg = 1 - m.kr - m.kb;
        for (uint32_t y = 0; y < kRows; ++y)
            for (uint32_t k = 0; k < kWidth / 2; ++k) {
                const auto p = bgr_at(*src, 2 * k, y);
                const double luma = m.kr * p[2] + kg * p[1] + m.kb * p[0];
                // Source row y is found in row kRows - 1 - y, and pair k starts 5 * k bytes into
                // it.
                const Fields f = decode(dst->plane(0).row(kRows - 1 - y) + 5 * k);
                check(f.y0, 64 + 876 * luma / 255, 64, 940, "Y", 2 * k, y);
                // Blue minus luma spans plus or minus (1 - kb), so dividing by twice that scales
                // it to plus or minus one half. Pure blue then gives 512 + 448 = 960, the upper
                // limit. The V line does the same with red and kr.
                check(f.u, 512 + 896 * (p[0] - luma) / (255 * 2 * (1 - m.kb)), 64, 960, "U", 2 * k, y);
                check(f.v, 512 + 896 * (p[2] - luma) / (255 * 2 * (1 - m.kr)), 64, 960, "V", 2 * k, y);
            }
        EXPECT_EQ(bad, 0);
    }
}

// Nothing is written for a zero width or height.
TEST(BgrToBoard, EmptyImages)
{
    struct Run {
        kernel_t k;
        eColorFormat src, dst;
        bool alpha;
    };
    const Run runs[] = {
        {qv_convert_bgr_to_y16_8u_reference, QV_FORMAT_BGR, QV_FORMAT_Y16, false},
        {qv_convert_bgrx_to_y16_8u_reference, QV_FORMAT_BGRA, QV_FORMAT_Y16, false},
        {qv_convert_bgr_to_y16x_8u_reference, QV_FORMAT_BGR, QV_FORMAT_Y16A, false},
        {qv_convert_bgra_to_y16a_8u_reference, QV_FORMAT_BGRA, QV_FORMAT_Y16A, false},
        {qv_convert_bgra_to_xyzy_8u_reference, QV_FORMAT_BGRA, QV_FORMAT_UYVY, true},
        {qv_convert_bgra_to_qv10_8u16u_reference, QV_FORMAT_BGRA, QV_FORMAT_QV10, true},
        {qv_convert_bgrx_to_qv10_8u16u_reference, QV_FORMAT_BGRA, QV_FORMAT_QV10, false},
    };
    for (const Run& r : runs)
        for (auto [w, h] : {std::pair{0u, 2u}, std::pair{16u, 0u}}) {
            auto src = make_image(r.src, 16, 2);
            const IMAGE_FORMAT f{r.dst, {16, 2}, uint8_t(r.dst == QV_FORMAT_QV10 ? 2 : 0),
                                 uint8_t(r.dst == QV_FORMAT_QV10 ? 2 : 0), DEFAULT};
            // The buffers are allocated at 16 x 2, one full block wide, and only the header copy
            // is shrunk below. A stray write would therefore land in real memory and change the
            // 0x33 pattern.
            GuardedImage dst(f, {}, r.alpha);
            dst.fill(0x33);
            IMAGE d = *dst.image();
            d.format.dimension = {w, h};
            r.k(&d, src->image());
            // Every plane the image has is scanned, including the alpha plane, and indices without
            // a plane are skipped.
            for (size_t p = 0; p < dst.planes(); ++p)
                if (dst.has_plane(p)) {
                    for (uint32_t y = 0; y < dst.plane(p).height(); ++y)
                        for (size_t x = 0; x < dst.plane(p).width(); ++x)
                            ASSERT_EQ(dst.plane(p).row(y)[x], 0x33);
                }
        }
}

} // namespace
