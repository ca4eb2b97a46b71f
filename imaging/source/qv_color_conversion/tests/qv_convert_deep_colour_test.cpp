// The dispatchers of the 10-bit and 16-bit sources: the status of every
// destination code at 0x0 and at a small size, the samples of every served
// destination read back through the test system's accessors (which catch
// an exchanged plane or order in any relabelling), the wrappers' size
// demands, the equal-format copies and the identities between formats.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_color_conversion/qv_convert_deep_colour.h"

#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_families.h"
#include "qv_color_conversion/tests/qv_dispatcher_refusals.h"
#include "qv_test_system/guarded_image.h"
#include "qv_test_system/pixel_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using qv_conversion_tests::MaybeImage;
using qv_conversion_tests::Snapshot;
using qvts::GuardedImage;
using qvts::PixelAccess;
using qvts::Sample;

using dispatcher_t = eQvStatus (*)(const IMAGE*, const IMAGE*);

struct Source {
    eColorFormat format;
    dispatcher_t dispatcher;
    std::vector<eColorFormat> served;
};

const std::vector<eColorFormat> kServedByS420 = {
    QV_FORMAT_BGR,  QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_I420,
    QV_FORMAT_YV12, QV_FORMAT_IMC1, QV_FORMAT_IMC2, QV_FORMAT_IMC3, QV_FORMAT_IMC4, QV_FORMAT_Y216,
    QV_FORMAT_Y210, QV_FORMAT_S420, QV_FORMAT_P420,
};
const std::vector<eColorFormat> kServedByS422 = {
    QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y422,
    QV_FORMAT_Y216, QV_FORMAT_Y210, QV_FORMAT_S422, QV_FORMAT_P422,
};
const std::vector<eColorFormat> kServedByY21X = {QV_FORMAT_QV10};

// The destination tables, as data.
const std::vector<Source>& Sources()
{
    static const std::vector<Source> kSources = {
        {QV_FORMAT_S420, &qvConvertS420Image, kServedByS420},
        {QV_FORMAT_P420, &qvConvertP420Image, kServedByS420},
        {QV_FORMAT_S422, &qvConvertS422Image, kServedByS422},
        {QV_FORMAT_P422, &qvConvertP422Image, kServedByS422},
        {QV_FORMAT_P010, &qvConvertP010Image,
         {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_NV12, QV_FORMAT_Y216, QV_FORMAT_Y210,
          QV_FORMAT_P010}},
        {QV_FORMAT_P016, &qvConvertP016Image, {QV_FORMAT_Y216, QV_FORMAT_Y210, QV_FORMAT_P016}},
        {QV_FORMAT_P210, &qvConvertP210Image,
         {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_NV12, QV_FORMAT_Y216, QV_FORMAT_Y210,
          QV_FORMAT_P210}},
        {QV_FORMAT_P216, &qvConvertP216Image, {QV_FORMAT_Y216, QV_FORMAT_Y210, QV_FORMAT_P216}},
        {QV_FORMAT_QV10, &qvConvertQV10Image,
         {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_NV12, QV_FORMAT_Y400,
          QV_FORMAT_P010, QV_FORMAT_P016, QV_FORMAT_P210, QV_FORMAT_P216, QV_FORMAT_Y216, QV_FORMAT_Y210,
          QV_FORMAT_V210, QV_FORMAT_QV10}},
        {QV_FORMAT_Y210, &qvConvertY210Image, kServedByY21X},
        {QV_FORMAT_Y216, &qvConvertY216Image, kServedByY21X},
    };
    return kSources;
}

bool Served(const Source& s, uint32_t code)
{
    return std::find(s.served.begin(), s.served.end(), code) != s.served.end();
}

bool LowAligned(uint32_t f)
{
    return f == QV_FORMAT_S420 || f == QV_FORMAT_S422 || f == QV_FORMAT_P420 || f == QV_FORMAT_P422;
}

// Low-aligned sources carry 10-bit luma and 9-bit chroma, so that a kernel
// reading one depth for the other shows; destinations of the same layout
// carry the same depths.
IMAGE_FORMAT Format(uint32_t code, uint32_t width, uint32_t height, uint32_t sourceCode)
{
    const bool low = LowAligned(code) && LowAligned(sourceCode);
    return IMAGE_FORMAT{static_cast<eColorFormat>(code), {width, height}, uint8_t(low ? 2 : 0), uint8_t(low ? 1 : 0),
                        DEFAULT};
}

// An image for a refused size: its planes are laid out for the next even
// width (not every layout has an odd one), its dimension is the size asked.
std::unique_ptr<GuardedImage> OddImage(uint32_t code, uint32_t width, uint32_t height, uint32_t sourceCode)
{
    auto image = MaybeImage(Format(code, width + width % 2, height, sourceCode));
    if (image)
        image->image()->format.dimension.width = width;
    return image;
}

// Luma that changes along rows and down columns over the whole range of its
// container; U and V apart from each other, changing along a row but equal
// down a column, so that every vertical mean a destination forms is the
// sample itself and each destination sample follows from one source sample.
void FillSource(const IMAGE& image)
{
    const PixelAccess a(image);
    const uint32_t ym = a.max_value(Sample::Y) + 1, cm = a.max_value(Sample::U) + 1;
    for (uint32_t y = 0; y < image.format.dimension.height; ++y)
        for (uint32_t x = 0; x < image.format.dimension.width; ++x) {
            a.set(Sample::Y, x, y, (7919 * x + 104729 * y + 12345) % ym);
            a.set(Sample::U, x, y, (40503 * (x / 2) + 1000) % cm);
            a.set(Sample::V, x, y, (52711 * (x / 2) + 30001) % cm);
        }
}

bool EightBit(uint32_t f)
{
    switch (f) {
    case QV_FORMAT_UYVY: case QV_FORMAT_YUY2: case QV_FORMAT_YVYU: case QV_FORMAT_Y422: case QV_FORMAT_I420:
    case QV_FORMAT_YV12: case QV_FORMAT_IMC1: case QV_FORMAT_IMC2: case QV_FORMAT_IMC3: case QV_FORMAT_IMC4:
    case QV_FORMAT_NV12: case QV_FORMAT_Y400:
        return true;
    default:
        return false;
    }
}

// One sample of the source as the destination stores it: low-aligned
// samples rounded to 8 bits (saturating) or shifted to the top of the word,
// high-aligned words truncated to 8 or 10 bits, 10-bit samples truncated to
// 8 bits or shifted to the top; equal layouts unchanged.
uint32_t Stored(uint32_t destination, const PixelAccess& src, Sample c, uint32_t x, uint32_t y)
{
    const uint32_t s = src.image().format.colorFormat;
    const uint32_t v = src.get(c, x, y);
    const bool sameSamples = s == destination || (s == QV_FORMAT_P420 && destination == QV_FORMAT_S420) ||
                             (s == QV_FORMAT_S420 && destination == QV_FORMAT_P420) ||
                             (s == QV_FORMAT_P422 && destination == QV_FORMAT_S422) ||
                             (s == QV_FORMAT_S422 && destination == QV_FORMAT_P422);
    if (sameSamples)
        return v;
    const uint32_t mask = destination == QV_FORMAT_Y210 ? 0xFFC0 : 0xFFFF;
    if (LowAligned(s)) {
        const uint32_t depth = 8 + (c == Sample::Y ? src.image().format.bitDepthMinus8
                                                   : src.image().format.bitDepthChromaMinus8);
        if (EightBit(destination)) {
            const uint32_t shift = depth - 8;
            return std::min<uint32_t>(255, shift == 0 ? v : (v + (1u << (shift - 1))) >> shift);
        }
        return (v << (16 - depth)) & mask;
    }
    if (s == QV_FORMAT_QV10) {
        if (EightBit(destination))
            return v >> 2;
        if (destination == QV_FORMAT_V210)
            return v;
        return (v << 6) & mask;
    }
    // P010, P016, P210, P216, Y210, Y216.
    if (EightBit(destination))
        return v >> 8;
    if (destination == QV_FORMAT_QV10)
        return v >> 6;
    return v & mask;
}

// BGR and BGRA are held against the family's reference row on the same
// images (the rows themselves are held against a model beside them);
// everything else sample by sample.
void ExpectConverted(const IMAGE& destination, const IMAGE& source)
{
    const eColorFormat f = destination.format.colorFormat;
    const uint32_t w = destination.format.dimension.width, h = destination.format.dimension.height;
    if (f == QV_FORMAT_BGR || f == QV_FORMAT_BGRA) {
        GuardedImage expected(destination.format, qvts::PlaneLayout{});
        IMAGE src = source;
        const bool bgr = f == QV_FORMAT_BGR;
        switch (source.format.colorFormat) {
        case QV_FORMAT_P010:
            (bgr ? qv_convert_p010_to_bgr_16u8u_namespace::impl::table[0].pFunction
                 : qv_convert_p010_to_bgrx_16u8u_namespace::impl::table[0].pFunction)(expected.image(), &src);
            break;
        case QV_FORMAT_P210:
            (bgr ? qv_convert_p210_to_bgr_16u8u_namespace::impl::table[0].pFunction
                 : qv_convert_p210_to_bgrx_16u8u_namespace::impl::table[0].pFunction)(expected.image(), &src);
            break;
        case QV_FORMAT_QV10:
            (bgr ? qv_convert_qv10_to_bgr_16u8u_namespace::impl::table[0].pFunction
                 : qv_convert_qv10_to_bgrx_16u8u_namespace::impl::table[0].pFunction)(expected.image(), &src);
            break;
        default:
            src.format.colorFormat = QV_FORMAT_S420;
            (bgr ? qv_convert_s420_to_bgr_16u8u_namespace::impl::table[0].pFunction
                 : qv_convert_s420_to_bgrx_16u8u_namespace::impl::table[0].pFunction)(expected.image(), &src);
        }
        const size_t bytes = bgr ? 3 : 4;
        for (uint32_t y = 0; y < h; ++y) {
            const auto* a = static_cast<const uint8_t*>(destination.pvPlane[0]) + ptrdiff_t{y} * destination.planeStride[0];
            ASSERT_EQ(std::memcmp(a, expected.plane(0).row(y), w * bytes), 0) << "row " << y;
        }
        return;
    }
    const PixelAccess d(destination), src(source);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            ASSERT_EQ(d.get(Sample::Y, x, y), Stored(f, src, Sample::Y, x, y)) << "Y at " << x << "," << y;
            if (!d.has(Sample::U))
                continue;
            ASSERT_EQ(d.get(Sample::U, x, y), Stored(f, src, Sample::U, x, y)) << "U at " << x << "," << y;
            ASSERT_EQ(d.get(Sample::V, x, y), Stored(f, src, Sample::V, x, y)) << "V at " << x << "," << y;
        }
}

TEST(DeepColourDispatchers, EveryServedDestinationGetsTheSourceSamplesInItsPlaces)
{
    // 30 x 6: V210 ends in a partial block, three 4:2:0 row pairs.
    qv_conversion_tests::ExpectServedDestinationsConvert(
        Sources(), [](const Source& s) { return s.served; },
        [](eColorFormat code, eColorFormat source) { return Format(code, 30, 6, source); }, FillSource,
        ExpectConverted, true);
}

TEST(DeepColourDispatchers, StatusOfEveryDestinationCode)
{
    for (const Source& s : Sources())
        qv_conversion_tests::ExpectStatusOfEveryDestinationCode(
            {s.dispatcher, s.format, [&](uint32_t code) { return Served(s, code); },
             [&](uint32_t code, uint32_t w, uint32_t h) { return Format(code, w, h, s.format); }, &FillSource, true});
}

TEST(DeepColourDispatchers, RefusalsWriteNothing)
{
    qv_conversion_tests::ExpectRefusalsWriteNothing(
        {
            {"P010 to YVYU is not served", QV_FORMAT_P010, QV_FORMAT_YVYU, 32, 2, 2, QV_ERROR_BAD_FORMAT},
            {"P210 to YVYU is not served", QV_FORMAT_P210, QV_FORMAT_YVYU, 32, 2, 2, QV_ERROR_BAD_FORMAT},
            {"P010 to P016 is not served", QV_FORMAT_P010, QV_FORMAT_P016, 32, 2, 2, QV_ERROR_BAD_FORMAT},
            {"P210 to P216 is not served", QV_FORMAT_P210, QV_FORMAT_P216, 32, 2, 2, QV_ERROR_BAD_FORMAT},
            {"S422 has no BGR", QV_FORMAT_S422, QV_FORMAT_BGR, 32, 2, 2, QV_ERROR_BAD_FORMAT},
            {"S422 has no BGRA", QV_FORMAT_S422, QV_FORMAT_BGRA, 32, 2, 2, QV_ERROR_BAD_FORMAT},
            {"Y210 to UYVY is not served", QV_FORMAT_Y210, QV_FORMAT_UYVY, 32, 2, 2, QV_ERROR_BAD_FORMAT},
            {"Y216 to Y210 is not served", QV_FORMAT_Y216, QV_FORMAT_Y210, 32, 2, 2, QV_ERROR_BAD_FORMAT},
            {"heights differ", QV_FORMAT_QV10, QV_FORMAT_UYVY, 32, 2, 4, QV_ERROR_BAD_SIZE},
            {"Y216 to QV10 needs an even width", QV_FORMAT_Y216, QV_FORMAT_QV10, 31, 2, 2, QV_ERROR_BAD_SIZE_ALIGN},
            {"QV10 to NV12 an even height", QV_FORMAT_QV10, QV_FORMAT_NV12, 32, 3, 3, QV_ERROR_BAD_SIZE_ALIGN},
            {"QV10 to P010 an even height", QV_FORMAT_QV10, QV_FORMAT_P010, 32, 3, 3, QV_ERROR_BAD_SIZE_ALIGN},
            {"P210 to NV12 an even height", QV_FORMAT_P210, QV_FORMAT_NV12, 32, 3, 3, QV_ERROR_BAD_SIZE_ALIGN},
            {"S420 to UYVY an even height", QV_FORMAT_S420, QV_FORMAT_UYVY, 32, 3, 3, QV_ERROR_BAD_SIZE_ALIGN},
            {"P010 to BGRA an even height", QV_FORMAT_P010, QV_FORMAT_BGRA, 32, 3, 3, QV_ERROR_BAD_SIZE_ALIGN},
            {"S422 to Y422 an even width", QV_FORMAT_S422, QV_FORMAT_Y422, 31, 2, 2, QV_ERROR_BAD_SIZE_ALIGN},
            {"QV10 to V210 an even width", QV_FORMAT_QV10, QV_FORMAT_V210, 29, 2, 2, QV_ERROR_BAD_SIZE_ALIGN},
        },
        [](eColorFormat code, uint32_t w, uint32_t h, [[maybe_unused]] eColorFormat source) {
            return OddImage(code, w, h, source);
        },
        [](GuardedImage& source, [[maybe_unused]] std::mt19937_64& rng) { source.fill_random(rng); });
}

// What each wrapper demands of the size, as data.
TEST(DeepColourWrappers, SizeDemands)
{
    using namespace QuovantSoftware;
    const struct {
        const char* name;
        dispatcher_t wrapper;
        eColorFormat source, destination;
        bool evenHeight;
    } wrappers[] = {
        {"S420ToBGR", &qvConvertS420ToBGR_16u8u, QV_FORMAT_S420, QV_FORMAT_BGR, true},
        {"S420ToBGRX", &qvConvertS420ToBGRX_16u8u, QV_FORMAT_S420, QV_FORMAT_BGRA, true},
        {"S420ToI420", &qvConvertS420ToI420_16u8u, QV_FORMAT_S420, QV_FORMAT_I420, true},
        {"S420ToYXYZ", &qvConvertS420ToYXYZ_16u8u, QV_FORMAT_S420, QV_FORMAT_YVYU, true},
        {"S420ToY21X", &qvConvertS420ToY21X_16u, QV_FORMAT_S420, QV_FORMAT_Y216, false},
        {"S422ToUYVY", &qvConvertS422ToUYVY_16u8u, QV_FORMAT_S422, QV_FORMAT_UYVY, false},
        {"S422ToYUY2", &qvConvertS422ToYUY2_16u8u, QV_FORMAT_S422, QV_FORMAT_YUY2, false},
        {"S422ToY422", &qvConvertS422ToY422_16u8u, QV_FORMAT_S422, QV_FORMAT_Y422, false},
        {"S422ToY21X", &qvConvertS422ToY21X_16u, QV_FORMAT_S422, QV_FORMAT_Y210, false},
        {"P010ToBGR", &qvConvertP010ToBGR_16u8u, QV_FORMAT_P010, QV_FORMAT_BGR, true},
        {"P010ToBGRX", &qvConvertP010ToBGRX_16u8u, QV_FORMAT_P010, QV_FORMAT_BGRA, true},
        {"P010ToNV12", &qvConvertP010ToNV12_16u8u, QV_FORMAT_P010, QV_FORMAT_NV12, true},
        {"P010ToYXYZ", &qvConvertP010ToYXYZ_16u8u, QV_FORMAT_P010, QV_FORMAT_UYVY, true},
        {"P01XToY21X", &qvConvertP01XToY21X_16u, QV_FORMAT_P016, QV_FORMAT_Y216, false},
        {"P210ToBGR", &qvConvertP210ToBGR_16u8u, QV_FORMAT_P210, QV_FORMAT_BGR, false},
        {"P210ToBGRX", &qvConvertP210ToBGRX_16u8u, QV_FORMAT_P210, QV_FORMAT_BGRA, false},
        {"P210ToNV12", &qvConvertP210ToNV12_16u8u, QV_FORMAT_P210, QV_FORMAT_NV12, true},
        {"P210ToXYZY", &qvConvertP210ToXYZY_16u8u, QV_FORMAT_P210, QV_FORMAT_YUY2, false},
        {"P21XToY21X", &qvConvertP21XToY21X_16u, QV_FORMAT_P216, QV_FORMAT_Y210, false},
        {"QV10ToBGR", &qvConvertQV10ToBGR_16u8u, QV_FORMAT_QV10, QV_FORMAT_BGR, false},
        {"QV10ToBGRX", &qvConvertQV10ToBGRX_16u8u, QV_FORMAT_QV10, QV_FORMAT_BGRA, false},
        {"QV10ToNV12", &qvConvertQV10ToNV12_16u8u, QV_FORMAT_QV10, QV_FORMAT_NV12, true},
        {"QV10ToXYZY", &qvConvertQV10ToXYZY_16u8u, QV_FORMAT_QV10, QV_FORMAT_UYVY, false},
        {"QV10ToY400", &qvConvertQV10ToY400_16u8u, QV_FORMAT_QV10, QV_FORMAT_Y400, false},
        {"QV10ToP01X", &qvConvertQV10ToP01X_16u, QV_FORMAT_QV10, QV_FORMAT_P016, true},
        {"QV10ToP21X", &qvConvertQV10ToP21X_16u, QV_FORMAT_QV10, QV_FORMAT_P210, false},
        {"QV10ToY21X", &qvConvertQV10ToY21X_16u, QV_FORMAT_QV10, QV_FORMAT_Y216, false},
        {"QV10ToV210", &qvConvertQV10ToV210_16u, QV_FORMAT_QV10, QV_FORMAT_V210, false},
        {"Y21xToQV10", &qvConvertY21xToQV10_16u, QV_FORMAT_Y210, QV_FORMAT_QV10, false},
    };
    static_assert(std::size(wrappers) == 29);
    for (const auto& w : wrappers)
        for (const auto& [width, height] : {std::pair{31u, 2u}, std::pair{32u, 3u}, std::pair{32u, 2u}}) {
            SCOPED_TRACE(testing::Message() << w.name << " at " << width << "x" << height);
            const bool fits = width % 2 == 0 && (!w.evenHeight || height % 2 == 0);
            const auto source = OddImage(w.source, width, height, w.source);
            const auto destination = OddImage(w.destination, width, height, w.source);
            ASSERT_TRUE(source && destination);
            std::mt19937_64 rng(width * 7 + height);
            source->fill_random(rng);
            destination->fill_random(rng);
            const auto before = Snapshot(*destination);
            EXPECT_EQ(w.wrapper(destination->image(), source->image()), fits ? QV_STATUS_OK : QV_ERROR_BAD_SIZE_ALIGN);
            if (!fits) {
                EXPECT_EQ(Snapshot(*destination), before) << "written on a refusal";
            }
            EXPECT_EQ(destination->damage(), "");
        }
}

TEST(DeepColourDispatchers, P420AndS420AreEachOthersPlaneCopies)
{
    GuardedImage p420(Format(QV_FORMAT_P420, 30, 4, QV_FORMAT_P420), qvts::PlaneLayout{});
    FillSource(*p420.image());
    // Chroma that also changes down the column: a copy moves every row.
    const PixelAccess a(*p420.image());
    a.set(Sample::U, 4, 3, 17);
    a.set(Sample::V, 6, 2, 301);
    GuardedImage s420(Format(QV_FORMAT_S420, 30, 4, QV_FORMAT_P420), qvts::PlaneLayout{});
    ASSERT_EQ(qvConvertImage(s420.image(), p420.image()), QV_STATUS_OK);
    GuardedImage back(Format(QV_FORMAT_P420, 30, 4, QV_FORMAT_P420), qvts::PlaneLayout{});
    ASSERT_EQ(qvConvertImage(back.image(), s420.image()), QV_STATUS_OK);
    EXPECT_TRUE(back.same_pixels(p420));
    const PixelAccess s(*s420.image());
    EXPECT_EQ(s.get(Sample::U, 4, 3), 17u);
    EXPECT_EQ(s.get(Sample::V, 6, 2), 301u);

    // P420 to I420 is S420 to I420 of the same samples.
    GuardedImage viaP(Format(QV_FORMAT_I420, 30, 4, QV_FORMAT_P420), qvts::PlaneLayout{});
    GuardedImage viaS(Format(QV_FORMAT_I420, 30, 4, QV_FORMAT_P420), qvts::PlaneLayout{});
    ASSERT_EQ(qvConvertImage(viaP.image(), p420.image()), QV_STATUS_OK);
    ASSERT_EQ(qvConvertImage(viaS.image(), s420.image()), QV_STATUS_OK);
    EXPECT_TRUE(viaP.same_pixels(viaS));
}

TEST(DeepColourDispatchers, S422IntoYvyuIsYuy2WithChromaExchanged)
{
    GuardedImage source(Format(QV_FORMAT_S422, 30, 3, QV_FORMAT_S422), qvts::PlaneLayout{});
    FillSource(*source.image());
    GuardedImage yvyu(Format(QV_FORMAT_YVYU, 30, 3, QV_FORMAT_S422), qvts::PlaneLayout{});
    GuardedImage yuy2(Format(QV_FORMAT_YUY2, 30, 3, QV_FORMAT_S422), qvts::PlaneLayout{});
    ASSERT_EQ(qvConvertImage(yvyu.image(), source.image()), QV_STATUS_OK);
    ASSERT_EQ(qvConvertImage(yuy2.image(), source.image()), QV_STATUS_OK);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 60; x += 4) {
            const uint8_t* a = yvyu.plane(0).row(y) + x;
            const uint8_t* b = yuy2.plane(0).row(y) + x;
            ASSERT_EQ(a[0], b[0]);
            ASSERT_EQ(a[1], b[3]);
            ASSERT_EQ(a[2], b[2]);
            ASSERT_EQ(a[3], b[1]);
        }
    EXPECT_EQ(yvyu.damage(), "");
}

TEST(DeepColourDispatchers, P210IntoUyvyIsYuy2WithBytePairsSwapped)
{
    GuardedImage source(Format(QV_FORMAT_P210, 30, 3, QV_FORMAT_P210), qvts::PlaneLayout{});
    std::mt19937_64 rng(210);
    source.fill_random(rng);
    GuardedImage uyvy(Format(QV_FORMAT_UYVY, 30, 3, QV_FORMAT_P210), qvts::PlaneLayout{});
    GuardedImage yuy2(Format(QV_FORMAT_YUY2, 30, 3, QV_FORMAT_P210), qvts::PlaneLayout{});
    ASSERT_EQ(qvConvertImage(uyvy.image(), source.image()), QV_STATUS_OK);
    ASSERT_EQ(qvConvertImage(yuy2.image(), source.image()), QV_STATUS_OK);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 60; x += 2) {
            ASSERT_EQ(uyvy.plane(0).row(y)[x], yuy2.plane(0).row(y)[x + 1]) << x << "," << y;
            ASSERT_EQ(uyvy.plane(0).row(y)[x + 1], yuy2.plane(0).row(y)[x]) << x << "," << y;
        }
}

// The equal-format copies go through the public image copy: byte for byte,
// whatever the two pitches, and nothing past the rows.
TEST(DeepColourDispatchers, EqualFormatsAreByteCopies)
{
    for (const eColorFormat f : {QV_FORMAT_QV10, QV_FORMAT_P010, QV_FORMAT_P016, QV_FORMAT_P210, QV_FORMAT_P216,
                                 QV_FORMAT_S420, QV_FORMAT_S422}) {
        SCOPED_TRACE(f);
        GuardedImage source(Format(f, 30, 4, f), qvts::PlaneLayout{});
        std::mt19937_64 rng(f);
        source.fill_random(rng);
        qvts::PlaneLayout padded{};
        padded.padding = 24;
        GuardedImage destination(Format(f, 30, 4, f), padded);
        ASSERT_EQ(qvConvertImage(destination.image(), source.image()), QV_STATUS_OK);
        EXPECT_TRUE(destination.same_pixels(source));
        EXPECT_EQ(destination.damage(), "");
    }
}

// A copy the image copy refuses answers with the image copy's status and
// writes nothing: rows shorter apart than they are long.
TEST(DeepColourDispatchers, RefusedCopiesAnswerTheImageCopysStatus)
{
    for (const eColorFormat f : {QV_FORMAT_QV10, QV_FORMAT_P010, QV_FORMAT_S422}) {
        SCOPED_TRACE(f);
        GuardedImage source(Format(f, 32, 4, f), qvts::PlaneLayout{});
        std::mt19937_64 rng(f);
        source.fill_random(rng);
        std::vector<uint8_t> bytes(64 * 1024, 0x5A);
        IMAGE destination{};
        destination.format = Format(f, 32, 4, f);
        destination.pvPlane[0] = bytes.data();
        destination.planeStride[0] = 16;
        const eQvStatus copy = qvCopyImage(&destination, source.image());
        EXPECT_NE(copy, QV_STATUS_OK);
        EXPECT_EQ(qvConvertImage(&destination, source.image()), copy);
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0x5A; }));
    }
}

// Identities, through the front end only: the packed 8-bit orders into
// QV10 and back, QV10 into Y21X and back, QV10 through P210 (and P010) into
// Y210 beside QV10 straight into Y210.
TEST(DeepColourDispatchers, RoundTripsAreIdentities)
{
    std::mt19937_64 rng(0x10);
    for (const eColorFormat packed : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU}) {
        SCOPED_TRACE(packed);
        GuardedImage source(Format(packed, 30, 3, packed), qvts::PlaneLayout{});
        source.fill_random(rng);
        GuardedImage qv10(Format(QV_FORMAT_QV10, 30, 3, packed), qvts::PlaneLayout{});
        GuardedImage back(Format(packed, 30, 3, packed), qvts::PlaneLayout{});
        ASSERT_EQ(qvConvertImage(qv10.image(), source.image()), QV_STATUS_OK);
        ASSERT_EQ(qvConvertImage(back.image(), qv10.image()), QV_STATUS_OK);
        EXPECT_TRUE(back.same_pixels(source));
    }
    for (const eColorFormat y21x : {QV_FORMAT_Y210, QV_FORMAT_Y216}) {
        SCOPED_TRACE(y21x);
        GuardedImage qv10(Format(QV_FORMAT_QV10, 30, 3, QV_FORMAT_QV10), qvts::PlaneLayout{});
        qv10.fill_random(rng);
        GuardedImage words(Format(y21x, 30, 3, QV_FORMAT_QV10), qvts::PlaneLayout{});
        GuardedImage back(Format(QV_FORMAT_QV10, 30, 3, QV_FORMAT_QV10), qvts::PlaneLayout{});
        ASSERT_EQ(qvConvertImage(words.image(), qv10.image()), QV_STATUS_OK);
        ASSERT_EQ(qvConvertImage(back.image(), words.image()), QV_STATUS_OK);
        EXPECT_TRUE(back.same_pixels(qv10));
    }
    // QV10 into P210 and P010 keeps its 10 bits: each back into Y210 agrees
    // with QV10 into Y210 (4:2:2 exactly, 4:2:0 on the even rows).
    GuardedImage qv10(Format(QV_FORMAT_QV10, 30, 4, QV_FORMAT_QV10), qvts::PlaneLayout{});
    qv10.fill_random(rng);
    GuardedImage direct(Format(QV_FORMAT_Y210, 30, 4, QV_FORMAT_QV10), qvts::PlaneLayout{});
    ASSERT_EQ(qvConvertImage(direct.image(), qv10.image()), QV_STATUS_OK);
    for (const eColorFormat middle : {QV_FORMAT_P210, QV_FORMAT_P010}) {
        SCOPED_TRACE(middle);
        GuardedImage m(Format(middle, 30, 4, QV_FORMAT_QV10), qvts::PlaneLayout{});
        GuardedImage y210(Format(QV_FORMAT_Y210, 30, 4, QV_FORMAT_QV10), qvts::PlaneLayout{});
        ASSERT_EQ(qvConvertImage(m.image(), qv10.image()), QV_STATUS_OK);
        ASSERT_EQ(qvConvertImage(y210.image(), m.image()), QV_STATUS_OK);
        const PixelAccess a(*y210.image()), b(*direct.image());
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 30; ++x) {
                ASSERT_EQ(a.get(Sample::Y, x, y), b.get(Sample::Y, x, y)) << x << "," << y;
                if (middle != QV_FORMAT_P210)
                    continue;
                for (const Sample c : {Sample::U, Sample::V})
                    ASSERT_EQ(a.get(c, x, y), b.get(c, x, y)) << x << "," << y;
            }
    }
}

} // namespace
