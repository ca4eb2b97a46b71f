// The motion-JPEG row "QVMJ" of the built module's video codec, created by
// class identifier: a 1920 x 1080 UYVY picture encoded as one picture and
// as two field planes at two qualities, then decoded into a padded UYVY
// destination and judged against TurboJPEG's decode of the same pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "QVModuleTestSupport.h"
#include "qv/IQVUnknown.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_test_system/codec_oracle.h"
#include "qvcvi/IVideoCodec.h"
#include "qvcvi/QVConvertImage.h"

namespace {

constexpr int W = 1920, H = 1080;
// Rows of the decoded picture, 136 bytes wider than its pixels.
constexpr int kPaddedPitch = W * 2 + 136;

class MjpegModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvcvitest::CreateVideoCodecEnum(QV_CONVERT_IMAGE_MODULE, m_enum));
        ASSERT_EQ(m_enum->QueryInterface(qvcvi::IVideoEncoder::__uuid, reinterpret_cast<void**>(&m_encoder)), S_OK);
        ASSERT_EQ(m_enum->QueryInterface(qvcvi::IVideoDecoder::__uuid, reinterpret_cast<void**>(&m_decoder)), S_OK);
        m_row = qvcvitest::FindCodecRow(m_enum, "QVMJ");
        ASSERT_GE(m_row, 0);
    }
    void TearDown() override
    {
        if (m_encoder)
            m_encoder->Release();
        if (m_decoder)
            m_decoder->Release();
        if (m_enum)
            m_enum->Release();
    }

    // fields: plane 0 the even lines, plane 1 the odd ones.
    std::vector<uint8_t> Encode(std::vector<uint8_t>& picture, bool fields)
    {
        std::vector<uint8_t> out(size_t(W) * H * 3);
        uint8_t* planes[4] = {picture.data(), fields ? picture.data() + W * 2 : nullptr, nullptr, nullptr};
        const int pitches[4] = {fields ? W * 4 : W * 2, fields ? W * 4 : 0, 0, 0};
        int size = 0;
        EXPECT_EQ(m_encoder->Encode(out.data(), int(out.size()), &size, planes, pitches, qvFourcc("UYVY")), S_OK);
        out.resize(size_t(size));
        return out;
    }

    qvcvi::IVideoCodecEnum* m_enum = nullptr;
    qvcvi::IVideoEncoder* m_encoder = nullptr;
    qvcvi::IVideoDecoder* m_decoder = nullptr;
    int m_row = -1;
};

// Colour ramps with detail that differs from line to line, as UYVY.
std::vector<uint8_t> Picture()
{
    std::vector<uint8_t> p(size_t(W) * H * 2);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; x += 2) {
            uint8_t* q = &p[(size_t(y) * W + x) * 2];
            auto luma = [&](int xx) {
                return uint8_t(std::lround(120 + 60 * std::sin(xx / 37.0) * std::cos(y / 23.0) +
                                           25 * std::sin((xx + 5 * y) / 9.0) + (y % 2) * 8));
            };
            q[0] = uint8_t(std::lround(128 + 60 * std::sin((x + 2 * y) / 97.0)));
            q[1] = luma(x);
            q[2] = uint8_t(std::lround(128 - 55 * std::cos((x - y) / 71.0)));
            q[3] = luma(x + 1);
        }
    return p;
}

TEST_F(MjpegModule, EncodeAtTwoQualitiesThenDecodeIntoPaddedRows)
{
    std::vector<uint8_t> source = Picture();
    ASSERT_EQ(m_encoder->EncSetFormat(m_row, W, H), S_OK);
    ASSERT_EQ(m_decoder->DecSetFormat(m_row, W, H), S_OK);
    for (bool fields : {false, true}) {
        const std::string form = fields ? "two field planes" : "one picture";
        ASSERT_EQ(m_encoder->EncSetQuality(5000), S_OK);
        const std::vector<uint8_t> low = Encode(source, fields);
        ASSERT_EQ(m_encoder->EncSetQuality(9000), S_OK);
        const std::vector<uint8_t> high = Encode(source, fields);
        ASSERT_GT(low.size(), 10000u) << form;
        EXPECT_GT(high.size(), low.size()) << form;

        for (const std::vector<uint8_t>* frame : {&low, &high}) {
            const std::string what = form + (frame == &low ? ", quality 5000" : ", quality 9000");
            const std::vector<std::vector<uint8_t>> pictures = qvts::JpegPicturesOf(*frame);
            ASSERT_EQ(pictures.size(), fields ? 2u : 1u) << what;

            std::vector<uint8_t> decoded(size_t(kPaddedPitch) * H, 0x5A);
            uint8_t* planes[4] = {decoded.data(), nullptr, nullptr, nullptr};
            const int pitches[4] = {kPaddedPitch, 0, 0, 0};
            ASSERT_EQ(m_decoder->Decode(planes, pitches, qvFourcc("UYVY"), frame->data(), int(frame->size())), S_OK)
                << what;
            for (int y = 0; y < H; ++y)
                for (int b = W * 2; b < kPaddedPitch; ++b)
                    ASSERT_EQ(decoded[size_t(y) * kPaddedPitch + size_t(b)], 0x5A) << what << ": padding of row " << y;

            // Field p of the frame is on lines p, p + 2, ...
            const int lines = fields ? H / 2 : H, step = fields ? 2 : 1;
            for (size_t p = 0; p < pictures.size(); ++p) {
                const qvts::PeerOutput tj = qvts::DecodeWithTurboJpeg(pictures[p]);
                ASSERT_TRUE(tj.ok()) << what << ": " << tj.error;
                const qvts::OraclePicture ours =
                    qvts::PlanesOfUyvy(decoded.data() + p * kPaddedPitch, kPaddedPitch * step, W, lines);
                const qvts::OraclePicture original =
                    qvts::PlanesOfUyvy(source.data() + p * W * 2, W * 2 * step, W, lines);
                ASSERT_EQ(tj.pictures[0].planes[0].height, uint32_t(lines)) << what;
                for (int c = 0; c < 3; ++c) {
                    const qvts::PlaneComparison r = qvts::ComparePlanes(tj.pictures[0].planes[c], ours.planes[c]);
                    EXPECT_LE(r.maxAbsDiff, 3) << what << ", picture " << p << ", plane " << c << " at " << r.worstX
                                               << "," << r.worstY;
                    EXPECT_GE(r.psnr, 45.0) << what << ", picture " << p << ", plane " << c;
                    // The right picture, not just a valid one.
                    EXPECT_GE(qvts::ComparePlanes(original.planes[c], ours.planes[c]).psnr, 30.0)
                        << what << ", picture " << p << ", plane " << c << " against the source";
                }
            }
        }
    }
}

} // namespace
