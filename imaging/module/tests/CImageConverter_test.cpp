// The gamma converter of the conversion component: which pairs of formats
// it takes, the descriptors it hands the copy, and the gamma path.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "CImageConverter.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_service_fakes.h"

namespace {

using qvcvi::CImageConverter;
using qvfakes::FakeServices;

// The tests share one FakeServices object through Get(), so calls and statuses left by one test
// would be seen by the next. Resetting on both sides also protects tests that do not use this
// fixture.
class ImageConverter : public ::testing::Test {
protected:
    void SetUp() override { FakeServices::Get().Reset(); }
    void TearDown() override { FakeServices::Get().Reset(); }
};

TEST_F(ImageConverter, EqualFormatsAreCopiedWithSinglePlaneDescriptors)
{
    struct Case {
        // Destination comes before source, the order in which ConvertImageGamma takes its formats.
        int32_t dstFormat, srcFormat;
        eColorFormat format;
        eColorSpace space;
        const char* why;
    };
    // The two sides need not be spelled alike: a lower-case FourCC and id 0 both resolve to UYVY
    // in BT.601 and so count as equal. Id 32 gives the same pixel format in BT.709, so the colour
    // space has to follow the id and not the pixel format.
    const Case cases[] = {
        {static_cast<int32_t>(qvFourcc("UYVY")), static_cast<int32_t>(qvFourcc("UYVY")), QV_FORMAT_UYVY, ITUR_BT601_5,
         "FourCCs on both sides"},
        {static_cast<int32_t>(qvFourcc("uyvy")), 0, QV_FORMAT_UYVY, ITUR_BT601_5, "any case; id 0 is UYVY"},
        {32, 32, QV_FORMAT_UYVY, ITUR_BT709_5, "a BT.709 id"},
        {8, 8, QV_FORMAT_BGRA, DEFAULT, "BGRA"},
    };
    // With pitches of -64 and 128 the second row would lie outside these arrays. That works
    // because the copy is faked: just the addresses are compared, and no pixel is read.
    uint8_t dst[16], src[16];
    for (const Case& c : cases) {
        // Without this reset the second case would find two recorded copies and fail the count of
        // 1.
        FakeServices::Get().Reset();
        CImageConverter converter;
        ASSERT_EQ(converter.ConvertImageGamma(dst, src, 4, 2, -64, 128, c.dstFormat, c.srcFormat), S_OK) << c.why;
        ASSERT_EQ(FakeServices::Get().Count("qvCopyImage"), 1u) << c.why;
        const qvfakes::Call call = FakeServices::Get().Last("qvCopyImage");
        // The copy takes its destination first, as the pointer checks below confirm.
        const IMAGE& d = call.images[0];
        const IMAGE& s = call.images[1];
        for (const IMAGE* image : {&d, &s}) {
            EXPECT_EQ(image->format.colorFormat, c.format) << c.why;
            EXPECT_EQ(image->format.colorSpace, c.space) << c.why;
            EXPECT_EQ(image->format.dimension.width, 4u);
            EXPECT_EQ(image->format.dimension.height, 2u);
            EXPECT_EQ(image->format.bitDepthMinus8, 0);
            EXPECT_EQ(image->format.bitDepthChromaMinus8, 0);
            // Packed formats use plane 0 alone; the other three entries must be cleared, not left
            // with stray values.
            for (int plane = 1; plane < 4; ++plane) {
                EXPECT_EQ(image->pvPlane[plane], nullptr);
                EXPECT_EQ(image->planeStride[plane], 0);
            }
        }
        EXPECT_EQ(d.pvPlane[0], dst);
        EXPECT_EQ(d.planeStride[0], -64) << "the pitch is sign-extended";
        EXPECT_EQ(s.pvPlane[0], src);
        EXPECT_EQ(s.planeStride[0], 128);
    }
}

TEST_F(ImageConverter, AFailedCopyIsAFailure)
{
    uint8_t dst[16], src[16];
    CImageConverter converter;
    // The positive 1 matters: a check for negative statuses alone would let it through as success.
    // Whatever the service reports, the caller sees E_FAIL and not the service's own code.
    for (int32_t status : {-3, -4, -13, 1}) {
        FakeServices::Get().SetStatus("qvCopyImage", status);
        // Formats 0 and 0 are an equal pair, so the call takes the copy path where the faked
        // status applies.
        EXPECT_EQ(converter.ConvertImageGamma(dst, src, 4, 2, 8, 8, 0, 0), E_FAIL) << status;
    }
}

TEST_F(ImageConverter, RefusesOtherPairsAndBadBuffersBeforeTouchingAnything)
{
    struct Case {
        bool nullDst, nullSrc;
        int32_t width, height, dstFormat, srcFormat;
        const char* why;
    };
    const int32_t uyvy = static_cast<int32_t>(qvFourcc("UYVY"));
    const int32_t bgra = static_cast<int32_t>(qvFourcc("BGRA"));
    // The bad buffers are spread over both accepted paths: null destination and negative height
    // use the equal pair, null source and negative width use the pair 8 from 2 that leads to the
    // gamma path. Moving the checks into one path would break some rows.
    const Case cases[] = {
        {false, false, 16, 1, bgra, uyvy, "BGRA from UYVY has no path"},
        {false, false, 16, 1, 2, 8, "Y16A from BGRA is the wrong way round"},
        {false, false, 16, 1, 18, 2, "top-down BGRA is another id"},
        {true, false, 16, 1, uyvy, uyvy, "null destination"},
        {false, true, 16, 1, 8, 2, "null source"},
        {false, false, -16, 1, 8, 2, "negative width"},
        {false, false, 16, -1, uyvy, uyvy, "negative height"},
    };
    // The source holds exactly one 48-byte Y16A block, enough for 16 pixels. The 0xEE fill makes a
    // write to the destination visible afterwards.
    std::vector<uint8_t> dst(64 * 4, 0xEE), src(48, 0x80);
    for (const Case& c : cases) {
        CImageConverter converter;
        EXPECT_EQ(converter.ConvertImageGamma(c.nullDst ? nullptr : dst.data(), c.nullSrc ? nullptr : src.data(),
                                              c.width, c.height, 64, 48, c.dstFormat, c.srcFormat),
                  E_INVALIDARG)
            << c.why;
    }
    // Checked once after the loop, since nothing resets the fake in between: a copy made by any of
    // the cases would still be recorded here.
    EXPECT_TRUE(FakeServices::Get().Calls().empty());
    EXPECT_EQ(dst, std::vector<uint8_t>(64 * 4, 0xEE));
}

TEST_F(ImageConverter, BGRAFromY16AGoesThroughTheGammaTable)
{
    // One Y16A block covers 16 pixels in 48 bytes: 16 luma, 16 alpha, then 16 chroma bytes. Chroma
    // 128 is neutral, so the result is grey.
    std::vector<uint8_t> src(48);
    for (int i = 0; i < 16; ++i) {
        src[i] = 128;       // Y: grey 130 before the gamma
        src[16 + i] = 200;  // A
    }
    for (int i = 32; i < 48; ++i)
        src[i] = 128;
    CImageConverter converter;
    ASSERT_EQ(converter.SetGamma(2.2), S_OK);
    std::vector<uint8_t> dst(64);
    ASSERT_EQ(converter.ConvertImageGamma(dst.data(), src.data(), 16, 1, 64, 48, static_cast<int32_t>(qvFourcc("BGRA")),
                                          static_cast<int32_t>(qvFourcc("Y16A"))),
              S_OK);
    // The index is the full-range grey of luma 128: (128 - 16) x 255 / 219 = 130.4, so 130.
    const int corrected = converter.Converter().GammaTable()[130];
    EXPECT_EQ(corrected, 58) << "round(255 x (130 / 255)^2.2)";
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(dst[4 * x], corrected);
        // Alpha must arrive as 200, unchanged; the gamma table applies to colour alone.
        EXPECT_EQ(dst[4 * x + 3], 200);
    }
    EXPECT_TRUE(FakeServices::Get().Calls().empty()) << "no copy on the gamma path";
}

TEST_F(ImageConverter, SetGammaRefusesValuesThatAreNotPositiveAndFinite)
{
    CImageConverter converter;
    ASSERT_EQ(converter.SetGamma(2.8), S_OK);
    // NaN needs its own case because every ordered comparison with it is false, so a plain "gamma
    // <= 0" test would accept it.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(converter.SetGamma(bad), E_INVALIDARG) << bad;
    // 37 is round(255 x (128 / 255)^2.8), the entry made by the accepted 2.8 above.
    EXPECT_EQ(converter.Converter().GammaTable()[128], 37) << "a refused gamma leaves the table";
}

}  // namespace
