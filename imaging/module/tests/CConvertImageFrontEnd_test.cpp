// The conversion component over the real conversion front end (no fakes):
// what CheckConversion answers for sources the front end refuses, and the
// equal-format copy of ConvertImageGamma.
#include <gtest/gtest.h>

#include "CConvertImage.h"
#include "QVConvertImageFactories.h"
#include "QVConvertImageTestSupport.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_basic/qv_format_ids.h"
#include "qv_services/qv_color_conversion.h"

#include <vector>

namespace {

TEST(ConvertImageFrontEnd, ASourceWithoutConversionsIsAFailedConversion)
{
    qv::QVSmartPtr<qvcvi::IColorConversion> colour;
    qvcvitest::CreateInProcess<qvcvi::IColorConversion>(&qvcvi::CreateConvertImageFactory, colour);
    ASSERT_TRUE(colour.get() != nullptr);

    // Format id 1024 is V210, a destination only: the code is known, the
    // conversion does not exist.
    constexpr uint32_t kV210 = 1024;
    ASSERT_EQ(QuovantSoftware::GetFormat(kV210).colorFormat, QV_FORMAT_V210);
    for (uint32_t destination : {qvFourcc("UYVY"), qvFourcc("BGRA"), kV210})
        EXPECT_EQ(colour->CheckConversion(destination, kV210), E_FAIL) << destination;

    // The status underneath is the front end's refusal of the source.
    IMAGE destination = {};
    destination.format = QuovantSoftware::GetFormat(0);
    destination.pvPlane[0] = reinterpret_cast<void*>(uintptr_t{1});
    IMAGE source = destination;
    source.format = QuovantSoftware::GetFormat(kV210);
    EXPECT_EQ(qvConvertImage(&destination, &source), QV_ERROR_BAD_FORMAT);
    // AYUV has no format id, so the component cannot name it (E_INVALIDARG);
    // the front end refuses it as a source all the same.
    source.format.colorFormat = QV_FORMAT_AYUV;
    EXPECT_EQ(qvConvertImage(&destination, &source), QV_ERROR_BAD_FORMAT);
    EXPECT_EQ(colour->CheckConversion(qvFourcc("UYVY"), qvFourcc("AYUV")), E_INVALIDARG);
}

TEST(ConvertImageFrontEnd, EqualFormatsAreCopiedThroughTheImageCopy)
{
    qv::QVSmartPtr<qvcvi::IConvertImageGamma> gamma;
    qvcvitest::CreateInProcess<qvcvi::IConvertImageGamma>(&qvcvi::CreateConvertImageFactory, gamma);
    ASSERT_TRUE(gamma.get() != nullptr);

    // 64 UYVY pixels a row, 4 rows; the destination's rows are padded.
    constexpr uint32_t kWidth = 64, kHeight = 4, kSourcePitch = 128, kDestinationPitch = 160;
    std::vector<uint8_t> source(kSourcePitch * kHeight), destination(kDestinationPitch * kHeight, 0xEE);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i * 13 + 1);
    const int32_t uyvy = static_cast<int32_t>(qvFourcc("UYVY"));
    ASSERT_EQ(gamma->ConvertImageGamma(destination.data(), source.data(), kWidth, kHeight, kDestinationPitch,
                                       kSourcePitch, uyvy, uyvy),
              S_OK);
    for (uint32_t r = 0; r < kHeight; ++r)
        for (uint32_t x = 0; x < kDestinationPitch; ++x)
            ASSERT_EQ(destination[r * kDestinationPitch + x], x < 2 * kWidth ? source[r * kSourcePitch + x] : 0xEE)
                << "row " << r << " byte " << x;
}

}  // namespace
