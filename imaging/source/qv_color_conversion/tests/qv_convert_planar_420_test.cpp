// The dispatchers of the 8-bit planar and semi-planar sources: the status of
// every destination code, the samples of every served destination read back
// through the test system's accessors (which catch a U/V exchange in any
// relabelling), the composites, the worked values of the kernels and the
// round trips.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_color_conversion/qv_convert_planar_420.h"
#include "qv_color_conversion/qv_convert_packed_422.h"

#include "qv_color_conversion/qv_from_420/qv_from_420_families.h"
#include "qv_color_conversion/qv_to_8bit/qv_to_8bit_families.h"
#include "qv_color_conversion/qv_y4xx_to_bgr/qv_y4xx_to_bgr_families.h"
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_families.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_families.h"
#include "qv_color_conversion/tests/qv_dispatcher_refusals.h"
#include "qv_test_system/guarded_image.h"
#include "qv_test_system/pixel_access.h"
#include "qv_cpu_features/qv_cpu_type.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// Declared by hand at global scope to match its definition. Moved into the unnamed namespace
// below, the declaration would name a different function and the link would fail.
void qv_convert_i420_to_p01x_chroma_8u16u_avx512bwvl_emulated(const IMAGE* pDestination, const IMAGE* pSource);

namespace {

using qv_conversion_tests::MaybeImage;
using qv_conversion_tests::Snapshot;
using qvts::GuardedImage;
using qvts::PixelAccess;
using qvts::Sample;

using dispatcher_t = eQvStatus (*)(const IMAGE*, const IMAGE*);

// One source format with the dispatcher under test and the destinations it is expected to take.
// The table-driven tests draw their expectations from the list, so a new kernel has to be entered
// there to be tested as served.
struct Source {
    eColorFormat format;
    dispatcher_t dispatcher;
    std::vector<eColorFormat> served;
};

// Shared by the six sources with separate 4:2:0 chroma planes, which differ in where U and V lie.
// NV12 and DV12 have shorter lists of their own.
const std::vector<eColorFormat> kServedBy420 = {
    QV_FORMAT_BGR,  QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16,
    QV_FORMAT_Y16A, QV_FORMAT_Y422, QV_FORMAT_I420, QV_FORMAT_YV12, QV_FORMAT_IMC1, QV_FORMAT_IMC2,
    QV_FORMAT_IMC3, QV_FORMAT_IMC4, QV_FORMAT_NV12, QV_FORMAT_Y400, QV_FORMAT_S420, QV_FORMAT_S422,
    QV_FORMAT_P010, QV_FORMAT_P016,
};

// The table is built on the first call, from inside a test, when the list above is already
// constructed. It then lives to the end of the program, so references to its entries stay valid
// across the tests.
const std::vector<Source>& Sources()
{
    static const std::vector<Source> kSources = {
        {QV_FORMAT_I420, &qvConvertI420Image, kServedBy420},
        {QV_FORMAT_YV12, &qvConvertYV12Image, kServedBy420},
        {QV_FORMAT_IMC1, &qvConvertIMC1Image, kServedBy420},
        {QV_FORMAT_IMC2, &qvConvertIMC2Image, kServedBy420},
        {QV_FORMAT_IMC3, &qvConvertIMC3Image, kServedBy420},
        {QV_FORMAT_IMC4, &qvConvertIMC4Image, kServedBy420},
        {QV_FORMAT_NV12, &qvConvertNV12Image,
         {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16, QV_FORMAT_I420,
          QV_FORMAT_YV12, QV_FORMAT_NV12, QV_FORMAT_P010, QV_FORMAT_P016}},
        {QV_FORMAT_DV12, &qvConvertDV12Image,
         {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16}},
        {QV_FORMAT_Y422, &qvConvertY422Image,
         {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16, QV_FORMAT_Y16A,
          QV_FORMAT_Y422, QV_FORMAT_I420, QV_FORMAT_YV12, QV_FORMAT_IMC1, QV_FORMAT_IMC2, QV_FORMAT_IMC3,
          QV_FORMAT_IMC4, QV_FORMAT_Y400}},
        {QV_FORMAT_Y444, &qvConvertY444Image, {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_Y444, QV_FORMAT_Y400}},
        {QV_FORMAT_Y400, &qvConvertY400Image,
         {QV_FORMAT_BGR, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y400, QV_FORMAT_Y444, QV_FORMAT_S400,
          QV_FORMAT_I420, QV_FORMAT_YV12, QV_FORMAT_IMC1, QV_FORMAT_IMC2, QV_FORMAT_IMC3, QV_FORMAT_IMC4,
          QV_FORMAT_NV12}},
    };
    return kSources;
}

// Takes the code as a plain number so that values with no enumerator can be asked about too; those
// are simply not found.
bool Served(const Source& s, uint32_t code)
{
    return std::find(s.served.begin(), s.served.end(), code) != s.served.end();
}

// Depths are counted above 8 bits: 0 stands for 8-bit samples and 2 for 10-bit ones. The cast lets
// a test describe a format code that has no enumerator.
IMAGE_FORMAT Format(uint32_t code, uint32_t width, uint32_t height, uint8_t depth = 0, uint8_t chromaDepth = 0)
{
    return IMAGE_FORMAT{static_cast<eColorFormat>(code), {width, height}, depth, chromaDepth, DEFAULT};
}

// Luma and chroma that change along rows and down columns, so that a lost
// row, a wrong row mean or an exchanged plane shows.
void FillSource(const IMAGE& image)
{
    const PixelAccess a(image);
    for (uint32_t y = 0; y < image.format.dimension.height; ++y)
        for (uint32_t x = 0; x < image.format.dimension.width; ++x) {
            // The step 37 is odd, so no luma value recurs within 256 pixels of a row, and a sample
            // taken from the wrong column shows. The first values are 5, 42, 79 along row 0 and 5,
            // 16, 27 down column 0.
            a.set(Sample::Y, x, y, (37 * x + 11 * y + 5) % 256);
            // Luma-only sources such as Y400 have no chroma to set.
            if (a.has(Sample::U)) {
                // Both pixels of a pair give the same value through x / 2, but y is not halved. In
                // a 4:2:0 plane two rows share a sample and the later write stands: at x = 0, U
                // ends as 45 for rows 0 and 1 and as 103 for rows 2 and 3.
                a.set(Sample::U, x, y, (16 + 7 * (x / 2) + 29 * y) % 256);
                // From x = 98 on row 0 the sum falls below zero and wraps as an unsigned number.
                // The remainder is still right, because 256 divides 2^32.
                a.set(Sample::V, x, y, (240 - 5 * (x / 2) + 13 * y) % 256);
            }
        }
}

// Counts the formats whose chroma is halved in both directions, whatever their sample size. The
// range test needs IMC1 to IMC4 to be consecutive enumerators.
bool Is420(uint32_t f)
{
    return f == QV_FORMAT_I420 || f == QV_FORMAT_YV12 || f == QV_FORMAT_NV12 || f == QV_FORMAT_DV12 ||
           (f >= QV_FORMAT_IMC1 && f <= QV_FORMAT_IMC4) || f == QV_FORMAT_P010 || f == QV_FORMAT_P016 ||
           f == QV_FORMAT_S420;
}

// Rounds a half up: 100 and 101 give 101, 0 and 255 give 128. The 32-bit sum cannot wrap for 8-bit
// samples.
uint32_t Mean(uint32_t a, uint32_t b) { return (a + b + 1) >> 1; }

// The chroma a destination pixel must hold, from the source's accessor, by
// the siting rules: 4:2:0 into 4:2:2 repeats chroma on the upper row of a
// pair and averages on the lower (DV12's U the other way round), the last
// pair repeating the last row; I420 into S422 repeats without averaging;
// 4:2:2 into 4:2:0 averages the pair; Y400 gives 128.
uint32_t ExpectedChroma(const PixelAccess& src, uint32_t destination, Sample c, uint32_t x, uint32_t y)
{
    const eColorFormat s = src.image().format.colorFormat;
    const uint32_t h = src.image().format.dimension.height;
    // Has to come before the first read, since a Y400 source holds no chroma for the accessor to
    // return.
    if (s == QV_FORMAT_Y400)
        return 128;
    const uint32_t at = src.get(c, x, y);
    // With equal vertical sampling the chroma passes through unchanged; Y444 into Y444 also ends
    // here, as neither side is 4:2:0. For S422 a 4:2:0 sample is simply repeated on both rows of
    // its pair.
    if (Is420(s) == Is420(destination) || destination == QV_FORMAT_S422)
        return at;
    // Rows 2 and 3 both give the mean of source rows 2 and 3. The height must be even, or y | 1
    // would name a row below the image.
    if (!Is420(s)) // 4:2:2 into 4:2:0
        return Mean(src.get(c, x, y & ~1u), src.get(c, x, y | 1u));
    if (s == QV_FORMAT_DV12 && c == Sample::U) {
        // U belongs to the lower row of its pair, so odd rows take it as it is and row 0 has
        // nothing above to average with. Row 2 with U 10 above and 30 of its own gives 20.
        if (y % 2 == 1 || y == 0)
            return at;
        return Mean(src.get(c, x, y - 1), at);
    }
    // Row y + 1 lies in the next pair, so the read further down needs such a pair to exist. At
    // height 6 rows 1 and 3 are averaged and row 5 repeats its own chroma.
    if (y % 2 == 0 || y + 1 == h)
        return at;
    return Mean(at, src.get(c, x, y + 1));
}

// Gives the whole 16-bit word as the accessor returns it for P010 and P016, with the 8-bit sample
// in the high byte: 0xAB becomes 0xAB00. Other destinations are compared with the plain value.
uint32_t Stored(uint32_t destination, uint32_t v)
{
    return destination == QV_FORMAT_P010 || destination == QV_FORMAT_P016 ? v << 8 : v;
}

// BGR and BGRA are held against the family's reference row on the same
// images; everything else sample by sample.
void ExpectConverted(const IMAGE& destination, const IMAGE& source)
{
    // A failing ASSERT leaves only this function, not the test that called it, so callers go on to
    // their own later checks.
    const eColorFormat f = destination.format.colorFormat, s = source.format.colorFormat;
    const uint32_t w = destination.format.dimension.width, h = destination.format.dimension.height;
    if (f == QV_FORMAT_BGR || f == QV_FORMAT_BGRA) {
        // The colour arithmetic is not modelled here. Entry 0 of the family's table converts the
        // same source into a second image of the same format, and the two must agree byte for
        // byte.
        GuardedImage expected(destination.format, qvts::PlaneLayout{});
        IMAGE src = source;
        // These three keep V in plane 1, while the I420 kernels take U there. Exchanging pointers
        // and strides in a copy of the descriptor presents them as I420 and leaves the caller's
        // descriptor alone; IMC3 and IMC4 already have U first.
        if (s == QV_FORMAT_YV12 || s == QV_FORMAT_IMC1 || s == QV_FORMAT_IMC2) {
            std::swap(src.pvPlane[1], src.pvPlane[2]);
            std::swap(src.planeStride[1], src.planeStride[2]);
        }
        const bool bgr = f == QV_FORMAT_BGR;
        switch (s) {
        case QV_FORMAT_NV12:
            (bgr ? qv_convert_nv12_to_bgr_8u_namespace::impl::table[0].pFunction
                 : qv_convert_nv12_to_bgrx_8u_namespace::impl::table[0].pFunction)(expected.image(), &src);
            break;
        case QV_FORMAT_DV12:
            (bgr ? qv_convert_dv12_to_bgr_8u_namespace::impl::table[0].pFunction
                 : qv_convert_dv12_to_bgrx_8u_namespace::impl::table[0].pFunction)(expected.image(), &src);
            break;
        case QV_FORMAT_Y422:
            (bgr ? qv_convert_y422_to_bgr_8u_namespace::impl::table[0].pFunction
                 : qv_convert_y422_to_bgrx_8u_namespace::impl::table[0].pFunction)(expected.image(), &src);
            break;
        case QV_FORMAT_Y444:
            (bgr ? qv_convert_y444_to_bgr_8u_namespace::impl::table[0].pFunction
                 : qv_convert_y444_to_bgrx_8u_namespace::impl::table[0].pFunction)(expected.image(), &src);
            break;
        case QV_FORMAT_Y400:
            // No choice by destination is made here because Y400 is not served into BGRA.
            qv_convert_y400_to_bgr_8u_namespace::impl::table[0].pFunction(expected.image(), &src);
            break;
        // Reached by the six sources with separate 4:2:0 planes, which all look like I420 after
        // the exchange above.
        default:
            (bgr ? qv_convert_i420_to_bgr_8u_namespace::impl::table[0].pFunction
                 : qv_convert_i420_to_bgrx_8u_namespace::impl::table[0].pFunction)(expected.image(), &src);
        }
        const size_t bytes = bgr ? 3 : 4;
        for (uint32_t y = 0; y < h; ++y) {
            // The destination comes as a bare descriptor, so the row address is worked out from
            // its stride, in a signed type. The comparison covers w pixels and leaves row padding
            // out; for BGRA it includes the fourth byte.
            const auto* a = static_cast<const uint8_t*>(destination.pvPlane[0]) + ptrdiff_t{y} * destination.planeStride[0];
            const auto* b = expected.plane(0).row(y);
            ASSERT_EQ(std::memcmp(a, b, w * bytes), 0) << "row " << y;
        }
        return;
    }
    const PixelAccess d(destination), src(source);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            ASSERT_EQ(d.get(Sample::Y, x, y), Stored(f, src.get(Sample::Y, x, y))) << "Y at " << x << "," << y;
            // Y400 and S400 destinations end with the luma check.
            if (!d.has(Sample::U))
                continue;
            ASSERT_EQ(d.get(Sample::U, x, y), Stored(f, ExpectedChroma(src, f, Sample::U, x, y))) << "U at " << x << "," << y;
            ASSERT_EQ(d.get(Sample::V, x, y), Stored(f, ExpectedChroma(src, f, Sample::V, x, y))) << "V at " << x << "," << y;
            // No source here has an alpha channel, so the converter must fill in opaque alpha.
            if (f == QV_FORMAT_Y16A) {
                ASSERT_EQ(d.get(Sample::A, x, y), 255u) << "alpha at " << x << "," << y;
            }
        }
}

// Each list in Sources() supplies the pairs to run: FillSource writes the input and
// ExpectConverted judges the output. A destination that is served but missing from a list is not
// converted here.
TEST(PlanarSourceDispatchers, EveryServedDestinationGetsTheSourceSamplesInItsPlaces)
{
    // 32 x 6: a width every wrapper takes (DV12 and the blocks need 16), and
    // three 4:2:0 row pairs so that a middle pair is averaged.
    qv_conversion_tests::ExpectServedDestinationsConvert(
        Sources(), [](const Source& s) { return s.served; },
        [](eColorFormat code, eColorFormat) { return Format(code, 32, 6); }, FillSource, ExpectConverted, false);
}

// The helper is handed the dispatcher, a predicate for the codes it should serve and a way to
// build a format from any code and size. The lambdas capture the table entry by reference, which
// holds because the table is static.
TEST(PlanarSourceDispatchers, StatusOfEveryDestinationCode)
{
    for (const Source& s : Sources())
        qv_conversion_tests::ExpectStatusOfEveryDestinationCode(
            {s.dispatcher, s.format, [&](uint32_t code) { return Served(s, code); },
             [&](uint32_t code, uint32_t w, uint32_t h) { return Format(code, w, h); }, &FillSource, false});
}

TEST(PlanarSourceDispatchers, RefusalsWriteNothing)
{
    // Each entry gives the source, the destination, a shared width, one height for each image and
    // the expected status. The widths 712 and 24 each leave 8 pixels over after whole blocks of
    // 16; 31, 3 and 5 fail where samples are shared by pairs of columns or rows.
    qv_conversion_tests::ExpectRefusalsWriteNothing(
        {
            {"Y400 to BGRA has no kernel", QV_FORMAT_Y400, QV_FORMAT_BGRA, 32, 2, 2, QV_ERROR_BAD_FORMAT},
            {"NV12 to Y16A has no kernel", QV_FORMAT_NV12, QV_FORMAT_Y16A, 32, 2, 2, QV_ERROR_BAD_FORMAT},
            {"Y422 to NV12 has no kernel", QV_FORMAT_Y422, QV_FORMAT_NV12, 32, 2, 2, QV_ERROR_BAD_FORMAT},
            {"heights differ", QV_FORMAT_I420, QV_FORMAT_UYVY, 32, 2, 4, QV_ERROR_BAD_SIZE},
            {"DV12 takes blocks of 16 pixels", QV_FORMAT_DV12, QV_FORMAT_UYVY, 712, 2, 2, QV_ERROR_BAD_SIZE_ALIGN},
            {"I420 to Y16 likewise", QV_FORMAT_I420, QV_FORMAT_Y16, 24, 2, 2, QV_ERROR_BAD_SIZE_ALIGN},
            {"NV12 to I420 needs an even height", QV_FORMAT_NV12, QV_FORMAT_I420, 32, 3, 3, QV_ERROR_BAD_SIZE_ALIGN},
            {"Y400 to NV12 likewise", QV_FORMAT_Y400, QV_FORMAT_NV12, 32, 3, 3, QV_ERROR_BAD_SIZE_ALIGN},
            {"Y400 to I420 an even width", QV_FORMAT_Y400, QV_FORMAT_I420, 31, 2, 2, QV_ERROR_BAD_SIZE_ALIGN},
            {"Y422 to Y400 an even width", QV_FORMAT_Y422, QV_FORMAT_Y400, 31, 2, 2, QV_ERROR_BAD_SIZE_ALIGN},
            {"I420 to Y422 an even height", QV_FORMAT_I420, QV_FORMAT_Y422, 32, 5, 5, QV_ERROR_BAD_SIZE_ALIGN},
        },
        [](eColorFormat code, uint32_t w, uint32_t h, [[maybe_unused]] eColorFormat source) {
            // The format alone decides the image here, so the source code passed in goes unused.
            return MaybeImage(Format(code, w, h));
        },
        [](GuardedImage& source, [[maybe_unused]] std::mt19937_64& rng) { FillSource(*source.image()); });
}

// Odd widths where nothing needs pairs.
TEST(PlanarSourceDispatchers, LumaOnlyAndFourFourFourTakeOddWidths)
{
    // In these four conversions no chroma sample is shared between pixels, so neither size needs
    // to be even. A width of 33 leaves one pixel after two blocks of 16.
    for (const auto& [from, to] :
         {std::pair{QV_FORMAT_Y444, QV_FORMAT_Y400}, std::pair{QV_FORMAT_Y400, QV_FORMAT_BGR},
          std::pair{QV_FORMAT_Y400, QV_FORMAT_Y444}, std::pair{QV_FORMAT_Y444, QV_FORMAT_BGR}}) {
        SCOPED_TRACE(testing::Message() << from << " to " << to);
        GuardedImage source(Format(from, 33, 3), qvts::PlaneLayout{});
        FillSource(*source.image());
        GuardedImage destination(Format(to, 33, 3), qvts::PlaneLayout{});
        ASSERT_EQ(qvConvertImage(destination.image(), source.image()), QV_STATUS_OK);
        ExpectConverted(*destination.image(), *source.image());
        EXPECT_EQ(destination.damage(), "");
    }
}

// IMC1 and IMC3 given with plane 0 only: chroma is read from their own
// default positions (full-stride chroma lines, V first for IMC1).
TEST(PlanarSourceDispatchers, ImcGivenOnlyPlaneZeroReadsItsOwnChromaPositions)
{
    for (const eColorFormat f : {QV_FORMAT_IMC1, QV_FORMAT_IMC3, QV_FORMAT_IMC2, QV_FORMAT_IMC4}) {
        SCOPED_TRACE(f);
        // 1024 bytes: luma takes 4 rows of 64, or 256, and the other 768 leave room for chroma at
        // full-stride lines.
        std::vector<uint8_t> bytes(64 * 4 * 2 + 64 * 8, 0);
        // Planes 1 and 2 stay null with stride 0, so the accessor and the converter must each work
        // out the chroma positions. If they disagreed, the chroma read back from the UYVY image
        // would differ.
        IMAGE source{};
        source.format = Format(f, 32, 4);
        source.pvPlane[0] = bytes.data();
        source.planeStride[0] = 64;
        FillSource(source);
        GuardedImage destination(Format(QV_FORMAT_UYVY, 32, 4), qvts::PlaneLayout{});
        ASSERT_EQ(qvConvertImage(destination.image(), &source), QV_STATUS_OK);
        ExpectConverted(*destination.image(), source);
    }
}

TEST(PlanarSourceDispatchers, Yv12AndI420ExchangeChromaAndI420ToY400CopiesLuma)
{
    GuardedImage i420(Format(QV_FORMAT_I420, 16, 4), qvts::PlaneLayout{});
    FillSource(*i420.image());
    GuardedImage yv12(Format(QV_FORMAT_YV12, 16, 4), qvts::PlaneLayout{});
    ASSERT_EQ(qvConvertImage(yv12.image(), i420.image()), QV_STATUS_OK);
    // Compares raw plane bytes, 8 per chroma row at width 16, instead of going through the
    // accessor, which would hide where each plane lies. The next check takes row 1, so that a
    // wrong chroma stride shows as well.
    EXPECT_EQ(std::memcmp(yv12.plane(1).row(0), i420.plane(2).row(0), 8), 0) << "V in plane 1";
    EXPECT_EQ(std::memcmp(yv12.plane(2).row(1), i420.plane(1).row(1), 8), 0) << "U in plane 2";
    GuardedImage back(Format(QV_FORMAT_I420, 16, 4), qvts::PlaneLayout{});
    // The second exchange undoes the first, so the result must be the I420 image that the test
    // began with.
    ASSERT_EQ(qvConvertImage(back.image(), yv12.image()), QV_STATUS_OK);
    EXPECT_TRUE(back.same_pixels(i420));
    GuardedImage copy(Format(QV_FORMAT_I420, 16, 4), qvts::PlaneLayout{});
    ASSERT_EQ(qvConvertImage(copy.image(), i420.image()), QV_STATUS_OK);
    EXPECT_TRUE(copy.same_pixels(i420));

    GuardedImage luma(Format(QV_FORMAT_Y400, 16, 4), qvts::PlaneLayout{});
    ASSERT_EQ(qvConvertImage(luma.image(), i420.image()), QV_STATUS_OK);
    // Rows are compared one at a time because the two images may have different strides.
    for (uint32_t y = 0; y < 4; ++y)
        EXPECT_EQ(std::memcmp(luma.plane(0).row(y), i420.plane(0).row(y), 16), 0) << y;
    EXPECT_EQ(luma.damage(), "");
}

TEST(PlanarSourceDispatchers, I420ToY422DoublesChromaRowsWithTheirMean)
{
    GuardedImage source(Format(QV_FORMAT_I420, 2, 4), qvts::PlaneLayout{});
    const PixelAccess s(*source.image());
    // Luma rows 0 and 2 address the first and second chroma rows. V is the complement, so U is 10
    // and 21 while V is 245 and 234.
    for (const auto& [x, y, u] : {std::tuple{0u, 0u, 10u}, std::tuple{0u, 2u, 21u}}) {
        s.set(Sample::U, x, y, u);
        s.set(Sample::V, x, y, 255 - u);
    }
    GuardedImage d4(Format(QV_FORMAT_Y422, 2, 4), qvts::PlaneLayout{});
    ASSERT_EQ(QuovantSoftware::qvConvertI420ToY422_8u(d4.image(), source.image()), QV_STATUS_OK);
    // Row 1 is (10 + 21 + 1) >> 1 = 16 for U and (245 + 234 + 1) >> 1 = 240 for V. Both round up,
    // so the V mean is not the complement of the U mean, which would be 239.
    const uint32_t wantU[] = {10, 16, 21, 21}, wantV[] = {245, 240, 234, 234};
    for (uint32_t y = 0; y < 4; ++y) {
        EXPECT_EQ(d4.plane(1).row(y)[0], wantU[y]) << y;
        EXPECT_EQ(d4.plane(2).row(y)[0], wantV[y]) << y;
    }
    EXPECT_EQ(d4.damage(), "");

    // With two rows the only pair is also the last, so row 1 repeats 77 instead of reading a
    // chroma row that does not exist.
    GuardedImage d2(Format(QV_FORMAT_Y422, 2, 2), qvts::PlaneLayout{});
    GuardedImage s2(Format(QV_FORMAT_I420, 2, 2), qvts::PlaneLayout{});
    s2.plane(1).row(0)[0] = 77;
    ASSERT_EQ(QuovantSoftware::qvConvertI420ToY422_8u(d2.image(), s2.image()), QV_STATUS_OK);
    EXPECT_EQ(d2.plane(1).row(0)[0], 77);
    EXPECT_EQ(d2.plane(1).row(1)[0], 77);
    EXPECT_EQ(d2.damage(), "");
}

// Every composite answers 0x0 with nothing touched (placeholder planes).
TEST(PlanarSourceDispatchers, CompositesAtZeroSizeTouchNothing)
{
    using namespace QuovantSoftware;
    // Called directly rather than through qvConvertImage, so the zero-size answer has to come from
    // each function itself.
    const dispatcher_t composites[] = {
        &qvConvertI420ToNV12_8u, &qvConvertI420ToP01X_8u16u, &qvConvertI420ToS422_8u16u, &qvConvertI420ToY422_8u,
        &qvConvertNV12ToI420_8u, &qvConvertNV12ToP01X_8u16u, &qvConvertY422ToI420_8u,   &qvConvertY422ToY400_8u,
        &qvConvertY444ToY400_8u, &qvConvertY400ToI420_8u,    &qvConvertY400ToY444_8u,
    };
    for (const dispatcher_t c : composites) {
        IMAGE d{}, s{};
        for (size_t p = 0; p < 3; ++p) {
            // Address 1 is not null, so a null check alone cannot explain the result, and reading
            // or writing through it would fault. The size is 0 x 0 from the value initialisation
            // above.
            d.pvPlane[p] = s.pvPlane[p] = reinterpret_cast<void*>(uintptr_t{1});
            d.planeStride[p] = s.planeStride[p] = 64;
        }
        EXPECT_EQ(c(&d, &s), QV_STATUS_OK);
    }
}

TEST(PlanarSourceDispatchers, Y400GivesNeutralChroma)
{
    GuardedImage source(Format(QV_FORMAT_Y400, 16, 4), qvts::PlaneLayout{});
    FillSource(*source.image());
    for (const eColorFormat f : {QV_FORMAT_NV12, QV_FORMAT_YV12, QV_FORMAT_I420, QV_FORMAT_Y444}) {
        SCOPED_TRACE(f);
        GuardedImage destination(Format(f, 16, 4), qvts::PlaneLayout{});
        ASSERT_EQ(qvConvertImage(destination.image(), source.image()), QV_STATUS_OK);
        ExpectConverted(*destination.image(), *source.image());
        // ExpectConverted has compared the pixels through the accessor; this looks at the chroma
        // planes' own bytes. The number of planes varies, as NV12 has one chroma plane and the
        // others have two, hence the has_plane test.
        for (size_t p = 1; p < destination.planes(); ++p) {
            if (!destination.has_plane(p))
                continue;
            for (size_t y = 0; y < destination.plane(p).height(); ++y)
                for (size_t x = 0; x < destination.plane(p).width(); ++x)
                    ASSERT_EQ(destination.plane(p).row(y)[x], 128) << p << " " << x << "," << y;
        }
        EXPECT_EQ(destination.damage(), "");
    }
}

TEST(PlanarSourceDispatchers, Nv12ToP010WritesSixteenBitPlanes)
{
    GuardedImage source(Format(QV_FORMAT_NV12, 4, 2), qvts::PlaneLayout{});
    // Two U, V pairs, (16, 240) and (17, 241), with neighbouring values so that a swap within a
    // pair or between pairs is seen.
    const uint8_t chroma[4] = {16, 240, 17, 241};
    std::memcpy(source.plane(1).row(0), chroma, 4);
    source.plane(0).row(1)[3] = 0xAB;
    GuardedImage destination(Format(QV_FORMAT_P010, 4, 2), qvts::PlaneLayout{});
    ASSERT_EQ(qvConvertImage(destination.image(), source.image()), QV_STATUS_OK);
    // Each sample becomes a little-endian word with a zero low byte, so 16 is stored as 0, 16.
    // Luma sample 3 of row 1 lands in bytes 6 and 7 in the same way.
    const uint8_t wantChroma[8] = {0, 16, 0, 240, 0, 17, 0, 241};
    EXPECT_EQ(std::memcmp(destination.plane(1).row(0), wantChroma, 8), 0);
    EXPECT_EQ(destination.plane(0).row(1)[6], 0);
    EXPECT_EQ(destination.plane(0).row(1)[7], 0xAB);
    EXPECT_EQ(destination.damage(), "");
}

TEST(PlanarSourceDispatchers, Dv12TakesWidth720AndRefuses712)
{
    // 720 is 45 blocks of 16 pixels, and 712 leaves half a block over. The source needs no filling
    // because only the status is checked.
    for (const auto& [width, expected] : {std::pair{720u, QV_STATUS_OK}, std::pair{712u, QV_ERROR_BAD_SIZE_ALIGN}}) {
        GuardedImage source(Format(QV_FORMAT_DV12, width, 2), qvts::PlaneLayout{});
        GuardedImage destination(Format(QV_FORMAT_UYVY, width, 2), qvts::PlaneLayout{});
        EXPECT_EQ(qvConvertImage(destination.image(), source.image()), expected) << width;
    }
}

// ---- the kernels' worked values ------------------------------------------

// Runs every row of a family this processor has on the same images and
// gives row 0's result; every row must agree.
template <class Impl>
void RunEveryRow(GuardedImage& destination, const GuardedImage& source)
{
    // Taken before the first run, so that each table entry can start from the same destination
    // bytes. Without that, a kernel that skips some pixels would find them already written by the
    // one before it and pass.
    const auto before = Snapshot(destination);
    std::vector<std::vector<uint8_t>> first;
    for (size_t i = 0; i < Impl::tableSize; ++i) {
        // Skips an entry that needs a processor feature this machine lacks. Entry 0 must need
        // none: it sets the result that the others are held against.
        if ((Impl::table[i].requiredCpu & ~qvGetCpuType()) != 0)
            continue;
        // Runs over the rows of the planes in the order Snapshot stored them; both walks must keep
        // the same order or rows would be restored into the wrong place.
        size_t k = 0;
        for (size_t p = 0; p < destination.planes(); ++p)
            if (destination.has_plane(p))
                for (size_t y = 0; y < destination.plane(p).height(); ++y, ++k)
                    if (!before[k].empty())
                        std::memcpy(destination.plane(p).row(y), before[k].data(), before[k].size());
        // After the loop the destination holds the output of the last entry that ran, which equals
        // that of entry 0 when the comparisons pass. The callers read their worked values from it.
        Impl::table[i].pFunction(destination.image(), source.image());
        if (i == 0)
            first = Snapshot(destination);
        else
            EXPECT_EQ(Snapshot(destination), first) << Impl::names[i];
    }
    // Checked once at the end, which covers the writes of the entries run before.
    EXPECT_EQ(destination.damage(), "");
}

TEST(FourTwoZeroKernels, WorkedValues)
{
    // 2 x 2 I420 into UYVY: the only pair repeats chroma row 0.
    {
        GuardedImage s(Format(QV_FORMAT_I420, 2, 2), qvts::PlaneLayout{});
        s.plane(0).row(0)[0] = 10, s.plane(0).row(0)[1] = 20, s.plane(0).row(1)[0] = 30, s.plane(0).row(1)[1] = 40;
        s.plane(1).row(0)[0] = 100, s.plane(2).row(0)[0] = 200;
        GuardedImage d(Format(QV_FORMAT_UYVY, 2, 2), qvts::PlaneLayout{});
        RunEveryRow<qv_convert_i420_to_uyvy_8u_namespace::impl>(d, s);
        // UYVY bytes run U, Y, V, Y. Luma differs between the rows while 100 and 200 stand in
        // both.
        const uint8_t r0[] = {100, 10, 200, 20}, r1[] = {100, 30, 200, 40};
        EXPECT_EQ(std::memcmp(d.plane(0).row(0), r0, 4), 0);
        EXPECT_EQ(std::memcmp(d.plane(0).row(1), r1, 4), 0);
    }
    // 2 x 4 with U rows (100, 101), (0, 255) and (0, 1): the odd row takes
    // the mean rounded up, the last pair the last row.
    for (const auto& [a, b, mean] : {std::tuple{100, 101, 101}, std::tuple{0, 255, 128}, std::tuple{0, 1, 1}}) {
        // Two chroma rows make two pairs, so row 1 is the averaged one and rows 2 and 3 take b
        // unchanged. The case 0 and 1 gives 1, where truncation would give 0.
        GuardedImage s(Format(QV_FORMAT_I420, 2, 4), qvts::PlaneLayout{});
        s.plane(1).row(0)[0] = static_cast<uint8_t>(a), s.plane(1).row(1)[0] = static_cast<uint8_t>(b);
        GuardedImage d(Format(QV_FORMAT_UYVY, 2, 4), qvts::PlaneLayout{});
        RunEveryRow<qv_convert_i420_to_uyvy_8u_namespace::impl>(d, s);
        EXPECT_EQ(d.plane(0).row(0)[0], a);
        EXPECT_EQ(d.plane(0).row(1)[0], mean);
        EXPECT_EQ(d.plane(0).row(2)[0], b);
        EXPECT_EQ(d.plane(0).row(3)[0], b);
    }
    // NV12 plane-1 bytes 10, 20 over 30, 41: the odd row's pair is U 20, V 31.
    {
        GuardedImage s(Format(QV_FORMAT_NV12, 2, 4), qvts::PlaneLayout{});
        s.plane(1).row(0)[0] = 10, s.plane(1).row(0)[1] = 20, s.plane(1).row(1)[0] = 30, s.plane(1).row(1)[1] = 41;
        GuardedImage d(Format(QV_FORMAT_UYVY, 2, 4), qvts::PlaneLayout{});
        RunEveryRow<qv_convert_nv12_to_uyvy_8u_namespace::impl>(d, s);
        EXPECT_EQ(d.plane(0).row(1)[0], 20);
        EXPECT_EQ(d.plane(0).row(1)[2], 31);
    }
    // Y16X: bytes 16 to 31 of every block are 255 whatever the source.
    {
        GuardedImage s(Format(QV_FORMAT_I420, 32, 2), qvts::PlaneLayout{});
        FillSource(*s.image());
        GuardedImage d(Format(QV_FORMAT_Y16A, 32, 2), qvts::PlaneLayout{});
        RunEveryRow<qv_convert_i420_to_y16x_8u_namespace::impl>(d, s);
        // A block holds 16 pixels in 48 bytes, so 32 pixels make two blocks and the second one's
        // constant bytes start at 48 + 16 = 64.
        for (uint32_t y = 0; y < 2; ++y)
            for (size_t block = 0; block < 2; ++block)
                for (size_t i = 16; i < 32; ++i)
                    ASSERT_EQ(d.plane(0).row(y)[48 * block + i], 255);
    }
    // Height 0 leaves the destination as it was.
    {
        GuardedImage s(Format(QV_FORMAT_I420, 16, 2), qvts::PlaneLayout{});
        GuardedImage d(Format(QV_FORMAT_UYVY, 16, 2), qvts::PlaneLayout{});
        std::mt19937_64 rng(3);
        d.fill_random(rng);
        const auto before = Snapshot(d);
        // A copy of the descriptor that still points at the real planes, so a row written in spite
        // of height 0 would change the snapshot. The source keeps its two rows.
        IMAGE zero = *d.image();
        zero.format.dimension.height = 0;
        // RunEveryRow needs a GuardedImage and cannot take the altered descriptor, so the table is
        // walked here with the same test of processor features.
        for (size_t i = 0; i < qv_convert_i420_to_uyvy_8u_namespace::impl::tableSize; ++i)
            if ((qv_convert_i420_to_uyvy_8u_namespace::impl::table[i].requiredCpu & ~qvGetCpuType()) == 0)
                qv_convert_i420_to_uyvy_8u_namespace::impl::table[i].pFunction(&zero, s.image());
        EXPECT_EQ(Snapshot(d), before);
    }
}

// The placements the vector rows' paths turn on, every row against row 0:
// a 2-pixel row at 16n + 4 (one pair step), 70 pixels at 64n + 4 (pair
// steps to 16 bytes, 8-pixel steps to 64, one main step, a tail), and the
// P01X chroma of 20 pairs at 64n + 8.
TEST(FourTwoZeroKernels, VectorPathPlacements)
{
    // The offset is a request to the image class; the check confirms that the plane really starts
    // there, modulo 64. Without it a change in the allocation could leave the vector paths
    // untested while the test still passed. ASSERT is not possible in a lambda that returns a
    // value.
    const auto placed = [](eColorFormat f, uint32_t w, uint32_t h, size_t offset, size_t plane, size_t at) {
        auto image = std::make_unique<GuardedImage>(Format(f, w, h), qvts::PlaneLayout{0, false, offset});
        EXPECT_EQ(reinterpret_cast<uintptr_t>(image->image()->pvPlane[plane]) % 64, at) << f << " " << w;
        return image;
    };
    std::mt19937_64 rng(13);
    // 70 pixels are 140 bytes. From offset 4, three pair steps reach 16, three 8-pixel steps reach
    // 64, a main step takes 32 pixels, and 8 remain for the tail: 6 + 24 + 32 + 8 = 70.
    for (const auto& [w, offset, at] : {std::tuple{2u, size_t{4}, size_t{4}}, std::tuple{70u, size_t{4}, size_t{4}},
                                        std::tuple{2u, size_t{20}, size_t{20}}}) {
        SCOPED_TRACE(testing::Message() << "width " << w << " at " << at);
        for (const eColorFormat from : {QV_FORMAT_I420, QV_FORMAT_NV12}) {
            GuardedImage s(Format(from, w, 4), qvts::PlaneLayout{});
            s.fill_random(rng);
            auto uyvy = placed(QV_FORMAT_UYVY, w, 4, offset, 0, at);
            auto yuy2 = placed(QV_FORMAT_YUY2, w, 4, offset, 0, at);
            if (from == QV_FORMAT_I420) {
                RunEveryRow<qv_convert_i420_to_uyvy_8u_namespace::impl>(*uyvy, s);
                RunEveryRow<qv_convert_i420_to_yuy2_8u_namespace::impl>(*yuy2, s);
            } else {
                RunEveryRow<qv_convert_nv12_to_uyvy_8u_namespace::impl>(*uyvy, s);
                RunEveryRow<qv_convert_nv12_to_yuy2_8u_namespace::impl>(*yuy2, s);
            }
        }
        // Two rows are enough for a 4:2:2 source, as no row is averaged; the S420 image below has
        // four so that one is. Both use 10-bit samples.
        GuardedImage s16(Format(QV_FORMAT_S422, w, 2, 2, 2), qvts::PlaneLayout{});
        s16.fill_random(rng);
        auto yuy2 = placed(QV_FORMAT_YUY2, w, 2, offset, 0, at);
        RunEveryRow<qv_convert_s422_to_yuy2_16u8u_namespace::impl>(*yuy2, s16);
        GuardedImage s420(Format(QV_FORMAT_S420, w, 4, 2, 2), qvts::PlaneLayout{});
        s420.fill_random(rng);
        auto uyvy = placed(QV_FORMAT_UYVY, w, 4, offset, 0, at);
        RunEveryRow<qv_convert_s420_to_yxyz_16u8u_namespace::impl>(*uyvy, s420);
    }
    GuardedImage i420(Format(QV_FORMAT_I420, 40, 4), qvts::PlaneLayout{});
    i420.fill_random(rng);
    // Here plane 1 is the one that must be placed. 20 pairs of 4 bytes make 80 bytes: 56 of them
    // reach the next 64-byte line and 24 follow.
    auto p010 = std::make_unique<GuardedImage>(Format(QV_FORMAT_P010, 40, 4), qvts::PlaneLayout{0, false, 8});
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p010->image()->pvPlane[1]) % 64, 8u);
    RunEveryRow<qv_convert_i420_to_p01x_chroma_8u16u_namespace::impl>(*p010, i420);
}

// Width 0 writes nothing in any row (the registry's sweep starts at the
// family's width step). Rows of no bytes get a byte of padding, so that the
// guards have something to hold.
TEST(FourTwoZeroKernels, WidthZeroWritesNothing)
{
    const qvts::PlaneLayout padded{1, false, 0};
    // The table is passed as an empty object only so that its type can be deduced. The destination
    // is filled with random bytes, which makes a stray write visible.
    const auto run = [&](eColorFormat from, eColorFormat to, auto impl, uint8_t depth = 0) {
        SCOPED_TRACE(testing::Message() << from << " to " << to);
        GuardedImage s(Format(from, 0, 4, depth, depth), padded);
        GuardedImage d(Format(to, 0, 4), padded);
        std::mt19937_64 rng(to);
        d.fill_random(rng);
        const auto before = Snapshot(d);
        // RunEveryRow only shows that the table's entries agree; the comparison after it shows
        // that they left the destination alone.
        RunEveryRow<decltype(impl)>(d, s);
        EXPECT_EQ(Snapshot(d), before);
    };
    // Kept by hand: a family added elsewhere is not tested at width 0 here until it has a line.
    // The 16-bit sources pass a depth of 2.
    run(QV_FORMAT_I420, QV_FORMAT_UYVY, qv_convert_i420_to_uyvy_8u_namespace::impl{});
    run(QV_FORMAT_I420, QV_FORMAT_YUY2, qv_convert_i420_to_yuy2_8u_namespace::impl{});
    run(QV_FORMAT_NV12, QV_FORMAT_UYVY, qv_convert_nv12_to_uyvy_8u_namespace::impl{});
    run(QV_FORMAT_NV12, QV_FORMAT_YUY2, qv_convert_nv12_to_yuy2_8u_namespace::impl{});
    run(QV_FORMAT_I420, QV_FORMAT_Y16, qv_convert_i420_to_y16_8u_namespace::impl{});
    run(QV_FORMAT_I420, QV_FORMAT_Y16A, qv_convert_i420_to_y16x_8u_namespace::impl{});
    run(QV_FORMAT_DV12, QV_FORMAT_UYVY, qv_convert_dv12_to_uyvy_8u_namespace::impl{});
    run(QV_FORMAT_DV12, QV_FORMAT_Y16, qv_convert_dv12_to_y16_8u_namespace::impl{});
    run(QV_FORMAT_I420, QV_FORMAT_P010, qv_convert_i420_to_p01x_chroma_8u16u_namespace::impl{});
    run(QV_FORMAT_S422, QV_FORMAT_UYVY, qv_convert_s422_to_uyvy_16u8u_namespace::impl{}, 2);
    run(QV_FORMAT_S422, QV_FORMAT_YUY2, qv_convert_s422_to_yuy2_16u8u_namespace::impl{}, 2);
    run(QV_FORMAT_S420, QV_FORMAT_YVYU, qv_convert_s420_to_yxyz_16u8u_namespace::impl{}, 2);
}

// The AVX-512 row over emulated instructions (qv_from_420_emulated_rows.cpp)
// against row 0, on every processor: every even width to 130 and a frame
// line, destinations at every 4-byte step of a 64-byte line and off 4.
TEST(FourTwoZeroKernels, P01xAvx512RowOverEmulatedInstructions)
{
    using impl = qv_convert_i420_to_p01x_chroma_8u16u_namespace::impl;
    std::mt19937_64 rng(17);
    std::vector<uint32_t> widths;
    for (uint32_t w = 0; w <= 130; w += 2)
        widths.push_back(w);
    widths.push_back(1920);
    for (const uint32_t width : widths) {
        // A U, V pair takes 4 bytes. Offset 2 can never reach a 64-byte boundary in whole pairs,
        // while from 60 the first pair does so at once.
        for (const size_t offset : {size_t{0}, size_t{2}, size_t{4}, size_t{8}, size_t{36}, size_t{60}}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " offset " << offset);
            GuardedImage s(Format(QV_FORMAT_I420, width, 4), qvts::PlaneLayout{1, false, 0});
            s.fill_random(rng);
            GuardedImage a(Format(QV_FORMAT_P010, width, 4), qvts::PlaneLayout{1, false, offset});
            a.fill_random(rng);
            GuardedImage b(Format(QV_FORMAT_P010, width, 4), qvts::PlaneLayout{1, false, offset});
            // Both destinations start from the same random bytes, luma included, although the
            // kernel writes chroma. The snapshots further down then differ if either run touches
            // something that the other leaves alone.
            b.plane(1).copy_from(a.plane(1));
            b.plane(0).copy_from(a.plane(0));
            impl::table[0].pFunction(a.image(), s.image());
            qv_convert_i420_to_p01x_chroma_8u16u_avx512bwvl_emulated(b.image(), s.image());
            ASSERT_TRUE(a.same_pixels(b));
            ASSERT_EQ(Snapshot(a), Snapshot(b));
            ASSERT_EQ(b.damage(), "");
        }
    }
    // Tells a reader of the log that the emulated code ran, so that a pass is not taken as proof
    // of the native instructions.
    std::printf("[ rows     ] qv_convert_i420_to_p01x_chroma_8u16u: ran avx512bwvl emulated (not the native row)\n");
}

// DV12: V sited on the upper row of a pair, U on the lower.
TEST(FourTwoZeroKernels, Dv12WorkedImages)
{
    GuardedImage s(Format(QV_FORMAT_DV12, 16, 4), qvts::PlaneLayout{});
    // The eight pairs of a row are alike, so one expected value per row serves the whole width: U
    // is 10 then 30, V is 20 then 41.
    for (size_t j = 0; j < 8; ++j) {
        s.plane(1).row(0)[2 * j] = 10, s.plane(1).row(0)[2 * j + 1] = 20;
        s.plane(1).row(1)[2 * j] = 30, s.plane(1).row(1)[2 * j + 1] = 41;
    }
    // U is averaged on row 2, (10 + 30 + 1) >> 1 = 20, and V on row 1, (20 + 41 + 1) >> 1 = 31.
    // The other rows carry a chroma row as it is.
    const uint8_t wantU[] = {10, 10, 20, 30}, wantV[] = {20, 31, 41, 41};
    {
        GuardedImage d(Format(QV_FORMAT_UYVY, 16, 4), qvts::PlaneLayout{});
        RunEveryRow<qv_convert_dv12_to_uyvy_8u_namespace::impl>(d, s);
        for (uint32_t y = 0; y < 4; ++y)
            for (size_t j = 0; j < 8; ++j) {
                ASSERT_EQ(d.plane(0).row(y)[4 * j], wantU[y]) << y;
                ASSERT_EQ(d.plane(0).row(y)[4 * j + 2], wantV[y]) << y;
            }
    }
    {
        GuardedImage d(Format(QV_FORMAT_YVYU, 16, 4), qvts::PlaneLayout{});
        RunEveryRow<qv_convert_dv12_to_yvyu_8u_namespace::impl>(d, s);
        // YVYU puts V in byte 1 and U in byte 3, the reverse of UYVY's order, so row 1 shows 31
        // before 10.
        EXPECT_EQ(d.plane(0).row(1)[1], 31);
        EXPECT_EQ(d.plane(0).row(1)[3], 10);
    }
    {
        GuardedImage d(Format(QV_FORMAT_Y16, 16, 4), qvts::PlaneLayout{});
        RunEveryRow<qv_convert_dv12_to_y16_8u_namespace::impl>(d, s);
        // A 16-pixel block holds 16 luma bytes, then 8 of U and 8 of V. Row 2 has the averaged U
        // and the second V row unchanged.
        for (size_t i = 16; i < 24; ++i)
            EXPECT_EQ(d.plane(0).row(2)[i], 20);
        for (size_t i = 24; i < 32; ++i)
            EXPECT_EQ(d.plane(0).row(2)[i], 41);
    }
    // 16 x 2: both rows carry chroma row 0 unchanged.
    {
        GuardedImage s2(Format(QV_FORMAT_DV12, 16, 2), qvts::PlaneLayout{});
        std::memcpy(s2.plane(1).row(0), s.plane(1).row(0), 16);
        GuardedImage d(Format(QV_FORMAT_UYVY, 16, 2), qvts::PlaneLayout{});
        RunEveryRow<qv_convert_dv12_to_uyvy_8u_namespace::impl>(d, s2);
        for (uint32_t y = 0; y < 2; ++y) {
            EXPECT_EQ(d.plane(0).row(y)[0], 10);
            EXPECT_EQ(d.plane(0).row(y)[2], 20);
        }
    }
}

TEST(FourTwoZeroKernels, ChromaPlanesWorkedValues)
{
    GuardedImage nv12(Format(QV_FORMAT_NV12, 4, 2), qvts::PlaneLayout{});
    const uint8_t pairs[4] = {16, 240, 17, 241};
    std::memcpy(nv12.plane(1).row(0), pairs, 4);
    GuardedImage i420(Format(QV_FORMAT_I420, 4, 2), qvts::PlaneLayout{});
    // Splits the pairs (16, 240) and (17, 241) into U 16, 17 and V 240, 241. The reverse kernel
    // further down must then rebuild the four original bytes.
    RunEveryRow<qv_convert_nv12_to_i420_chroma_8u_namespace::impl>(i420, nv12);
    EXPECT_EQ(i420.plane(1).row(0)[0], 16);
    EXPECT_EQ(i420.plane(1).row(0)[1], 17);
    EXPECT_EQ(i420.plane(2).row(0)[0], 240);
    EXPECT_EQ(i420.plane(2).row(0)[1], 241);
    GuardedImage back(Format(QV_FORMAT_NV12, 4, 2), qvts::PlaneLayout{});
    RunEveryRow<qv_convert_i420_to_nv12_chroma_8u_namespace::impl>(back, i420);
    EXPECT_EQ(std::memcmp(back.plane(1).row(0), pairs, 4), 0);

    GuardedImage s(Format(QV_FORMAT_I420, 2, 2), qvts::PlaneLayout{});
    s.plane(1).row(0)[0] = 0x80, s.plane(2).row(0)[0] = 0x10;
    GuardedImage p010(Format(QV_FORMAT_P010, 2, 2), qvts::PlaneLayout{});
    RunEveryRow<qv_convert_i420_to_p01x_chroma_8u16u_namespace::impl>(p010, s);
    // U comes first, and each value sits in the high byte of its little-endian word.
    const uint8_t want[] = {0x00, 0x80, 0x00, 0x10};
    EXPECT_EQ(std::memcmp(p010.plane(1).row(0), want, 4), 0);
}

// The NV12 <-> I420 chroma rows at every even width to 260 and a frame
// line, the interleaved plane at odd and line-crossing offsets: every row
// this processor runs writes row 0's bytes and nothing past a row.
TEST(FourTwoZeroKernels, ChromaPlaneRowsAtEveryWidth)
{
    std::mt19937_64 rng(19);
    std::vector<uint32_t> widths;
    for (uint32_t w = 0; w <= 260; w += 2)
        widths.push_back(w);
    widths.push_back(1920);
    for (const uint32_t w : widths)
        for (const size_t offset : {size_t{0}, size_t{1}, size_t{2}, size_t{36}, size_t{62}}) {
            SCOPED_TRACE(testing::Message() << "width " << w << " offset " << offset);
            GuardedImage nv12(Format(QV_FORMAT_NV12, w, 4), qvts::PlaneLayout{1, false, offset});
            GuardedImage i420(Format(QV_FORMAT_I420, w, 4), qvts::PlaneLayout{1, false, offset});
            // Both images are filled because each serves once as destination, and old bytes that
            // happened to match would hide a missing write.
            nv12.fill_random(rng);
            i420.fill_random(rng);
            RunEveryRow<qv_convert_nv12_to_i420_chroma_8u_namespace::impl>(i420, nv12);
            // Reads the I420 chroma just produced, so this run also covers the way back at the
            // same width and offset.
            RunEveryRow<qv_convert_i420_to_nv12_chroma_8u_namespace::impl>(nv12, i420);
        }
}

// ---- 16-bit to 8-bit ------------------------------------------------------

void SetWord(GuardedImage& image, size_t plane, uint32_t y, uint32_t x, uint32_t v)
{
    // Keeps the low 16 bits. x counts samples, hence the factor 2, and memcpy is used because a
    // plane placed at an odd offset is not aligned for a 16-bit store.
    const uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(image.plane(plane).row(y) + 2 * size_t{x}, &w, 2);
}

TEST(SixteenBitKernels, WorkedValues)
{
    // s = 2: 1023, 1021, 514, 2, 1 reduce to 255, 255, 129, 1, 0.
    {
        GuardedImage s(Format(QV_FORMAT_S422, 10, 1, 2, 2), qvts::PlaneLayout{});
        // The rule is (v + 2) >> 2, then a clamp: 1023 gives 256 and is cut to 255, 514 gives 129,
        // 2 gives 1, and 1 gives 0.
        const uint32_t in[] = {1023, 1021, 514, 2, 1, 0, 0, 0, 0, 0}, want[] = {255, 255, 129, 1, 0};
        for (uint32_t x = 0; x < 10; ++x)
            SetWord(s, 0, 0, x, in[x]);
        GuardedImage d(Format(QV_FORMAT_YUY2, 10, 1), qvts::PlaneLayout{});
        RunEveryRow<qv_convert_s422_to_yuy2_16u8u_namespace::impl>(d, s);
        for (uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(d.plane(0).row(0)[2 * x], want[x]) << x;
    }
    // s = 0: a stray 300 becomes 255; s = 8: 65535 gives 255, 32768 128.
    for (const auto& [depth, v, want] : {std::tuple{0, 300, 255}, std::tuple{0, 255, 255}, std::tuple{8, 65535, 255},
                                         std::tuple{8, 32768, 128}}) {
        // At depth 8 the rule is (v + 128) >> 8: 65535 gives 256, clamped to 255, and 32768 gives
        // 128. The same word goes into luma and U so that both depths are exercised.
        GuardedImage s(Format(QV_FORMAT_S422, 2, 1, uint8_t(depth), uint8_t(depth)), qvts::PlaneLayout{});
        SetWord(s, 0, 0, 0, v);
        SetWord(s, 1, 0, 0, v);
        GuardedImage d(Format(QV_FORMAT_UYVY, 2, 1), qvts::PlaneLayout{});
        RunEveryRow<qv_convert_s422_to_uyvy_16u8u_namespace::impl>(d, s);
        EXPECT_EQ(d.plane(0).row(0)[1], want) << v;
        EXPECT_EQ(d.plane(0).row(0)[0], want) << v;
    }
    // S420 with s_C = 2, U rows 512 and 515: the odd row takes
    // (512 + 515 + 4) >> 3 = 128, not the mean of the reduced 128 and 129.
    {
        GuardedImage s(Format(QV_FORMAT_S420, 2, 4, 2, 2), qvts::PlaneLayout{});
        SetWord(s, 1, 0, 0, 512);
        SetWord(s, 1, 1, 0, 515);
        for (const eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YVYU}) {
            GuardedImage d(Format(f, 2, 4), qvts::PlaneLayout{});
            RunEveryRow<qv_convert_s420_to_yxyz_16u8u_namespace::impl>(d, s);
            // U is byte 0 in UYVY and byte 3 in YVYU; the one kernel family has to tell them apart
            // by the destination's format.
            const size_t u = f == QV_FORMAT_UYVY ? 0 : 3;
            EXPECT_EQ(d.plane(0).row(0)[u], 128);
            EXPECT_EQ(d.plane(0).row(1)[u], 128);
            EXPECT_EQ(d.plane(0).row(2)[u], 129);
            EXPECT_EQ(d.plane(0).row(3)[u], 129);
        }
    }
    // I420 to S420 at d = 2: 255 becomes 1020, 128 becomes 512, whatever the
    // destination's chroma depth says.
    {
        GuardedImage s(Format(QV_FORMAT_I420, 2, 2), qvts::PlaneLayout{});
        s.plane(0).row(0)[0] = 255;
        s.plane(1).row(0)[0] = 128;
        // The chroma depth of 6 is a decoy: honouring it would turn 128 into 8192, but the
        // expected 512 is 128 << 2, widened by the luma depth.
        GuardedImage d(Format(QV_FORMAT_S420, 2, 2, 2, 6), qvts::PlaneLayout{});
        RunEveryRow<qv_convert_i420_to_s420_8u16u_namespace::impl>(d, s);
        const PixelAccess a(*d.image());
        EXPECT_EQ(a.get(Sample::Y, 0, 0), 1020u);
        EXPECT_EQ(a.get(Sample::U, 0, 0), 512u);
    }
}

// S420 into I420 over a row long enough for the wide steps, their aligning
// samples and the tail: each column holds one worked value of the rounding
// rule, so a lost rounding constant, a sum that wraps past 65535 or a clamp
// missed before the byte pack shows in the column that holds it. Luma at
// s = 2, chroma at s = 0 and s = 8 in turn.
TEST(SixteenBitKernels, S420IntoI420WorkedValuesAcrossTheWideSteps)
{
    // A stored word and the byte that it must reduce to.
    struct Worked {
        uint32_t in, out;
    };
    // s = 2: (v + 2) >> 2, clamped; 65535 must not wrap to 0.
    const Worked kTwo[] = {{1023, 255}, {1021, 255}, {1022, 255}, {514, 129}, {513, 128}, {2, 1}, {1, 0},
                           {0, 0},      {65535, 255}, {65534, 255}, {1024, 255}, {6, 2}};
    // s = 0: the word itself, clamped to 255.
    const Worked kZero[] = {{300, 255}, {255, 255}, {254, 254}, {37, 37}, {65535, 255}, {0, 0}, {32768, 255}};
    // s = 8: (v + 128) >> 8, clamped.
    const Worked kEight[] = {{65535, 255}, {65407, 255}, {65152, 255}, {65151, 254}, {32768, 128}, {127, 0}, {128, 1}, {383, 1}, {384, 2}};
    // The width is long enough for the 12 luma values to meet each position of a 64-byte step. 12
    // and 64 share the factor 4, so one row reaches a quarter of the positions and the shift by y
    // over four rows reaches the rest.
    constexpr uint32_t kW = 390, kH = 4;
    for (const uint8_t chromaDepth : {uint8_t{0}, uint8_t{8}}) {
        // Shared by the fill and the check, so both index the table in the same way. The index
        // passed in includes the plane number, which gives U and V different values in the same
        // place and exposes an exchange.
        const auto chroma = [&](uint32_t x) {
            return chromaDepth == 0 ? kZero[x % std::size(kZero)] : kEight[x % std::size(kEight)];
        };
        // Offsets that leave the destination off 32 bytes, and one on them.
        for (const size_t offset : {size_t{0}, size_t{3}, size_t{17}}) {
            GuardedImage s(Format(QV_FORMAT_S420, kW, kH, 2, chromaDepth), qvts::PlaneLayout{1, false, offset});
            GuardedImage d(Format(QV_FORMAT_I420, kW, kH), qvts::PlaneLayout{1, false, offset + 5});
            for (uint32_t y = 0; y < kH; ++y)
                for (uint32_t x = 0; x < kW; ++x)
                    SetWord(s, 0, y, x, kTwo[(x + y) % std::size(kTwo)].in);
            for (size_t p = 1; p <= 2; ++p)
                for (uint32_t y = 0; y < kH / 2; ++y)
                    for (uint32_t x = 0; x < kW / 2; ++x)
                        SetWord(s, p, y, x, chroma(x + y + p).in);
            RunEveryRow<qv_convert_s420_to_i420_16u8u_namespace::impl>(d, s);
            for (uint32_t y = 0; y < kH; ++y)
                for (uint32_t x = 0; x < kW; ++x)
                    ASSERT_EQ(d.plane(0).row(y)[x], kTwo[(x + y) % std::size(kTwo)].out) << x << "," << y;
            for (size_t p = 1; p <= 2; ++p)
                for (uint32_t y = 0; y < kH / 2; ++y)
                    for (uint32_t x = 0; x < kW / 2; ++x)
                        ASSERT_EQ(d.plane(p).row(y)[x], chroma(x + y + p).out) << p << ":" << x << "," << y;
        }
    }
}

// I420 to S422 honours the destination's chroma depth (unlike S420): each
// chroma row fills two destination rows, widened by bitDepthChromaMinus8.
TEST(SixteenBitKernels, I420ToS422WidensChromaByTheChromaDepth)
{
    GuardedImage s(Format(QV_FORMAT_I420, 2, 4), qvts::PlaneLayout{});
    s.plane(0).row(3)[1] = 255;
    // U rows of 128 and 3 are far apart on purpose: an averaged second row would hold 1056 instead
    // of 2048.
    s.plane(1).row(0)[0] = 128, s.plane(1).row(1)[0] = 3;
    s.plane(2).row(0)[0] = 1, s.plane(2).row(1)[0] = 255;
    GuardedImage d(Format(QV_FORMAT_S422, 2, 4, 2, 4), qvts::PlaneLayout{});
    ASSERT_EQ(qvConvertImage(d.image(), s.image()), QV_STATUS_OK);
    const PixelAccess a(*d.image());
    EXPECT_EQ(a.get(Sample::Y, 1, 3), 1020u);
    // The shift is 4: 128 becomes 2048, 3 becomes 48, 1 becomes 16 and 255 becomes 4080. Luma uses
    // its own shift of 2, so 255 becomes 1020.
    const uint32_t wantU[] = {2048, 2048, 48, 48}, wantV[] = {16, 16, 4080, 4080};
    for (uint32_t y = 0; y < 4; ++y) {
        EXPECT_EQ(a.get(Sample::U, 0, y), wantU[y]) << y;
        EXPECT_EQ(a.get(Sample::V, 0, y), wantV[y]) << y;
    }
    EXPECT_EQ(d.damage(), "");
}

// R and M against a double-precision model, for every 16-bit value at every
// depth 8 to 16 (R), and for random pairs and the extremes (M).
TEST(SixteenBitKernels, ReductionsAgreeWithTheRealNumberModel)
{
    // The scale is a power of two and the values are small, so the double arithmetic is exact and
    // the floor gives a true round half up.
    const auto R = [](double v, int s) { return std::min(255.0, std::floor(v / std::ldexp(1.0, s) + 0.5)); };
    for (int depth = 0; depth <= 8; ++depth) {
        SCOPED_TRACE(depth);
        // 512 x 128 is 65536 pixels, so y * 512 + x puts each 16-bit value into the luma plane
        // exactly once.
        GuardedImage s(Format(QV_FORMAT_S422, 512, 128, uint8_t(depth), uint8_t(depth)), qvts::PlaneLayout{});
        for (uint32_t y = 0; y < 128; ++y)
            for (uint32_t x = 0; x < 512; ++x)
                SetWord(s, 0, y, x, y * 512 + x);
        GuardedImage d(Format(QV_FORMAT_Y422, 512, 128), qvts::PlaneLayout{});
        // Only table entry 0 is held against the model. Other tests compare the remaining entries
        // with it.
        qv_convert_s422_to_y422_16u8u_namespace::impl::table[0].pFunction(d.image(), s.image());
        for (uint32_t y = 0; y < 128; ++y)
            for (uint32_t x = 0; x < 512; ++x)
                ASSERT_EQ(d.plane(0).row(y)[x], R(y * 512 + x, depth)) << "v " << y * 512 + x;
    }
    std::mt19937_64 rng(7);
    for (int depth = 0; depth <= 8; ++depth) {
        SCOPED_TRACE(depth);
        GuardedImage s(Format(QV_FORMAT_S420, 512, 4, uint8_t(depth), uint8_t(depth)), qvts::PlaneLayout{});
        std::vector<uint32_t> a(256), b(256);
        for (uint32_t j = 0; j < 256; ++j) {
            // The first four columns pair the extremes in each combination: (0, 0), (65535, 0),
            // (0, 65535) and (65535, 65535). After that, even columns stay within the depth's
            // range and odd ones may exceed it; b switches on multiples of 3, so that the two mix.
            a[j] = j < 4 ? (j % 2 ? 65535u : 0u) : uint32_t(rng() % (j % 2 ? 65536 : (256u << depth)));
            b[j] = j < 4 ? (j / 2 ? 65535u : 0u) : uint32_t(rng() % (j % 3 ? 65536 : (256u << depth)));
            SetWord(s, 1, 0, j, a[j]);
            SetWord(s, 1, 1, j, b[j]);
        }
        GuardedImage d(Format(QV_FORMAT_UYVY, 512, 4), qvts::PlaneLayout{});
        qv_convert_s420_to_yxyz_16u8u_namespace::impl::table[0].pFunction(d.image(), s.image());
        for (uint32_t j = 0; j < 256; ++j)
            ASSERT_EQ(d.plane(0).row(1)[4 * j], R((double(a[j]) + b[j]) / 2, depth)) << a[j] << " " << b[j];
    }
}

// The kernel check sweeps one depth for luma and chroma together; here the
// two depths vary apart, with words in range and past it, through every row.
TEST(SixteenBitKernels, EveryRowAtEveryPairOfLumaAndChromaDepths)
{
    std::mt19937_64 rng(5);
    // 81 pairs of depths. A kernel that used the luma shift for chroma would pass wherever the two
    // are equal, and fail here.
    for (uint8_t sy = 0; sy <= 8; ++sy)
        for (uint8_t sc = 0; sc <= 8; ++sc)
            for (const uint32_t width : {2u, 6u, 40u, 98u}) {
                SCOPED_TRACE(testing::Message() << "depths " << int(sy) << " " << int(sc) << " width " << width);
                for (const eColorFormat source : {QV_FORMAT_S420, QV_FORMAT_S422}) {
                    GuardedImage s(Format(source, width, 4, sy, sc), qvts::PlaneLayout{});
                    for (size_t p = 0; p < 3; ++p)
                        for (size_t y = 0; y < s.plane(p).height(); ++y)
                            for (size_t x = 0; x + 1 < s.plane(p).width(); x += 2) {
                                // Luma and chroma have their own word length, 8 bits plus the
                                // plane's depth.
                                const uint32_t depth = 8 + (p == 0 ? sy : sc);
                                // About half of the words fit the depth and the rest may take any
                                // 16-bit value, which drives the clamp. Plane widths are in bytes,
                                // so x moves by 2 and the word is stored low byte first.
                                const uint32_t v = rng() % 2 ? uint32_t(rng() % (1u << depth)) : uint32_t(rng() % 65536);
                                s.plane(p).row(y)[x] = static_cast<uint8_t>(v);
                                s.plane(p).row(y)[x + 1] = static_cast<uint8_t>(v >> 8);
                            }
                    if (source == QV_FORMAT_S420) {
                        for (const eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU}) {
                            GuardedImage d(Format(f, width, 4), qvts::PlaneLayout{});
                            RunEveryRow<qv_convert_s420_to_yxyz_16u8u_namespace::impl>(d, s);
                        }
                    } else {
                        // The S422 families are separate for each byte order, whereas S420 has one
                        // family for its three packed destinations.
                        GuardedImage u(Format(QV_FORMAT_UYVY, width, 4), qvts::PlaneLayout{});
                        RunEveryRow<qv_convert_s422_to_uyvy_16u8u_namespace::impl>(u, s);
                        GuardedImage y(Format(QV_FORMAT_YUY2, width, 4), qvts::PlaneLayout{});
                        RunEveryRow<qv_convert_s422_to_yuy2_16u8u_namespace::impl>(y, s);
                    }
                }
            }
}

// ---- round trips ----------------------------------------------------------

TEST(PlanarSourceDispatchers, RoundTripsAreIdentities)
{
    std::mt19937_64 rng(11);
    // Random content, unlike the pattern of FillSource, gives neighbouring pairs unrelated values.
    // The trip is exact because both conversions only move bytes.
    GuardedImage nv12(Format(QV_FORMAT_NV12, 48, 6), qvts::PlaneLayout{});
    nv12.fill_random(rng);
    GuardedImage i420(Format(QV_FORMAT_I420, 48, 6), qvts::PlaneLayout{});
    GuardedImage back(Format(QV_FORMAT_NV12, 48, 6), qvts::PlaneLayout{});
    ASSERT_EQ(qvConvertImage(i420.image(), nv12.image()), QV_STATUS_OK);
    ASSERT_EQ(qvConvertImage(back.image(), i420.image()), QV_STATUS_OK);
    EXPECT_TRUE(back.same_pixels(nv12));

    for (const eColorFormat packed : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU}) {
        // Height 3 is allowed because 4:2:2 shares no chroma between rows. With nothing averaged
        // either way, the packed image must come back unchanged; comparing pixels leaves padding
        // out.
        GuardedImage p(Format(packed, 48, 3), qvts::PlaneLayout{});
        p.fill_random(rng);
        GuardedImage y422(Format(QV_FORMAT_Y422, 48, 3), qvts::PlaneLayout{});
        GuardedImage again(Format(packed, 48, 3), qvts::PlaneLayout{});
        ASSERT_EQ(qvConvertImage(y422.image(), p.image()), QV_STATUS_OK);
        ASSERT_EQ(qvConvertImage(again.image(), y422.image()), QV_STATUS_OK);
        EXPECT_TRUE(again.same_pixels(p)) << packed;
    }
}

} // namespace
