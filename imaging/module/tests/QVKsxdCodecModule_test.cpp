// The KSXD and KSXT rows of the video codec component in the built module,
// created by class identifier: a BGRA picture encoded and decoded back, the
// same frame from one and two encoder threads, alpha exact through KSXT.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "QVModuleTestSupport.h"
#include "qv/IQVUnknown.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qvcvi/IVideoCodec.h"
#include "qvcvi/QVConvertImage.h"

namespace {

// Takes one synthetic BGRA picture through two rows of the codec table and back, and checks frame
// size, colour error and alpha. SetUp gets the encoder and decoder interfaces by QueryInterface
// from one enumerator object, and the fixture holds all three references until TearDown. The same
// pair serves both rows, so the Encode and Decode helpers set the format again on every call.
constexpr int W = 720, H = 576, kPitch = W * 4;

class KsxdCodecModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvcvitest::CreateVideoCodecEnum(QV_CONVERT_IMAGE_MODULE, m_enum));
        ASSERT_EQ(m_enum->QueryInterface(qvcvi::IVideoEncoder::__uuid, reinterpret_cast<void**>(&m_encoder)), S_OK);
        ASSERT_EQ(m_enum->QueryInterface(qvcvi::IVideoDecoder::__uuid, reinterpret_cast<void**>(&m_decoder)), S_OK);
    }
    // gtest runs this even after a fatal failure in SetUp, so a pointer may still be null here.
    void TearDown() override
    {
        if (m_encoder)
            m_encoder->Release();
        if (m_decoder)
            m_decoder->Release();
        if (m_enum)
            m_enum->Release();
    }

    int Row(const char* fourcc) { return qvcvitest::FindCodecRow(m_enum, fourcc); }

    // The buffer starts at the raw picture's size, 720 * 576 * 4 = 1658880 bytes, and is cut to
    // the length the encoder reports.
    std::vector<uint8_t> Encode(int row, int threads, std::vector<uint8_t>& picture)
    {
        EXPECT_EQ(m_encoder->EncSetNumThreads(threads), S_OK);
        EXPECT_EQ(m_encoder->EncSetFormat(row, W, H), S_OK);
        std::vector<uint8_t> out(size_t(W) * H * 4);
        uint8_t* planes[4] = {picture.data(), nullptr, nullptr, nullptr};
        const int pitches[4] = {kPitch, 0, 0, 0};
        int size = 0;
        EXPECT_EQ(m_encoder->Encode(out.data(), int(out.size()), &size, planes, pitches, qvFourcc("BGRA")), S_OK);
        out.resize(size_t(size));
        return out;
    }

    std::vector<uint8_t> Decode(int row, const std::vector<uint8_t>& frame)
    {
        EXPECT_EQ(m_decoder->DecSetFormat(row, W, H), S_OK);
        // Zero fill makes an alpha byte that the decoder leaves unwritten read 0, which fails the
        // check for 255.
        std::vector<uint8_t> picture(size_t(W) * H * 4, 0);
        uint8_t* planes[4] = {picture.data(), nullptr, nullptr, nullptr};
        const int pitches[4] = {kPitch, 0, 0, 0};
        EXPECT_EQ(m_decoder->Decode(planes, pitches, qvFourcc("BGRA"), frame.data(), int(frame.size())), S_OK);
        return picture;
    }

    qvcvi::IVideoCodecEnum* m_enum = nullptr;
    qvcvi::IVideoEncoder* m_encoder = nullptr;
    qvcvi::IVideoDecoder* m_decoder = nullptr;
};

// Smooth colour ramps with a different value on every line; alpha with runs
// and literals.
std::vector<uint8_t> Picture()
{
    std::vector<uint8_t> p(size_t(W) * H * 4);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint8_t* px = &p[(size_t(y) * W + x) * 4];
            px[0] = uint8_t(40 + x * 150 / W);
            px[1] = uint8_t(60 + y * 120 / H + (y % 2) * 10);
            px[2] = uint8_t(200 - x * 100 / W);
            // The middle band wraps modulo 256 and changes at every pixel: x = 200, y = 0 gives
            // 1400, stored as 120, and the next pixel 127. From x = 400 the value holds in runs:
            // 200 up to x = 406, then 220 for 37 pixels.
            px[3] = uint8_t(x < 200 ? 255 : x < 400 ? (x * 7 + y) : (x / 37) * 20);
        }
    return p;
}

// `b` must be at least as long as `a`. Identical colours return 99 to avoid dividing by zero. An
// error of 1 in every colour byte gives about 48.1 dB; the test's 32 dB limit is a root mean
// square error of about 6.4.
double ColourPsnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (i % 4 != 3) {
            const double d = double(a[i]) - double(b[i]);
            sum += d * d;
            ++n;
        }
    return sum == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * double(n) / sum);
}

TEST_F(KsxdCodecModule, KsxdAndKsxtRowsEncodeAndDecodeBgra)
{
    std::vector<uint8_t> source = Picture();
    for (const char* fourcc : {"KSXD", "KSXT"}) {
        SCOPED_TRACE(fourcc);
        const int row = Row(fourcc);
        ASSERT_GE(row, 0);
        const std::vector<uint8_t> one = Encode(row, 1, source), two = Encode(row, 2, source);
        // Two empty frames would compare equal, so the size is checked first.
        ASSERT_GT(one.size(), 1000u);
        EXPECT_EQ(one, two);
        const std::vector<uint8_t> decoded = Decode(row, one);
        EXPECT_GE(ColourPsnr(source, decoded), 32.0);
        const bool alpha = std::strcmp(fourcc, "KSXT") == 0;
        // Through KSXD every pixel must come back opaque, whatever alpha the source held. ASSERT
        // stops at the first wrong one of 414720 pixels.
        for (size_t i = 3; i < source.size(); i += 4)
            ASSERT_EQ(decoded[i], alpha ? source[i] : 255) << "pixel " << i / 4;
    }
}

} // namespace
