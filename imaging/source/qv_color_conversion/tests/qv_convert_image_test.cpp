// The public entry points: which source codes reach which dispatcher, the
// statuses before any conversion, and how a region narrows every plane.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_basic/qv_basic_image.h"
#include "qv_color_conversion/qv_conversion_forms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using dispatcher_t = eQvStatus (*)(const IMAGE*, const IMAGE*);

// Takes the format as a plain number so that tests can pass codes that have no enumerator.
// Everything not set here stays zero: the other planes are null, and a test that needs an alpha
// plane sets its pointer and stride afterwards.
IMAGE Image(uint32_t format, uint32_t width, uint32_t height, void* plane0, ptrdiff_t stride)
{
    IMAGE image{};
    image.format.colorFormat = static_cast<eColorFormat>(format);
    image.format.dimension = {width, height};
    image.pvPlane[0] = plane0;
    image.planeStride[0] = stride;
    return image;
}

// A source format and the dispatcher that is also called directly, so its answer can be held
// against the entry point's.
struct Route {
    eColorFormat source;
    dispatcher_t dispatcher;
};

// Each source code stands here once. V210 has no row because it is served as a destination only; a
// new source format needs a row here and a new count below.
constexpr Route kRoutes[] = {
    {QV_FORMAT_BGR, &qvConvertBGRImage},       {QV_FORMAT_BGRA, &qvConvertBGRAImage},
    {QV_FORMAT_Y444, &qvConvertY444Image},     {QV_FORMAT_UYVY, &qvConvertUYVYImage},
    {QV_FORMAT_YUY2, &qvConvertYUY2Image},     {QV_FORMAT_YVYU, &qvConvertYVYUImage},
    {QV_FORMAT_Y16, &qvConvertY16Image},       {QV_FORMAT_Y16A, &qvConvertY16AImage},
    {QV_FORMAT_Y32, &qvConvertY32Image},       {QV_FORMAT_Y32_2, &qvConvertY32_2Image},
    {QV_FORMAT_Y32A, &qvConvertY32AImage},     {QV_FORMAT_Y32A_2, &qvConvertY32A_2Image},
    {QV_FORMAT_Y422, &qvConvertY422Image},     {QV_FORMAT_I420, &qvConvertI420Image},
    {QV_FORMAT_YV12, &qvConvertYV12Image},     {QV_FORMAT_NV12, &qvConvertNV12Image},
    {QV_FORMAT_Y41P, &qvConvertY41PImage},     {QV_FORMAT_IMC1, &qvConvertIMC1Image},
    {QV_FORMAT_IMC2, &qvConvertIMC2Image},     {QV_FORMAT_IMC3, &qvConvertIMC3Image},
    {QV_FORMAT_IMC4, &qvConvertIMC4Image},     {QV_FORMAT_Y400, &qvConvertY400Image},
    {QV_FORMAT_DV12, &qvConvertDV12Image},     {QV_FORMAT_S420, &qvConvertS420Image},
    {QV_FORMAT_S422, &qvConvertS422Image},     {QV_FORMAT_P420, &qvConvertP420Image},
    {QV_FORMAT_P422, &qvConvertP422Image},     {QV_FORMAT_Y216, &qvConvertY216Image},
    {QV_FORMAT_Y210, &qvConvertY210Image},     {QV_FORMAT_P216, &qvConvertP216Image},
    {QV_FORMAT_P210, &qvConvertP210Image},     {QV_FORMAT_P016, &qvConvertP016Image},
    {QV_FORMAT_P010, &qvConvertP010Image},     {QV_FORMAT_QV10, &qvConvertQV10Image},
};
// The loops over this table would pass just as well with a row missing, so the count is pinned at
// compile time.
static_assert(std::size(kRoutes) == 34);

// GoogleTest builds a new fixture object for each test, so both buffers start as zeros every time.
// The check that nothing was written depends on that.
class EntryPoints : public ::testing::Test {
protected:
    // Big enough for a 16x4 image of any format with stride 128.
    uint8_t m_dst[1024] = {};
    // Four rows at stride 128 take 512 bytes, half of the buffer, for plane 0.
    uint8_t m_src[1024] = {};
};

TEST_F(EntryPoints, RefusedSourceCodesAnswerBadFormat)
{
    // Same 16x4 size as the sources below, so a refusal cannot come from the size comparison.
    const IMAGE destination = Image(QV_FORMAT_UYVY, 16, 4, m_dst, 32);
    // No format (0), unassigned (1, 2), no conversions (AYUV, NV11, YVU9,
    // BGR8, S400, Y416, Y410, P400), destination only (V210), beyond the table.
    for (uint32_t code : {0u, 1u, 2u, 5u, 20u, 22u, 29u, 30u, 35u, 36u, 44u, 45u, 46u, 47u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        // The two largest codes probe the upper end of the lookup: 0xFFFFFFFF is -1 when read as a
        // signed number, which a test against an upper limit alone would let through.
        const IMAGE source = Image(code, 16, 4, m_src, 128);
        EXPECT_EQ(qvConvertImage(&destination, &source), QV_ERROR_BAD_FORMAT) << code;
        EXPECT_EQ(qvConvertImage(nullptr, &source), QV_ERROR_BAD_FORMAT) << "the source is looked at first: " << code;
    }
    // The destination is valid here, so the status can only be about the source. With both
    // pointers null the answer is the same.
    EXPECT_EQ(qvConvertImage(&destination, nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvConvertImage(nullptr, nullptr), QV_ERROR_NULL_POINTER);
}

// Three different statuses show how far a call got: a null destination, then differing heights,
// then a pair without a conversion. The first two differ from the BAD_FORMAT that a refused source
// gets, so they show that the entry point passed the source on.
TEST_F(EntryPoints, EveryAcceptedSourceReachesTheDispatcherOfItsFormat)
{
    // Y41P is the destination of no source but itself, and Y400 is
    // none of Y41P's: nothing is converted.
    const IMAGE intoY41P = Image(QV_FORMAT_Y41P, 16, 4, m_dst, 32);
    const IMAGE intoY400 = Image(QV_FORMAT_Y400, 16, 4, m_dst, 32);
    // Only the height differs, 2 against 4. Whether a source can be converted to UYVY does not
    // matter, because the sizes are compared before the pair is looked up.
    const IMAGE shorter = Image(QV_FORMAT_UYVY, 16, 2, m_dst, 32);
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(testing::Message() << "source " << route.source);
        const IMAGE source = Image(route.source, 16, 4, m_src, 128);
        const IMAGE& destination = route.source == QV_FORMAT_Y41P ? intoY400 : intoY41P;
        // The dispatcher, not the entry point, refuses a null destination.
        EXPECT_EQ(qvConvertImage(nullptr, &source), QV_ERROR_NULL_POINTER);
        EXPECT_EQ(qvConvertImage(&shorter, &source), QV_ERROR_BAD_SIZE);
        EXPECT_EQ(qvConvertImage(&destination, &source), QV_ERROR_BAD_FORMAT);
        // Called directly, the dispatcher must give the same status as through the entry point.
        EXPECT_EQ(route.dispatcher(&destination, &source), QV_ERROR_BAD_FORMAT);

        // Each dispatcher takes its own source format and no other.
        for (const Route& other : kRoutes) {
            // The route's own format is left out, which makes 34 x 33 = 1122 foreign pairs in all.
            if (other.source == route.source)
                continue;
            const IMAGE foreign = Image(other.source, 16, 4, m_src, 128);
            EXPECT_EQ(route.dispatcher(&destination, &foreign), QV_ERROR_BAD_FORMAT) << "given " << other.source;
        }
    }
    for (const uint8_t byte : m_dst)
        ASSERT_EQ(byte, 0) << "nothing is written";
}

// One fault is removed at a time: while the heights are 576 and 480 the answer is BAD_SIZE
// whatever the destination code, and only with equal sizes does the code decide.
TEST_F(EntryPoints, SizesAreComparedBeforeTheDestinationIsLookedAt)
{
    const IMAGE source = Image(QV_FORMAT_UYVY, 720, 480, m_src, 1440);
    // These images are far larger than the 1024-byte buffers behind them (one BGR row is 720 x 3 =
    // 2160 bytes). That works because each call here is refused before a pixel is touched, so do
    // not add a case that converts.
    IMAGE destination = Image(QV_FORMAT_BGR, 720, 576, m_dst, 2160);
    EXPECT_EQ(qvConvertImage(&destination, &source), QV_ERROR_BAD_SIZE);
    destination.format.colorFormat = static_cast<eColorFormat>(2);
    EXPECT_EQ(qvConvertImage(&destination, &source), QV_ERROR_BAD_SIZE);
    destination.format.dimension.height = 480;
    EXPECT_EQ(qvConvertImage(&destination, &source), QV_ERROR_BAD_FORMAT) << "no layout record for 2";
    // 2 is a gap among the assigned codes, 46 lies past the end of the table; both must be
    // refused.
    destination.format.colorFormat = static_cast<eColorFormat>(46);
    EXPECT_EQ(qvConvertImage(&destination, &source), QV_ERROR_BAD_FORMAT) << "no layout record for 46";
}

// These dispatchers test the source pointer and the source format, then hand the image on to
// another format's dispatcher. The same status can therefore come from either of the two levels.
TEST_F(EntryPoints, RelabellingDispatchersCheckOnlyTheSource)
{
    const IMAGE destination = Image(QV_FORMAT_UYVY, 16, 4, m_dst, 32);
    // A wrong source for every row below, since I420 itself is not among the relabelled formats.
    const IMAGE i420 = Image(QV_FORMAT_I420, 16, 4, m_src, 16);
    const struct {
        eColorFormat format;
        dispatcher_t dispatcher;
    } relabellings[] = {
        {QV_FORMAT_YV12, &qvConvertYV12Image}, {QV_FORMAT_IMC1, &qvConvertIMC1Image},
        {QV_FORMAT_IMC2, &qvConvertIMC2Image}, {QV_FORMAT_IMC3, &qvConvertIMC3Image},
        {QV_FORMAT_IMC4, &qvConvertIMC4Image}, {QV_FORMAT_P420, &qvConvertP420Image},
        {QV_FORMAT_P422, &qvConvertP422Image}, {QV_FORMAT_Y32_2, &qvConvertY32_2Image},
    };
    for (const auto& r : relabellings) {
        // The accepted calls really convert: a 16x4 UYVY destination takes 4 x 32 = 128 bytes of
        // m_dst.
        const IMAGE source = Image(r.format, 16, 4, m_src, 64);
        EXPECT_EQ(r.dispatcher(&destination, nullptr), QV_ERROR_NULL_POINTER) << r.format;
        // A null destination with a wrong source: the source is looked at first.
        EXPECT_EQ(r.dispatcher(nullptr, &i420), QV_ERROR_BAD_FORMAT) << r.format;
        // The target dispatcher makes every other check.
        EXPECT_EQ(r.dispatcher(nullptr, &source), QV_ERROR_NULL_POINTER) << r.format;
        // Y32_2 converts, but into no UYVY: the other relabellings reach I420.
        const eQvStatus expected = r.format == QV_FORMAT_Y32_2 ? QV_ERROR_BAD_FORMAT : QV_STATUS_OK;
        EXPECT_EQ(r.dispatcher(&destination, &source), expected) << r.format;
    }
}

TEST_F(EntryPoints, RegionsAreCheckedBeforeTheConversion)
{
    // Whole frames: the valid regions are converted.
    std::vector<uint8_t> dst(128 * 64 * 3 / 2), src(256 * 64);
    // The buffer has room for the luma and both chroma planes: 8192 + 2 x 2048 = 12288 bytes.
    const IMAGE destination = Image(QV_FORMAT_I420, 128, 64, dst.data(), 128);
    const IMAGE source = Image(QV_FORMAT_UYVY, 128, 64, src.data(), 256);
    // Each refused row breaks one rule and keeps the others. The negative y is the even number -2,
    // so it is refused for its sign and not for alignment; 96 + 64 = 160 passes the width of 128,
    // and 40 + 32 = 72 the height of 64. The last row has an odd y in the UYVY source, which is
    // allowed because UYVY shares chroma along a row only.
    const struct {
        const char* why;
        qvRegion destination, source;
        eQvStatus expected;
    } cases[] = {
        {"regions of two sizes", {0, 0, 64, 32}, {0, 0, 64, 16}, QV_ERROR_BAD_SIZE},
        {"regions of two widths", {0, 0, 64, 32}, {0, 0, 32, 32}, QV_ERROR_BAD_SIZE},
        {"I420 region at an odd x", {1, 0, 64, 32}, {0, 0, 64, 32}, QV_ERROR_BAD_SIZE_ALIGN},
        {"I420 region at an odd y", {0, 3, 64, 32}, {0, 0, 64, 32}, QV_ERROR_BAD_SIZE_ALIGN},
        {"UYVY region at an odd x", {0, 0, 64, 32}, {3, 0, 64, 32}, QV_ERROR_BAD_SIZE_ALIGN},
        {"region past the image", {96, 0, 64, 32}, {0, 0, 64, 32}, QV_ERROR_BAD_SIZE},
        {"negative field", {0, -2, 64, 32}, {0, 0, 64, 32}, QV_ERROR_BAD_SIZE},
        {"source region past the image", {0, 0, 64, 32}, {0, 40, 64, 32}, QV_ERROR_BAD_SIZE},
        {"valid regions are converted", {2, 2, 64, 32}, {4, 1, 64, 32}, QV_STATUS_OK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qvConvertImageRegion(&destination, &source, c.destination, c.source), c.expected) << c.why;
    // The regions are empty here, yet the answer is about the pointer: null images are reported
    // ahead of anything wrong with a region.
    EXPECT_EQ(qvConvertImageRegion(nullptr, &source, {}, {}), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvConvertImageRegion(&destination, nullptr, {}, {}), QV_ERROR_NULL_POINTER);

    // The 8x8 regions fit both images and are aligned, which leaves the unassigned code 1 as the
    // only reason to refuse.
    const IMAGE unknown = Image(1, 128, 64, dst.data(), 128);
    EXPECT_EQ(qvConvertImageRegion(&unknown, &source, {0, 0, 8, 8}, {0, 0, 8, 8}), QV_ERROR_BAD_FORMAT);
}

// Calls narrow_to_region directly, since the moved plane pointers cannot be seen through the entry
// points.
TEST_F(EntryPoints, ARegionMovesEveryPlaneTheAlphaPlaneIncluded)
{
    using QuovantSoftware::conversion::narrow_to_region;
    // Left uninitialised on purpose of the test's reach: only addresses inside it are compared,
    // its bytes are never read.
    uint8_t alpha[1024];
    // The offset is rows times stride plus columns times bytes per pixel: 2 for UYVY, 4 for BGRA,
    // 1 for alpha. The first row gives 3 x 32 + 2 x 2 = 100 and 3 x 16 + 2 = 50. In the bottom-up
    // row, y 1 and height 2 of 8 rows leave 5 rows below the region, so 5 x 64 + 4 = 324 and 5 x
    // 16 + 1 = 81.
    const struct {
        const char* why;
        uint32_t format;
        ptrdiff_t stride0;
        ptrdiff_t alphaStride;
        qvRegion region;
        ptrdiff_t plane0, plane3; // expected offsets from the planes' origins
    } cases[] = {
        {"top-down packed rows", QV_FORMAT_UYVY, 32, 16, {2, 3, 4, 2}, 3 * 32 + 2 * 2, 3 * 16 + 2},
        {"negative strides", QV_FORMAT_UYVY, -32, -16, {4, 1, 2, 1}, -32 + 8, -16 + 4},
        // BGRA rows are stored bottom-up: the region's top row is counted
        // from the bottom, in the alpha plane as in plane 0.
        {"bottom-up rows", QV_FORMAT_BGRA, 64, 16, {1, 1, 2, 2}, (8 - 1 - 2) * 64 + 4, (8 - 1 - 2) * 16 + 1},
    };
    for (const auto& c : cases) {
        // The origins lie in the middle of their buffers so that negative strides, which lead to
        // offsets such as -24, still point inside the array.
        IMAGE image = Image(c.format, 16, 8, m_dst + 512, c.stride0);
        image.pvPlane[ALPHA_PLANE] = alpha + 512;
        image.planeStride[ALPHA_PLANE] = c.alphaStride;
        ASSERT_EQ(narrow_to_region(image, c.region), QV_STATUS_OK) << c.why;
        EXPECT_EQ(static_cast<uint8_t*>(image.pvPlane[0]) - (m_dst + 512), c.plane0) << c.why;
        EXPECT_EQ(static_cast<uint8_t*>(image.pvPlane[ALPHA_PLANE]) - (alpha + 512), c.plane3) << c.why;
        // Narrowing moves the origin and shrinks the dimensions, but the step from row to row
        // stays that of the whole image.
        EXPECT_EQ(image.planeStride[ALPHA_PLANE], c.alphaStride) << c.why;
        EXPECT_EQ(image.format.dimension.width, uint32_t(c.region.width)) << c.why;
        EXPECT_EQ(image.format.dimension.height, uint32_t(c.region.height)) << c.why;
    }

    // No alpha plane stays no alpha plane; a failed region changes nothing.
    IMAGE plain = Image(QV_FORMAT_UYVY, 16, 8, m_dst, 32);
    ASSERT_EQ(narrow_to_region(plain, {2, 2, 4, 4}), QV_STATUS_OK);
    // The alpha stride is 0 here, but the x offset of 2 alone would turn a null pointer into a
    // non-null one, and later code would take it for an alpha plane.
    EXPECT_EQ(plain.pvPlane[ALPHA_PLANE], nullptr);
    IMAGE kept = Image(QV_FORMAT_UYVY, 16, 8, m_dst, 32);
    kept.pvPlane[ALPHA_PLANE] = alpha;
    const IMAGE before = kept;
    // x 1 would cut a UYVY pixel pair in two. The whole structure is compared afterwards, so a
    // plane moved before the refusal would show.
    EXPECT_EQ(narrow_to_region(kept, {1, 0, 4, 4}), QV_ERROR_BAD_SIZE_ALIGN);
    EXPECT_EQ(std::memcmp(&kept, &before, sizeof(IMAGE)), 0);
}

} // namespace
