// The references on worked cases and exact equalities between layouts
// (where their planes lie and empty images are the kernel check's, for
// every registered conversion).
#include "qv_yuv_rgb_test_support.h"

#include "qv_color_conversion/qv_color_converters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace yuv_rgb_test;

namespace {

using Triple = std::array<int, 3>;

// A UYVY row of pairs (U, Y0, V, Y1), converted by the BGR reference.
std::vector<Triple> uyvy_row_to_bgr(const std::vector<std::array<int, 4>>& pairs, eColorSpace space)
{
    // Each pair becomes two pixels, so the width is even by construction. With a height of one,
    // the bottom-up writing of the converters maps row 0 to itself and the results can be read
    // back in source order.
    const auto w = static_cast<uint32_t>(2 * pairs.size());
    // The colour space goes on the YUV image; the BGR image keeps the helper's default. That is
    // enough for the converter to choose its matrix, as the tests that vary the space through this
    // function show.
    auto src = make_image(QV_FORMAT_UYVY, w, 1, space);
    auto dst = make_image(QV_FORMAT_BGR, w, 1);
    for (size_t k = 0; k < pairs.size(); ++k)
        for (int i = 0; i < 4; ++i)
            src->plane(0).row(0)[4 * k + i] = static_cast<uint8_t>(pairs[k][i]);
    qv_convert_uyvy_to_bgr_8u_reference(dst->image(), src->image());
    std::vector<Triple> out;
    for (uint32_t x = 0; x < w; ++x)
        out.push_back(bgr_at(*dst, x, 0));
    return out;
}

// One pixel with its expected result. The triple is in memory order, blue first, so {41, 109, 98}
// means blue 41 and red 98.
struct YuvCase {
    eColorSpace space;
    int y, u, v;
    Triple bgr;
};

// Values can be checked by hand with the limited-range BT.601 factors. For Y 100, U 100, V 128:
// luma gives 1.164 * 84 = 97.8, blue 97.8 - 2.017 * 28 = 41.3, green 97.8 + 0.392 * 28 = 108.8,
// red 97.8, hence {41, 109, 98}. Luma below 16 stays negative in the sum: for 0, 0, 0 green is
// -18.6 + 50.2 + 104.1 = 135.7, hence 136, while blue and red fall below zero and clamp.
TEST(YuvToBgrReference, WorkedPixels)
{
    const YuvCase cases[] = {
        {ITUR_BT601_5, 235, 128, 128, {255, 255, 255}},
        {DEFAULT, 16, 128, 128, {0, 0, 0}},
        {ITUR_BT601_5, 126, 128, 128, {128, 128, 128}},
        {ITUR_BT601_5, 255, 255, 128, {255, 229, 255}},
        {ITUR_BT601_5, 0, 0, 0, {0, 136, 0}},
        {ITUR_BT601_5, 100, 100, 128, {41, 109, 98}},
        // Green is 108 when the two chroma products are summed before the shift.
        {ITUR_BT601_5, 0, 7, 30, {0, 109, 0}},
    };
    for (const YuvCase& c : cases) {
        // Both pixels of the only pair use its own chroma.
        const auto out = uyvy_row_to_bgr({{c.u, c.y, c.v, c.y}}, c.space);
        EXPECT_EQ(out[0], c.bgr) << "Y " << c.y << " U " << c.u << " V " << c.v;
        EXPECT_EQ(out[1], c.bgr);
    }
}

// An odd pixel lies between two chroma samples and takes their mean, with the half kept. For U
// 100.5 blue is 97.8 - 2.017 * 27.5 = 42.3, so 42; a mean cut to 100 would give 41 and one rounded
// up to 101 would give 43. The expected 42 therefore tells the three apart.
TEST(YuvToBgrReference, OddPixelKeepsTheHalfOfTheMean)
{
    // Pixel 1 takes U 100 + 101 and V 128 + 128; pixel 3 is the last pair's.
    const auto out = uyvy_row_to_bgr({{100, 100, 128, 100}, {101, 100, 128, 100}}, ITUR_BT601_5);
    EXPECT_EQ(out[0], (Triple{41, 109, 98}));
    EXPECT_EQ(out[1], (Triple{42, 109, 98}));
    // The last pair keeps its own chroma for both pixels.
    EXPECT_EQ(out[2], out[3]);
}

// Chroma is random here, so equal blue, green and red can come about only if U and V have no part
// in the result. Luma covers the whole byte range, including codes outside 16 to 235.
TEST(YuvToBgrReference, GrayscaleIgnoresChroma)
{
    std::mt19937_64 rng(7);
    std::vector<std::array<int, 4>> pairs;
    for (int k = 0; k < 32; ++k)
        pairs.push_back({int(rng() & 255), int(rng() & 255), int(rng() & 255), int(rng() & 255)});
    for (const Triple& p : uyvy_row_to_bgr(pairs, GRAYSCALE)) {
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
    }
}

// Colour space values beyond the named ones must still select a defined matrix. Equality is
// checked on random pairs, since on neutral chroma several matrices would give the same grey.
TEST(YuvToBgrReference, CodesPastTheTableWrapOntoItsRows)
{
    std::mt19937_64 rng(11);
    std::vector<std::array<int, 4>> pairs;
    for (int k = 0; k < 64; ++k)
        pairs.push_back({int(rng() & 255), int(rng() & 255), int(rng() & 255), int(rng() & 255)});
    EXPECT_EQ(uyvy_row_to_bgr(pairs, static_cast<eColorSpace>(6)), uyvy_row_to_bgr(pairs, DEFAULT));
    EXPECT_EQ(uyvy_row_to_bgr(pairs, static_cast<eColorSpace>(10)), uyvy_row_to_bgr(pairs, ITUR_BT601_5_FULL_RANGE));
    // UNKNOWN, BT.2020 and BT.709 share one set of results in this direction; a separate BT.2020
    // matrix would have to change this expectation.
    EXPECT_EQ(uyvy_row_to_bgr(pairs, UNKNOWN), uyvy_row_to_bgr(pairs, ITUR_BT2020));
    EXPECT_EQ(uyvy_row_to_bgr(pairs, UNKNOWN), uyvy_row_to_bgr(pairs, ITUR_BT709_5));
    // Without one pair of spaces that must differ, the equalities above would also hold for a
    // converter that ignored the space.
    EXPECT_NE(uyvy_row_to_bgr(pairs, ITUR_BT709_5), uyvy_row_to_bgr(pairs, DEFAULT));
}

// The alpha argument is cut to its low byte, not saturated: 0x1C3 gives 0xC3 and 0x100 gives 0,
// where saturation would give 255 for both. The BGRX converters take no such argument and must
// write 255 themselves.
TEST(YuvToBgrReference, AlphaLowByteAndBgrxFourthByte)
{
    using alpha_kernel = void (*)(const IMAGE*, const IMAGE*, uint32_t);
    const alpha_kernel kernels[] = {qv_convert_uyvy_to_bgra_8u_reference, qv_convert_yuy2_to_bgra_8u_reference,
                                    qv_convert_yvyu_to_bgra_8u_reference};
    // Runs parallel to the kernel list: entry i is the source layout that kernel i reads, so both
    // lists must change together.
    const eColorFormat formats[] = {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU};
    const std::pair<uint32_t, int> alphas[] = {{0x1C3, 0xC3}, {0x100, 0}, {255, 255}, {0, 0}};
    for (int i = 0; i < 3; ++i)
        for (auto [alpha, expected] : alphas) {
            auto src = make_image(formats[i], 6, 2);
            auto dst = make_image(QV_FORMAT_BGRA, 6, 2);
            // 0x5A is none of the expected alphas, so a fourth byte that the kernel leaves
            // unwritten fails the check.
            dst->fill(0x5A);
            kernels[i](dst->image(), src->image(), alpha);
            for (uint32_t y = 0; y < 2; ++y)
                for (uint32_t x = 0; x < 6; ++x)
                    ASSERT_EQ(rgb(*dst, x, y)[3], expected) << i << " alpha " << alpha;
        }
    const kernel_t bgrx[] = {qv_convert_y422_to_bgrx_8u_reference, qv_convert_nv12_to_bgrx_8u_reference,
                             qv_convert_i420_to_bgrx_8u_reference, qv_convert_dv12_to_bgrx_8u_reference};
    // Paired by index with the BGRX kernels, and the loop bound of 4 must follow the length of
    // both lists.
    const eColorFormat bgrxSources[] = {QV_FORMAT_Y422, QV_FORMAT_NV12, QV_FORMAT_I420, QV_FORMAT_DV12};
    for (int i = 0; i < 4; ++i) {
        auto src = make_image(bgrxSources[i], 16, 4);
        auto dst = make_image(QV_FORMAT_BGRA, 16, 4);
        dst->fill(0x5A);
        bgrx[i](dst->image(), src->image());
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 16; ++x)
                ASSERT_EQ(rgb(*dst, x, y)[3], 255) << i;
    }
}

// Destination row is height - 1 - source row. Three rows of different grey show the order: luma 16
// becomes 0 in row 2, 126 becomes 128 in row 1, and 235 becomes 255 in row 0.
TEST(YuvToBgrReference, FirstSourceRowLandsInTheLastDestinationRow)
{
    auto src = make_image(QV_FORMAT_UYVY, 2, 3);
    const uint8_t rows[3] = {16, 126, 235};
    for (uint32_t y = 0; y < 3; ++y) {
        // Chroma of 128 is neutral, so the three channels are equal and each row is known by a
        // single value.
        const uint8_t pair[4] = {128, rows[y], 128, rows[y]};
        std::memcpy(src->plane(0).row(y), pair, 4);
    }
    auto dst = make_image(QV_FORMAT_BGR, 2, 3);
    qv_convert_uyvy_to_bgr_8u_reference(dst->image(), src->image());
    EXPECT_EQ(bgr_at(*dst, 0, 2), (Triple{0, 0, 0}));
    EXPECT_EQ(bgr_at(*dst, 1, 1), (Triple{128, 128, 128}));
    EXPECT_EQ(bgr_at(*dst, 0, 0), (Triple{255, 255, 255}));
}

// ---- 4:2:0 ------------------------------------------------------------------

TEST(Yuv420ToBgrReference, I420FourByFour)
{
    // Only U varies, so blue carries the test: red stays at 98 and green moves by two steps at
    // most.
    auto src = make_image(QV_FORMAT_I420, 4, 4, ITUR_BT601_5);
    PixelAccess a(*src->image());
    // One value for each 2x2 block. The loop sets it through all four pixels that share the
    // sample, which is harmless because x / 2 and y / 2 give them the same value.
    const int u[2][2] = {{100, 101}, {102, 104}};
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x) {
            a.set(Sample::Y, x, y, 100);
            a.set(Sample::U, x, y, u[y / 2][x / 2]);
            a.set(Sample::V, x, y, 128);
        }
    auto dst = make_image(QV_FORMAT_BGRA, 4, 4);
    qv_convert_i420_to_bgrx_8u_reference(dst->image(), src->image());
    // Indexed by source row. Odd columns and odd rows take the mean with the next sample, and the
    // last column and row keep their own. At row 1, x 1 all four samples count: (100 + 101 + 102 +
    // 104) / 4 = 101.75, so blue is 97.8 - 2.017 * 26.25 = 44.9, hence 45. Rounding between the
    // horizontal and the vertical mean could shift such values.
    const int b[4][4] = {{41, 42, 43, 43}, {43, 45, 46, 46}, {45, 47, 49, 49}, {45, 47, 49, 49}};
    const int g[4][4] = {{109, 109, 108, 108}, {108, 108, 108, 108}, {108, 108, 107, 107}, {108, 108, 107, 107}};
    for (uint32_t r = 0; r < 4; ++r)
        for (uint32_t x = 0; x < 4; ++x) {
            // The tables follow the source rows, and the destination is upside down, so source row
            // r is read from row 3 - r.
            const uint8_t* p = rgb(*dst, x, 3 - r);
            EXPECT_EQ(p[0], b[r][x]) << "row " << r << " x " << x;
            EXPECT_EQ(p[1], g[r][x]) << "row " << r << " x " << x;
            EXPECT_EQ(p[2], 98);
            EXPECT_EQ(p[3], 255);
        }
}

// The two formats hold the same bytes and differ in where chroma lies vertically. In NV12 row 1
// takes the mean of both samples, U 105 and V 140. In DV12 the two parts are a row apart: row 1
// has U still at 100 (blue 74) but V at its mean 140 (red 150), and row 2 has U at 105 (blue 84)
// but V already at 130 (red 134).
TEST(Yuv420ToBgrReference, Dv12AndNv12SixteenByFour)
{
    const Triple dv12[4] = {{74, 124, 166}, {74, 132, 150}, {84, 138, 134}, {94, 136, 134}};
    const Triple nv12[4] = {{74, 124, 166}, {84, 130, 150}, {94, 136, 134}, {94, 136, 134}};
    for (eColorFormat format : {QV_FORMAT_DV12, QV_FORMAT_NV12}) {
        auto src = make_image(format, 16, 4, ITUR_BT601_5);
        for (uint32_t y = 0; y < 4; ++y)
            std::memset(src->plane(0).row(y), 128, 16);
        // Chroma is constant along each row, so the horizontal mean changes nothing and
        // differences in the output come from the vertical placement alone.
        for (uint32_t x = 0; x < 16; x += 2) {
            src->plane(1).row(0)[x] = 100;
            src->plane(1).row(0)[x + 1] = 150;
            src->plane(1).row(1)[x] = 110;
            src->plane(1).row(1)[x + 1] = 130;
        }
        auto dst = make_image(QV_FORMAT_BGR, 16, 4);
        (format == QV_FORMAT_DV12 ? qv_convert_dv12_to_bgr_8u_reference : qv_convert_nv12_to_bgr_8u_reference)(
            dst->image(), src->image());
        for (uint32_t r = 0; r < 4; ++r)
            for (uint32_t x = 0; x < 16; ++x)
                EXPECT_EQ(bgr_at(*dst, x, 3 - r), (format == QV_FORMAT_DV12 ? dv12 : nv12)[r])
                    << (format == QV_FORMAT_DV12 ? "DV12" : "NV12") << " row " << r << " x " << x;
    }
}

// The bit depth fields are metadata to these 8-bit converters. Here they claim ten bits for luma
// and fifteen for chroma, and the output must match that of the plain description.
TEST(Yuv420ToBgrReference, DepthFieldsChangeNothing)
{
    std::mt19937_64 rng(3);
    for (kernel_t k : {qv_convert_i420_to_bgrx_8u_reference, qv_convert_i420_to_bgr_8u_reference}) {
        auto plain = make_image(QV_FORMAT_I420, 8, 4);
        plain->fill_random(rng);
        // A copy of the description, not of the pixels: both conversions read the same source, so
        // the depth fields are the one thing that differs.
        IMAGE deep = *plain->image();
        deep.format.bitDepthMinus8 = 2;
        deep.format.bitDepthChromaMinus8 = 7;
        auto a = make_image(QV_FORMAT_BGRA, 8, 4), b = make_image(QV_FORMAT_BGRA, 8, 4);
        k(a->image(), plain->image());
        k(b->image(), &deep);
        EXPECT_TRUE(a->same_pixels(*b));
    }
}

// One row is half a 4:2:0 chroma row: height / 2 is 0, no row pair exists, and the converters must
// leave the destination alone instead of making up chroma.
TEST(Yuv420ToBgrReference, SingleRowWritesNothing)
{
    for (auto [k, f] : {std::pair<kernel_t, eColorFormat>{qv_convert_nv12_to_bgrx_8u_reference, QV_FORMAT_NV12},
                        std::pair<kernel_t, eColorFormat>{qv_convert_i420_to_bgrx_8u_reference, QV_FORMAT_I420}}) {
        auto src = make_image(f, 4, 2);
        // The storage keeps its two rows, and only the copied descriptions are cut to one. The
        // source description is changed here and the destination's below, so that both agree on
        // the height.
        IMAGE oneRow = *src->image();
        auto dst = make_image(QV_FORMAT_BGRA, 4, 2);
        dst->fill(0x77);
        IMAGE d = *dst->image();
        d.format.dimension.height = 1;
        oneRow.format.dimension.height = 1;
        k(&d, &oneRow);
        // For a height of one, bottom-up writing would hit row 0, which is why that row is the one
        // examined. The damage check then covers writes outside the image.
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(rgb(*dst, x, 0)[0], 0x77);
        EXPECT_EQ(dst->damage(), "");
    }
}

// ---- BGR to YUV -------------------------------------------------------------

struct PairCase {
    // The space is that of the YUV destination. A value of -1 in y0 to v marks a sample for which
    // the case states no expectation; it cannot clash with a real one, since samples are bytes.
    eColorSpace space;
    Triple p0, p1; // B, G, R
    int y0, y1, u, v;
};

// Returns Y0, Y1, U, V, the order of the fields in PairCase, picked from the UYVY bytes U, Y0, V,
// Y1. Here the space is set on the destination, because in this direction that is the YUV image.
std::array<int, 4> bgr_pair_to_uyvy(eColorSpace space, Triple p0, Triple p1)
{
    auto src = make_image(QV_FORMAT_BGR, 2, 1);
    set_bgr(*src, 0, 0, p0[0], p0[1], p0[2]);
    set_bgr(*src, 1, 0, p1[0], p1[1], p1[2]);
    auto dst = make_image(QV_FORMAT_UYVY, 2, 1, space);
    qv_convert_bgr_to_uyvy_8u_reference(dst->image(), src->image());
    const uint8_t* o = dst->plane(0).row(0);
    return {o[1], o[3], o[0], o[2]};
}

// Chroma comes from the mean of the pair, luma from each pixel. Blue beside black gives U (240 +
// 128) / 2 = 184 and V (110 + 128) / 2 = 119, with luma 41 and 16. Full-range red reaches 128 +
// 127.5 in V and has to stop at 255. GRAYSCALE keeps the limited-range luma, 82 for red, and
// writes 128 to both chroma samples. The BT2020 green has the BT.709 figures: 16 + 0.7152 * 219 =
// 172.6, hence 173.
TEST(BgrToYuvReference, WorkedPairs)
{
    const Triple black{0, 0, 0}, white{255, 255, 255}, red{0, 0, 255}, green{0, 255, 0}, blue{255, 0, 0},
        grey{128, 128, 128}, yellow{0, 255, 255};
    const PairCase cases[] = {
        {DEFAULT, black, black, 16, 16, 128, 128},
        {ITUR_BT601_5, white, white, 235, 235, 128, 128},
        {ITUR_BT601_5, red, red, 82, 82, 90, 240},
        {ITUR_BT601_5, green, green, 145, 145, 54, 34},
        {ITUR_BT601_5, blue, blue, 41, 41, 240, 110},
        {ITUR_BT601_5, grey, grey, 126, 126, 128, 128},
        {ITUR_BT709_5, red, red, 63, 63, 102, 240},
        {ITUR_BT2020, green, green, 173, 173, 42, 26},
        {UNKNOWN, blue, blue, 32, 32, 240, 118},
        {ITUR_BT601_5_FULL_RANGE, black, black, 0, 0, 128, 128},
        {ITUR_BT601_5_FULL_RANGE, white, white, 255, 255, 128, 128},
        {ITUR_BT601_5_FULL_RANGE, red, red, 76, 76, 85, 255},
        {ITUR_BT601_5_FULL_RANGE, grey, grey, 128, 128, 128, 128},
        {GRAYSCALE, red, red, 82, 82, 128, 128},
        {ITUR_BT601_5, {210, 133, 169}, {233, 170, 178}, -1, -1, 156, -1},
        {ITUR_BT601_5, blue, black, 41, 16, 184, 119},
        // Y is 118 when the three products are summed before the shift.
        {ITUR_BT601_5, {0, 78, 242}, {0, 78, 242}, 117, 117, 69, 206},
        {ITUR_BT601_5, yellow, yellow, -1, -1, 16, -1},
        {ITUR_BT601_5_FULL_RANGE, blue, blue, -1, -1, 255, -1},
        {static_cast<eColorSpace>(6), red, red, 82, 82, 90, 240},
        {static_cast<eColorSpace>(10), red, red, 76, 76, 85, 255},
    };
    for (const PairCase& c : cases) {
        const auto got = bgr_pair_to_uyvy(c.space, c.p0, c.p1);
        const int want[4] = {c.y0, c.y1, c.u, c.v};
        for (int i = 0; i < 4; ++i) {
            if (want[i] < 0)
                continue; // not given for this pair
            EXPECT_EQ(got[i], want[i]) << "space " << c.space << " sample " << i << " of (" << c.p0[0] << ","
                                       << c.p0[1] << "," << c.p0[2] << ") (" << c.p1[0] << "," << c.p1[1] << ","
                                       << c.p1[2] << ")";
        }
    }
    // The pair's mean, not the mean of the two pixels' results.
    EXPECT_EQ(bgr_pair_to_uyvy(ITUR_BT601_5, {210, 133, 169}, {210, 133, 169})[2], 156);
    // Taken alone, the two pixels give U 156 and 154, whose mean is 155. The table above expects
    // 156 for them as a pair, so averaging finished chroma values would be caught.
    EXPECT_EQ(bgr_pair_to_uyvy(ITUR_BT601_5, {233, 170, 178}, {233, 170, 178})[2], 154);
}

// One red pixel among three black ones shows that chroma is the mean of the whole 2x2 block: V is
// 128 + 112 / 4 = 156, and U is 128 - 38 / 4 = 118.5, rounded to 119. A converter that used one
// row or one pixel of the block would give other values.
TEST(BgrToYuvReference, I420RedBlockAndPlaneOrder)
{
    for (kernel_t k : {qv_convert_bgr_to_i420_8u_reference, qv_convert_bgr_to_nv12_8u_reference}) {
        const bool nv12 = k == qv_convert_bgr_to_nv12_8u_reference;
        auto src = make_image(QV_FORMAT_BGR, 2, 2);
        set_bgr(*src, 1, 0, 0, 0, 255);
        auto dst = make_image(nv12 ? QV_FORMAT_NV12 : QV_FORMAT_I420, 2, 2, ITUR_BT601_5);
        k(dst->image(), src->image());
        const uint8_t u = dst->plane(1).row(0)[0];
        // NV12 interleaves V after U in plane 1, while I420 keeps it in plane 2. As U and V differ
        // here, exchanged planes or bytes fail.
        const uint8_t v = nv12 ? dst->plane(1).row(0)[1] : dst->plane(2).row(0)[0];
        EXPECT_EQ(u, 119);
        EXPECT_EQ(v, 156);
        // Source row 0 is destination row 1.
        EXPECT_EQ(dst->plane(0).row(1)[1], 82);
        EXPECT_EQ(dst->plane(0).row(1)[0], 16);
        EXPECT_EQ(dst->plane(0).row(0)[1], 16);
    }
}

// Grey output has no chroma, so odd widths and single rows are valid. The last pixel of a row of
// three has no partner and must still be converted, and a 1x1 image must work as well.
TEST(BgrToYuvReference, OneRowAndOddWidthGrey)
{
    auto src = make_image(QV_FORMAT_BGR, 3, 2);
    set_bgr(*src, 2, 0, 0, 0, 255);
    set_bgr(*src, 0, 1, 255, 255, 255);
    auto dst = make_image(QV_FORMAT_Y400, 3, 2);
    qv_convert_bgr_to_y400_8u_reference(dst->image(), src->image());
    EXPECT_EQ(dst->plane(0).row(1)[2], 82);
    EXPECT_EQ(dst->plane(0).row(1)[0], 16);
    EXPECT_EQ(dst->plane(0).row(0)[0], 235);

    auto one = make_image(QV_FORMAT_BGR, 1, 1);
    set_bgr(*one, 0, 0, 255, 0, 0);
    auto grey = make_image(QV_FORMAT_Y400, 1, 1);
    qv_convert_bgr_to_y400_8u_reference(grey->image(), one->image());
    EXPECT_EQ(grey->plane(0).row(0)[0], 41);
}

// The bounds are the 8-bit ones times four: 16, 235 and 240 become 64, 940 and 960. Black does not
// land on the lower bound: the half added for rounding at 8 bits is scaled too, so luma is 4 *
// 16.5 = 66, and neutral chroma is 513 rather than 512.
TEST(BgrToYuvConverter, TenBitInstanceClampsToScaledBounds)
{
    using namespace QuovantSoftware::color_conversion;
    const bgr_to_yuv::Converter10 c(bgr_to_yuv::Constants[1]);
    EXPECT_EQ(c.min, 64);
    EXPECT_EQ(c.maxLuma, 940);
    EXPECT_EQ(c.maxChroma, 960);
    // Limited-range black keeps the 8-bit offsets at the 10-bit shift.
    EXPECT_EQ(c.Y(0, 0, 0), 66);
    EXPECT_EQ(c.U(0, 0, 0, 0), 513);
    EXPECT_EQ(c.Y(255, 255, 255), 940);
    EXPECT_EQ(bgr_to_yuv::Clamp<uint16_t>(5, 64, 940), 64);
    // For 8-bit samples the two bounds have no effect, and the value saturates to the byte range:
    // 300 becomes 255, not 235, and 3 stays 3, not 16. For 16-bit samples the bounds apply, as 5
    // becoming 64 shows.
    EXPECT_EQ(bgr_to_yuv::Clamp<uint8_t>(300, 16, 235), 255);
    EXPECT_EQ(bgr_to_yuv::Clamp<uint8_t>(-3, 16, 235), 0);
    EXPECT_EQ(bgr_to_yuv::Clamp<uint8_t>(3, 16, 235), 3);
}

// ---- exact equalities between layouts ----------------------------------------

std::unique_ptr<GuardedImage> convert(kernel_t k, eColorFormat dstFormat, const GuardedImage& src)
{
    // The result takes the size and colour space of the source. The caller owns the new image; the
    // source is only read, so one source can be passed to several converters.
    const auto& f = src.image()->format;
    auto dst = make_image(dstFormat, f.dimension.width, f.dimension.height, f.colorSpace);
    k(dst->image(), src.image());
    return dst;
}

// One random UYVY image is rearranged byte by byte into the other three 4:2:2 layouts. As the
// samples are the same, the outputs must be equal bit for bit, with no tolerance, and a failure
// points to the sample order rather than the arithmetic.
TEST(YuvRgbEqualities, PackedOrdersAndPlanarAgree)
{
    std::mt19937_64 rng(qvts::test_seed());
    for (eColorSpace cs : {DEFAULT, ITUR_BT709_5, ITUR_BT601_5_FULL_RANGE}) {
        const uint32_t w = 38, h = 3;
        auto uyvy = make_image(QV_FORMAT_UYVY, w, h, cs);
        uyvy->fill_random(rng);
        auto yuy2 = make_image(QV_FORMAT_YUY2, w, h, cs), yvyu = make_image(QV_FORMAT_YVYU, w, h, cs),
             y422 = make_image(QV_FORMAT_Y422, w, h, cs);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t k = 0; k < w / 2; ++k) {
                const uint8_t* p = uyvy->plane(0).row(y) + 4 * k; // U Y0 V Y1
                uint8_t* q = yuy2->plane(0).row(y) + 4 * k;      // words swapped: Y0 U Y1 V
                q[0] = p[1], q[1] = p[0], q[2] = p[3], q[3] = p[2];
                uint8_t* r = yvyu->plane(0).row(y) + 4 * k; // YUY2 with bytes 1 and 3 swapped
                // The resulting order is Y0 V Y1 U.
                r[0] = p[1], r[1] = p[2], r[2] = p[3], r[3] = p[0];
                y422->plane(0).row(y)[2 * k] = p[1];
                y422->plane(0).row(y)[2 * k + 1] = p[3];
                y422->plane(1).row(y)[k] = p[0];
                y422->plane(2).row(y)[k] = p[2];
            }
        auto ref = convert(qv_convert_uyvy_to_bgr_8u_reference, QV_FORMAT_BGR, *uyvy);
        EXPECT_TRUE(ref->same_pixels(*convert(qv_convert_yuy2_to_bgr_8u_reference, QV_FORMAT_BGR, *yuy2)));
        EXPECT_TRUE(ref->same_pixels(*convert(qv_convert_yvyu_to_bgr_8u_reference, QV_FORMAT_BGR, *yvyu)));
        EXPECT_TRUE(ref->same_pixels(*convert(qv_convert_y422_to_bgr_8u_reference, QV_FORMAT_BGR, *y422)));
        // The BGRX result has a fourth byte that BGR lacks, so whole images cannot be compared;
        // the loop compares the three colour bytes of each pixel.
        auto refx = convert(qv_convert_y422_to_bgrx_8u_reference, QV_FORMAT_BGRA, *y422);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                ASSERT_EQ(bgr_at(*refx, x, y), bgr_at(*ref, x, y));
    }
}

// The same samples in I420 and NV12 must give equal pixels for both output formats. DV12 places
// its chroma on other rows than NV12, so that equality holds only when the chroma rows are all
// alike.
TEST(YuvRgbEqualities, Nv12IsI420InterleavedAndDv12WithEqualRowsIsNv12)
{
    // The offset from the common seed gives this test its own sequence, which can still be
    // repeated from the same seed.
    std::mt19937_64 rng(qvts::test_seed() + 1);
    const uint32_t w = 32, h = 6;
    auto i420 = make_image(QV_FORMAT_I420, w, h, ITUR_BT709_5);
    i420->fill_random(rng);
    auto nv12 = make_image(QV_FORMAT_NV12, w, h, ITUR_BT709_5);
    for (uint32_t y = 0; y < h; ++y)
        std::memcpy(nv12->plane(0).row(y), i420->plane(0).row(y), w);
    for (uint32_t k = 0; k < h / 2; ++k)
        for (uint32_t i = 0; i < w / 2; ++i) {
            nv12->plane(1).row(k)[2 * i] = i420->plane(1).row(k)[i];
            nv12->plane(1).row(k)[2 * i + 1] = i420->plane(2).row(k)[i];
        }
    EXPECT_TRUE(convert(qv_convert_i420_to_bgr_8u_reference, QV_FORMAT_BGR, *i420)
                    ->same_pixels(*convert(qv_convert_nv12_to_bgr_8u_reference, QV_FORMAT_BGR, *nv12)));
    EXPECT_TRUE(convert(qv_convert_i420_to_bgrx_8u_reference, QV_FORMAT_BGRA, *i420)
                    ->same_pixels(*convert(qv_convert_nv12_to_bgrx_8u_reference, QV_FORMAT_BGRA, *nv12)));

    auto flat = make_image(QV_FORMAT_NV12, w, h, DEFAULT);
    flat->fill_random(rng);
    // Every chroma row becomes a copy of row 0, so any vertical mean returns the same value
    // wherever a format places its samples. Chroma still varies along the row, which keeps the
    // horizontal part under test.
    for (uint32_t k = 1; k < h / 2; ++k)
        std::memcpy(flat->plane(1).row(k), flat->plane(1).row(0), w);
    auto dv12 = make_image(QV_FORMAT_DV12, w, h, DEFAULT);
    for (uint32_t y = 0; y < h; ++y)
        std::memcpy(dv12->plane(0).row(y), flat->plane(0).row(y), w);
    for (uint32_t k = 0; k < h / 2; ++k)
        std::memcpy(dv12->plane(1).row(k), flat->plane(1).row(k), w);
    EXPECT_TRUE(convert(qv_convert_nv12_to_bgr_8u_reference, QV_FORMAT_BGR, *flat)
                    ->same_pixels(*convert(qv_convert_dv12_to_bgr_8u_reference, QV_FORMAT_BGR, *dv12)));
    EXPECT_TRUE(convert(qv_convert_nv12_to_bgrx_8u_reference, QV_FORMAT_BGRA, *flat)
                    ->same_pixels(*convert(qv_convert_dv12_to_bgrx_8u_reference, QV_FORMAT_BGRA, *dv12)));
}

// The fourth byte of a BGRX source must not reach luma or chroma. The two sources share their
// colours, and the fourth byte stays random.
TEST(YuvRgbEqualities, BgrAndBgrxSourcesAgreeWhateverTheFourthByte)
{
    const std::pair<kernel_t, kernel_t> pairs[] = {
        {qv_convert_bgr_to_uyvy_8u_reference, qv_convert_bgrx_to_uyvy_8u_reference},
        {qv_convert_bgr_to_yuy2_8u_reference, qv_convert_bgrx_to_yuy2_8u_reference},
        {qv_convert_bgr_to_yvyu_8u_reference, qv_convert_bgrx_to_yvyu_8u_reference},
        {qv_convert_bgr_to_y422_8u_reference, qv_convert_bgrx_to_y422_8u_reference},
        {qv_convert_bgr_to_i420_8u_reference, qv_convert_bgrx_to_i420_8u_reference},
        {qv_convert_bgr_to_nv12_8u_reference, qv_convert_bgrx_to_nv12_8u_reference},
    };
    // Entry i is the output format of converter pair i. A new pair needs its format at the same
    // index and a higher loop bound below.
    const eColorFormat formats[] = {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU,
                                    QV_FORMAT_Y422, QV_FORMAT_I420, QV_FORMAT_NV12};
    std::mt19937_64 rng(qvts::test_seed() + 2);
    const uint32_t w = 20, h = 4;
    auto bgr = make_image(QV_FORMAT_BGR, w, h);
    bgr->fill_random(rng);
    auto bgrx = make_image(QV_FORMAT_BGRA, w, h);
    // Filling before the copy matters: the loop then overwrites three bytes of each pixel and
    // leaves the random fourth one. In the other order the colours would be lost.
    bgrx->fill_random(rng);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            std::memcpy(rgb(*bgrx, x, y), rgb(*bgr, x, y), 3);
    for (int i = 0; i < 6; ++i)
        for (eColorSpace cs : {DEFAULT, ITUR_BT709_5, ITUR_BT601_5_FULL_RANGE, GRAYSCALE}) {
            // Both outputs carry the same format and space, so the source layout is the one
            // difference between the two conversions.
            auto a = make_image(formats[i], w, h, cs), b = make_image(formats[i], w, h, cs);
            pairs[i].first(a->image(), bgr->image());
            pairs[i].second(b->image(), bgrx->image());
            EXPECT_TRUE(a->same_pixels(*b)) << i << " space " << cs;
        }
}

} // namespace
