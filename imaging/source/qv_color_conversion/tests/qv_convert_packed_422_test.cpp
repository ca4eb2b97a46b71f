// The dispatchers of the packed 4:2:2 sources: what each answers for every
// destination code, that every served destination gets the source's samples
// in its own places (read back through the test system's accessors, which
// catch a U/V exchange in any relabelling), the grey rule, the wrappers'
// size tests, and that nothing outside a destination or a region is written.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_color_conversion/qv_convert_packed_422.h"

#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_families.h"
#include "qv_color_conversion/tests/qv_dispatcher_refusals.h"
#include "qv_test_system/guarded_image.h"
#include "qv_test_system/pixel_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using qv_conversion_tests::MaybeImage;
using qv_conversion_tests::Snapshot;
using qvts::GuardedImage;
using qvts::PixelAccess;
using qvts::Sample;

using dispatcher_t = eQvStatus (*)(const IMAGE*, const IMAGE*);

// A packed source format with the dispatcher that accepts it.
struct Source {
    eColorFormat format;
    dispatcher_t dispatcher;
};
constexpr Source kSources[] = {
    {QV_FORMAT_UYVY, &qvConvertUYVYImage},
    {QV_FORMAT_YUY2, &qvConvertYUY2Image},
    {QV_FORMAT_YVYU, &qvConvertYVYUImage},
};

// The destinations the three tables serve, alike for every source.
constexpr eColorFormat kServed[] = {
    QV_FORMAT_BGR,  QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16,  QV_FORMAT_Y16A,
    QV_FORMAT_Y422, QV_FORMAT_I420, QV_FORMAT_YV12, QV_FORMAT_IMC1, QV_FORMAT_IMC2, QV_FORMAT_IMC3, QV_FORMAT_IMC4,
    QV_FORMAT_NV12, QV_FORMAT_Y400, QV_FORMAT_Y216, QV_FORMAT_Y210, QV_FORMAT_QV10, QV_FORMAT_V210,
};

// The tests' own statement of what is served. The expected statuses rest on it, so a destination
// added to the dispatchers has to be added to kServed too.
bool served(uint32_t code)
{
    return std::find(std::begin(kServed), std::end(kServed), code) != std::end(kServed);
}

// The colour space matters for the destination: the grey test passes GRAYSCALE here, the others
// mostly keep DEFAULT.
IMAGE_FORMAT Format(uint32_t code, uint32_t width, uint32_t height, eColorSpace space = DEFAULT)
{
    return IMAGE_FORMAT{static_cast<eColorFormat>(code), {width, height}, 0, 0, space};
}

// A guarded image of the format, or null for a format without a layout.
// Smooth luma, chroma that changes along rows and down columns.
uint32_t SourceY(uint32_t x, uint32_t y) { return (37 * x + 11 * y + 5) % 256; }
// x / 2 gives both pixels of a pair the same chroma, as 4:2:2 stores it: pixels 2 and 3 of row 0
// both have U = 16 + 7 = 23.
uint32_t SourceU(uint32_t x, uint32_t y) { return (16 + 7 * (x / 2) + 29 * y) % 256; }
// For wide images the subtraction goes below zero and wraps, which is harmless: 2^32 is a multiple
// of 256, so the remainder is still right. V starts at 240 and U at 16, so an exchange of the two
// shows at the first pixel.
uint32_t SourceV(uint32_t x, uint32_t y) { return (240 - 5 * (x / 2) + 13 * y) % 256; }

// Writes through the accessor, so one function fills all three byte orders. U and V are set twice
// per pair, with the same value both times.
void FillSource(const IMAGE& image)
{
    const PixelAccess a(image);
    for (uint32_t y = 0; y < image.format.dimension.height; ++y)
        for (uint32_t x = 0; x < image.format.dimension.width; ++x) {
            a.set(Sample::Y, x, y, SourceY(x, y));
            a.set(Sample::U, x, y, SourceU(x, y));
            a.set(Sample::V, x, y, SourceV(x, y));
        }
}

// What a destination container holds for an 8-bit sample.
uint32_t Stored(eColorFormat format, uint32_t v)
{
    // The 10-bit formats hold the sample times 4, so 200 becomes 800; Y210 and Y216 hold it in the
    // high byte, so 200 becomes 51200.
    switch (format) {
    case QV_FORMAT_QV10: case QV_FORMAT_V210: return v << 2;
    case QV_FORMAT_Y210: case QV_FORMAT_Y216: return v << 8;
    default: return v;
    }
}

bool Is420(eColorFormat f)
{
    // The range test needs the codes of IMC1 to IMC4 to be consecutive. A further 4:2:0
    // destination in kServed must be added here, or its chroma is expected unaveraged.
    return f == QV_FORMAT_I420 || f == QV_FORMAT_YV12 || f == QV_FORMAT_NV12 ||
           (f >= QV_FORMAT_IMC1 && f <= QV_FORMAT_IMC4);
}

// The expected chroma of a destination pixel: 4:2:0 takes the two rows'
// mean rounded half up.
uint32_t ExpectedChroma(eColorFormat f, uint32_t (*c)(uint32_t, uint32_t), uint32_t x, uint32_t y)
{
    if (!Is420(f))
        return Stored(f, c(x, y));
    // Clearing the lowest bit finds the upper row of the pair, so rows 2 and 3 both use 2 and 3.
    // For U at x 0 in rows 0 and 1 that means 16 and 45, and (16 + 45 + 1) >> 1 = 31.
    const uint32_t top = y & ~1u;
    return (c(x, top) + c(x, top + 1) + 1) >> 1;
}

// Every sample of the destination against the source's, through the
// destination's own accessor. BGR and BGRA are held against the family's
// reference row run on the same images.
void ExpectConverted(const IMAGE& destination, const IMAGE& source)
{
    const eColorFormat f = destination.format.colorFormat;
    const uint32_t w = destination.format.dimension.width, h = destination.format.dimension.height;
    if (f == QV_FORMAT_BGR || f == QV_FORMAT_BGRA) {
        // Made from the destination's own format, colour space included, so the reference converts
        // under the same settings.
        GuardedImage expected(destination.format, qvts::PlaneLayout{});
        const eColorFormat s = source.format.colorFormat;
        // Entry 0 of each family's table is the reference row. The last branch takes whatever is
        // neither UYVY nor YUY2, so the source must be one of the three packed formats.
        if (f == QV_FORMAT_BGR)
            (s == QV_FORMAT_UYVY   ? qv_convert_uyvy_to_bgr_8u_namespace::impl::table[0].pFunction
             : s == QV_FORMAT_YUY2 ? qv_convert_yuy2_to_bgr_8u_namespace::impl::table[0].pFunction
                                   : qv_convert_yvyu_to_bgr_8u_namespace::impl::table[0].pFunction)(expected.image(), &source);
        else
            (s == QV_FORMAT_UYVY   ? qv_convert_uyvy_to_bgra_8u_namespace::impl::table[0].pFunction
             : s == QV_FORMAT_YUY2 ? qv_convert_yuy2_to_bgra_8u_namespace::impl::table[0].pFunction
                                   : qv_convert_yvyu_to_bgra_8u_namespace::impl::table[0].pFunction)(expected.image(), &source, 255);
        const size_t bytes = f == QV_FORMAT_BGR ? 3 : 4;
        for (uint32_t y = 0; y < h; ++y) {
            // Worked out in ptrdiff_t so that a negative stride steps backwards through memory.
            const auto* a = static_cast<const uint8_t*>(destination.pvPlane[0]) + ptrdiff_t{y} * destination.planeStride[0];
            const auto* b = expected.plane(0).row(y);
            // Stops at the last pixel's byte; padding up to the stride is not compared.
            for (uint32_t x = 0; x < w * bytes; ++x)
                ASSERT_EQ(a[x], b[x]) << "row " << y << " byte " << x;
            if (f == QV_FORMAT_BGRA) {
                // Compared with the literal as well as with the reference row, which was itself
                // handed 255: the dispatcher has to choose an opaque alpha by its own means.
                for (uint32_t x = 0; x < w; ++x)
                    ASSERT_EQ(a[4 * x + 3], 255) << "alpha at " << x << "," << y;
            }
        }
        return;
    }
    const PixelAccess d(destination);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            ASSERT_EQ(d.get(Sample::Y, x, y), Stored(f, SourceY(x, y))) << "Y at " << x << "," << y;
            // A luma-only destination such as Y400 has no chroma to compare.
            if (!d.has(Sample::U))
                continue;
            ASSERT_EQ(d.get(Sample::U, x, y), ExpectedChroma(f, SourceU, x, y)) << "U at " << x << "," << y;
            ASSERT_EQ(d.get(Sample::V, x, y), ExpectedChroma(f, SourceV, x, y)) << "V at " << x << "," << y;
            if (f == QV_FORMAT_Y16A) {
                ASSERT_EQ(d.get(Sample::A, x, y), 255u) << "alpha at " << x << "," << y;
            }
        }
}

// Works for the whole of kServed because the expected samples come from the Source formulas, not
// from a second conversion; BGR and BGRA are the exception.
TEST(PackedSourceDispatchers, EveryServedDestinationGetsTheSourceSamplesInItsPlaces)
{
    // 32 x 4: a width every wrapper takes, two 4:2:0 row pairs.
    qv_conversion_tests::ExpectServedDestinationsConvert(
        kSources, [](const Source&) -> const auto& { return kServed; },
        [](eColorFormat code, eColorFormat) { return Format(code, 32, 4); }, FillSource, ExpectConverted, false);
}

// Runs once per source, with the layout, the filling and the served destinations handed in as
// functions.
TEST(PackedSourceDispatchers, StatusOfEveryDestinationCode)
{
    for (const Source& s : kSources)
        qv_conversion_tests::ExpectStatusOfEveryDestinationCode(
            {s.dispatcher, s.format, [&](uint32_t code) { return served(code); },
             [&](uint32_t code, uint32_t w, uint32_t h) { return Format(code, w, h); }, &FillSource, false});
}

TEST(PackedSourceDispatchers, RefusalsWriteNothing)
{
    // The two numbers after the width are the two images' heights. The widths 712 and 24 are even,
    // so it is the 16-pixel block that refuses them (44.5 and 1.5 blocks), not the pixel pair.
    qv_conversion_tests::ExpectRefusalsWriteNothing(
        {
            {"UYVY to P010 has no kernel", QV_FORMAT_UYVY, QV_FORMAT_P010, 32, 2, 2, QV_ERROR_BAD_FORMAT},
            {"YVYU to S420 has no kernel", QV_FORMAT_YVYU, QV_FORMAT_S420, 32, 2, 2, QV_ERROR_BAD_FORMAT},
            {"heights differ", QV_FORMAT_UYVY, QV_FORMAT_YUY2, 32, 2, 4, QV_ERROR_BAD_SIZE},
            {"Y16 takes blocks of 16 pixels", QV_FORMAT_UYVY, QV_FORMAT_Y16, 712, 2, 2, QV_ERROR_BAD_SIZE_ALIGN},
            {"Y16A likewise", QV_FORMAT_YVYU, QV_FORMAT_Y16A, 24, 1, 1, QV_ERROR_BAD_SIZE_ALIGN},
            {"NV12 needs an even height", QV_FORMAT_UYVY, QV_FORMAT_NV12, 32, 3, 3, QV_ERROR_BAD_SIZE_ALIGN},
            {"I420 likewise", QV_FORMAT_YUY2, QV_FORMAT_I420, 32, 3, 3, QV_ERROR_BAD_SIZE_ALIGN},
            {"YV12 from YVYU likewise", QV_FORMAT_YVYU, QV_FORMAT_YV12, 32, 1, 1, QV_ERROR_BAD_SIZE_ALIGN},
        },
        [](eColorFormat code, uint32_t w, uint32_t h, [[maybe_unused]] eColorFormat source) {
            return MaybeImage(Format(code, w, h));
        },
        [](GuardedImage& source, [[maybe_unused]] std::mt19937_64& rng) { FillSource(*source.image()); });
}

TEST(PackedSourceDispatchers, SizeTestsOfTheWrappers)
{
    // 712 is 44 x 16 + 8, so Y16 refuses it although UYVY could hold it. Y422 takes an odd height
    // because its chroma keeps every row, while NV12 needs rows in pairs. V210 packs 6 pixels to a
    // block, so 14 leaves 2 over, and that is accepted.
    const struct {
        const char* why;
        eColorFormat source, destination;
        uint32_t width, height;
        eQvStatus expected;
    } cases[] = {
        {"Y16 at 720 (45 blocks)", QV_FORMAT_UYVY, QV_FORMAT_Y16, 720, 2, QV_STATUS_OK},
        {"Y16 at 712 (even, no whole block)", QV_FORMAT_UYVY, QV_FORMAT_Y16, 712, 2, QV_ERROR_BAD_SIZE_ALIGN},
        {"NV12 at an odd height", QV_FORMAT_UYVY, QV_FORMAT_NV12, 32, 5, QV_ERROR_BAD_SIZE_ALIGN},
        {"Y422 at an odd height", QV_FORMAT_UYVY, QV_FORMAT_Y422, 32, 5, QV_STATUS_OK},
        {"QV10 at an odd height", QV_FORMAT_YVYU, QV_FORMAT_QV10, 14, 3, QV_STATUS_OK},
        {"V210 at a partial block", QV_FORMAT_YUY2, QV_FORMAT_V210, 14, 3, QV_STATUS_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        GuardedImage source(Format(c.source, c.width, c.height), qvts::PlaneLayout{});
        FillSource(*source.image());
        GuardedImage destination(Format(c.destination, c.width, c.height), qvts::PlaneLayout{});
        EXPECT_EQ(qvConvertImage(destination.image(), source.image()), c.expected);
        // A refused destination holds no converted samples, so the pixels are compared after a
        // success only.
        if (c.expected == QV_STATUS_OK)
            ExpectConverted(*destination.image(), *source.image());
    }

    // Odd widths: every wrapper tests the source's width before anything.
    IMAGE d{}, s{};
    // No plane is set, so a wrapper that read a pixel before testing the width would dereference
    // null. The same BGR and UYVY labels go to every wrapper, including those for other formats:
    // the width must answer first.
    d.format = Format(QV_FORMAT_BGR, 15, 2);
    s.format = Format(QV_FORMAT_UYVY, 15, 2);
    using namespace QuovantSoftware;
    // The list needs one common function type; the BGRA wrapper takes an alpha value as a third
    // argument and is therefore called on its own below.
    for (auto wrapper : {&qvConvertUYVYToBGR_8u, &qvConvertUYVYToBGRX_8u, &qvConvertUYVYToYUY2_8u,
                         &qvConvertYUY2ToY422_8u, &qvConvertYVYUToUYVY_8u, &qvConvertXYZYToY400_8u,
                         &qvConvertXYZYToY21X_8u16u, &qvConvertXYZYToQV10_8u16u, &qvConvertXYZYToV210_8u16u,
                         &qvConvertXYZYToXYZYGrayscale_8u})
        EXPECT_EQ(wrapper(&d, &s), QV_ERROR_BAD_SIZE_ALIGN);
    EXPECT_EQ(qvConvertYVYUToBGRA_8u(&d, &s, 77), QV_ERROR_BAD_SIZE_ALIGN);
}

// GRAYSCALE on the destination alone selects the grey result; the source keeps its default colour
// space and its chroma. This holds for equal formats too, where a plain copy would carry the
// colour over.
TEST(PackedSourceDispatchers, GreyDestinationsTakeLumaAndNeutralChroma)
{
    for (const Source& s : kSources)
        for (const eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU}) {
            SCOPED_TRACE(testing::Message() << "source " << s.format << " destination " << f);
            // 34 is even but not a multiple of 16, and the height is odd; packed destinations
            // accept both.
            GuardedImage source(Format(s.format, 34, 3), qvts::PlaneLayout{});
            FillSource(*source.image());

            GuardedImage grey(Format(f, 34, 3, GRAYSCALE), qvts::PlaneLayout{});
            ASSERT_EQ(s.dispatcher(grey.image(), source.image()), QV_STATUS_OK);
            const PixelAccess g(*grey.image());
            for (uint32_t y = 0; y < 3; ++y)
                for (uint32_t x = 0; x < 34; ++x) {
                    // Luma must arrive unscaled, and 128 is the 8-bit chroma value that stands for
                    // no colour.
                    ASSERT_EQ(g.get(Sample::Y, x, y), SourceY(x, y));
                    ASSERT_EQ(g.get(Sample::U, x, y), 128u);
                    ASSERT_EQ(g.get(Sample::V, x, y), 128u);
                }

            // Any other colour space: a copy or a reorder, chroma kept.
            GuardedImage colour(Format(f, 34, 3, ITUR_BT709_5), qvts::PlaneLayout{});
            ASSERT_EQ(s.dispatcher(colour.image(), source.image()), QV_STATUS_OK);
            ExpectConverted(*colour.image(), *source.image());
            // With equal formats nothing needs reordering, so the pixels must match byte for byte
            // and not merely sample for sample.
            if (f == s.format) {
                EXPECT_TRUE(colour.same_pixels(source)) << "a byte copy";
            }
        }
}

// Reads the planes directly and not through PixelAccess, so the accessor's own idea of the plane
// order cannot hide an exchange.
TEST(PackedSourceDispatchers, YvyuChromaLandsInThePlanesOfTheDestinationsLayout)
{
    // U 40 and V 200 everywhere: I420 holds U in plane 1, YV12 holds V there.
    GuardedImage source(Format(QV_FORMAT_YVYU, 16, 2), qvts::PlaneLayout{});
    for (size_t y = 0; y < 2; ++y)
        for (size_t x = 0; x < 16; x += 2) {
            // Two bytes per pixel and x in steps of 2 give four bytes per pair: x = 2 starts at
            // byte 4.
            uint8_t* pair = source.plane(0).row(y) + 2 * x;
            pair[0] = pair[2] = 100; // Y0 V Y1 U
            pair[1] = 200;
            pair[3] = 40;
        }
    for (const auto& [format, plane1, plane2] : {std::tuple{QV_FORMAT_I420, 40, 200}, std::tuple{QV_FORMAT_YV12, 200, 40}}) {
        GuardedImage destination(Format(format, 16, 2), qvts::PlaneLayout{});
        ASSERT_EQ(qvConvertYVYUImage(destination.image(), source.image()), QV_STATUS_OK);
        // 16x2 pixels leave one chroma row of 8 samples. Averaging two equal rows changes nothing:
        // (200 + 200 + 1) >> 1 = 200.
        for (size_t x = 0; x < 8; ++x) {
            EXPECT_EQ(destination.plane(1).row(0)[x], plane1) << format;
            EXPECT_EQ(destination.plane(2).row(0)[x], plane2) << format;
        }
    }
}

// YUY2 and UYVY differ by a swap within each two bytes, YVYU and YUY2 by a swap of bytes 1 and 3
// of each four, so doing either twice restores the source. Between UYVY and YVYU the four bytes
// rotate by one place, and the way back rotates them the other way.
TEST(PackedSourceDispatchers, TheTwoExchangesAreTheirOwnInverses)
{
    // YUY2 -> UYVY -> YUY2 and YVYU -> YUY2 -> YVYU give the source back.
    for (const auto& [from, via] : {std::pair{QV_FORMAT_YUY2, QV_FORMAT_UYVY}, std::pair{QV_FORMAT_YVYU, QV_FORMAT_YUY2},
                                    std::pair{QV_FORMAT_UYVY, QV_FORMAT_YVYU}}) {
        GuardedImage source(Format(from, 66, 3), qvts::PlaneLayout{0, true, 4});
        // The seed is fixed, so each run and each pair starts from the same random sequence and a
        // failure can be repeated.
        std::mt19937_64 rng(7);
        source.fill_random(rng);
        GuardedImage middle(Format(via, 66, 3), qvts::PlaneLayout{});
        // Laid out differently from the source, so the round trip has to restore the pixels
        // whatever the planes' placement.
        GuardedImage back(Format(from, 66, 3), qvts::PlaneLayout{3, false, 0});
        ASSERT_EQ(qvConvertImage(middle.image(), source.image()), QV_STATUS_OK);
        ASSERT_EQ(qvConvertImage(back.image(), middle.image()), QV_STATUS_OK);
        EXPECT_TRUE(back.same_pixels(source)) << from << " through " << via;
    }
}

// Covers one packed, one 4:2:0 and one 10-bit destination. Writes beyond the image are caught by
// the guard check, writes inside it but outside the region by the comparison with an untouched
// image.
TEST(PackedSourceDispatchers, ARegionConversionWritesOnlyInsideTheRegion)
{
    for (const eColorFormat f : {QV_FORMAT_YUY2, QV_FORMAT_I420, QV_FORMAT_QV10}) {
        SCOPED_TRACE(testing::Message() << "destination " << f);
        GuardedImage source(Format(QV_FORMAT_UYVY, 48, 12), qvts::PlaneLayout{});
        FillSource(*source.image());
        GuardedImage destination(Format(f, 48, 12), qvts::PlaneLayout{});
        destination.fill(0x33);
        // What a fill of 0x33 reads back as depends on the format, so the expected value is taken
        // from a second image filled alike.
        GuardedImage untouched(Format(f, 48, 12), qvts::PlaneLayout{});
        untouched.fill(0x33);
        // The two regions have one size but different origins, so mixing them up would show. The
        // target covers x 20 to 35 and y 4 to 9, and starts on an even row as I420 requires.
        const qvRegion from{8, 2, 16, 6}, to{20, 4, 16, 6};
        ASSERT_EQ(qvConvertImageRegion(destination.image(), source.image(), to, from), QV_STATUS_OK);
        EXPECT_EQ(destination.damage(), "");

        const PixelAccess d(*destination.image()), blank(*untouched.image());
        for (uint32_t y = 0; y < 12; ++y)
            for (uint32_t x = 0; x < 48; ++x) {
                const bool inside = x >= 20 && x < 36 && y >= 4 && y < 10;
                if (!inside) {
                    ASSERT_EQ(d.get(Sample::Y, x, y), blank.get(Sample::Y, x, y)) << x << "," << y;
                    // 4:2:0 chroma outside the region's row pairs.
                    if (!Is420(f) || y < 4 || y >= 10 || x < 20 || x >= 36) {
                        ASSERT_EQ(d.get(Sample::U, x, y), blank.get(Sample::U, x, y)) << x << "," << y;
                    }
                    continue;
                }
                // Maps a target pixel back to its source pixel by exchanging the origins: (25, 7)
                // comes from (13, 5).
                const uint32_t sx = x - 20 + 8, sy = y - 4 + 2;
                ASSERT_EQ(d.get(Sample::Y, x, y), Stored(f, SourceY(sx, sy))) << x << "," << y;
            }
    }
}

} // namespace
