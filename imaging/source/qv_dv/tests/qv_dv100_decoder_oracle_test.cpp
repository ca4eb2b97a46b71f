// The DVCPRO100 decoder against libavcodec's dvvideo on ffmpeg's frames of
// the four layouts, progressive and with field-mode macroblocks (+ildct on
// interlaced content): our picture in UYVY at the coded size (a destination
// without colour format) against the peer's native 4:2:2 planes.
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_dv/CDVCPRO100Decoder.h"
#include "qv_dv/qv_dv_format.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/codec_oracle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace QuovantSoftware;

// One row per coded frame layout. width and height are the coded size, not the display size, and
// rate is text because it goes into the ffmpeg request unchanged. minY is the floor for plane 0
// and minC serves both chroma planes.
struct Layout {
    const char* name;
    int width, height;
    const char* rate;
    // The lowest PSNR measured over the contents and both DCT modes, less
    // 3 dB (luma, chroma); every plane was within 1 of libavcodec's.
    double minY, minC;
};

// The order matters: tests pick rows by number. 0 and 1 are the 1080-line layouts, 2 and 3 the
// 720-line ones, so a new row belongs at the end.
const Layout kLayouts[] = {
    {"1080i60", 1280, 1080, "30000/1001", 55.5, 55},
    {"1080i50", 1440, 1080, "25", 56, 55.5},
    {"720p60", 960, 720, "60000/1001", 55.5, 56},
    {"720p50", 960, 720, "50", 55.5, 56},
};

// Encodes one frame with ffmpeg. A failed run is recorded with EXPECT and the stream is still
// returned, so a caller that needs data has to assert that the result is not empty.
std::vector<uint8_t> make_frame(const Layout& l, const std::string& content, bool interlaced)
{
    qvts::FfmpegFixtureRequest r;
    r.source = content;
    r.width = l.width;
    r.height = l.height;
    r.rate = l.rate;
    r.pixelFormat = "yuv422p";
    r.encoderOptions = "-c:v dvvideo -f dv";
    if (interlaced) {
        // Interleaving takes the two fields from different source frames, so moving content
        // differs from line to line and gives the encoder a reason to pick field mode.
        r.filters = "tinterlace=interleave_top";
        // This replaces the whole option string set above, so the codec and the muxer have to be
        // repeated beside +ildct.
        r.encoderOptions = "-c:v dvvideo -flags +ildct -f dv";
    }
    r.extension = "dv";
    const qvts::CodecFixture f = qvts::MakeFfmpegFixture(r);
    EXPECT_TRUE(f.ok()) << f.error;
    return f.stream;
}

// image describes memory that belongs to decoder, so the two travel together and the planes may be
// read only while this object lives. status starts as an error so that an unfilled result cannot
// pass for a success.
struct Decoded {
    eQvStatus status = QV_ERROR_UNSUPPORTED;
    IMAGE image{};
    std::unique_ptr<CDVCPRO100Decoder> decoder; // owns the internal picture
};

// Sets the decoder up from the frame's own headers and returns its internal picture. The EXPECT
// checks do not stop the function, so callers assert on status before they read the image.
Decoded decode_native(const std::vector<uint8_t>& frame, uint32_t threads)
{
    Decoded d;
    QV_VIDEO_STREAM_INFO info{};
    EXPECT_EQ(qvDVGetInternalVideoFormat(&info, reinterpret_cast<const DIF_SEQUENCE*>(frame.data()), frame.size()),
              QV_STATUS_OK);
    EXPECT_EQ(info.compression, QV_VIDEO_DVCPRO100);
    d.decoder = std::make_unique<CDVCPRO100Decoder>();
    const VIDEO_DECODER_PARAMETERS p{threads, 0, QV_VIDEO_DECODE_NO_FLAGS};
    EXPECT_EQ(d.decoder->Initialize(info, &p), QV_STATUS_OK);
    CVideoSample dst;
    // No buffer is attached to dst: without a colour format Decode fills in the descriptor of its
    // own picture instead of writing to the caller's memory.
    dst.GetImage().format.colorFormat = QV_FORMAT_NONE;
    dst.GetImage().format.dimension = info.nativeFormat.dimension;
    CMediaSample src;
    // The sample needs a writable pointer, and the frame is const. The copy lives until the
    // function returns, which is after Decode has read it.
    std::vector<uint8_t> copy = frame;
    src.SetBufferPointer(copy.data(), copy.size());
    src.IncreaseDataSize(copy.size());
    d.status = d.decoder->Decode(&dst, &src);
    // This copies the descriptor with its plane pointers, not the pixels.
    d.image = dst.GetImage();
    return d;
}

// Macroblocks whose DCT-mode bit asks for field arrangement.
uint32_t field_mode_macroblocks(const std::vector<uint8_t>& frame)
{
    uint32_t n = 0;
    // A sequence is 150 blocks of 80 bytes. Video starts at block 7 (byte 560), and 15 video
    // blocks follow each audio block, hence the step of 1280. For k = 4, j = 2 the offset is 560 +
    // 1280 + 400 + 160 = 2400, which is block 30. The last one, k = 26, j = 4, starts at 11920 and
    // ends exactly at 12000. Only the first DCT block's header is read, so a macroblock counts
    // once.
    for (size_t seq = 0; seq + DV_DIF_SEQUENCE_SIZE <= frame.size(); seq += DV_DIF_SEQUENCE_SIZE)
        for (uint32_t k = 0; k < 27; ++k)
            for (uint32_t j = 0; j < 5; ++j)
                if (frame[seq + 560 + (k / 3) * 1280 + (k % 3) * 400 + j * 80 + 5] & 0x40)
                    ++n;
    return n;
}

// Blocks of (QNO 15, class 3), whose step the standard leaves open.
uint32_t qno15_class3_blocks(const std::vector<uint8_t>& frame)
{
    // Offsets of the byte that holds the class bits, the second byte of each DCT block. The blocks
    // start at 4, 14, 24, 34, 44, 54, 64 and 72: the last two are 8 bytes long instead of 10,
    // hence the step from 65 to 73.
    static constexpr uint32_t kHeader[8] = {5, 15, 25, 35, 45, 55, 65, 73};
    uint32_t n = 0;
    for (size_t seq = 0; seq + DV_DIF_SEQUENCE_SIZE <= frame.size(); seq += DV_DIF_SEQUENCE_SIZE)
        for (uint32_t k = 0; k < 27; ++k)
            for (uint32_t j = 0; j < 5; ++j) {
                const uint8_t* vb = &frame[seq + 560 + (k / 3) * 1280 + (k % 3) * 400 + j * 80];
                // QNO sits in the low four bits of byte 3 and applies to all eight blocks, so one
                // look rules out the whole macroblock.
                if ((vb[3] & 15) != 15)
                    continue;
                for (uint32_t h : kHeader)
                    if (((vb[h] >> 4) & 3) == 3)
                        ++n;
            }
    return n;
}

// The parameters are the row in kLayouts, the ffmpeg source name and whether the frame is encoded
// with +ildct.
class Dv100DecoderOracle : public testing::TestWithParam<std::tuple<int, const char*, bool>> {};

TEST_P(Dv100DecoderOracle, NativePlanesMatchLibavcodec)
{
    const Layout& l = kLayouts[std::get<0>(GetParam())];
    const std::string content = std::get<1>(GetParam());
    const bool interlaced = std::get<2>(GetParam());
    const std::vector<uint8_t> frame = make_frame(l, content, interlaced);
    ASSERT_FALSE(frame.empty());
    // ffmpeg codes 720-line frames in frame mode only, and cellauto too.
    if (interlaced && content != "cellauto" && l.height == 1080) {
        // Without this check an interlaced case could pass on a frame that holds only frame-mode
        // macroblocks, and the field arrangement would go untested.
        EXPECT_GT(field_mode_macroblocks(frame), 0u) << "no field-mode macroblock to test";
    }
    if (content == "cellauto" && !interlaced)
        std::printf("%s cellauto: %u blocks of QNO 15, class 3\n", l.name, qno15_class3_blocks(frame));

    const qvts::PeerOutput peer = qvts::DecodeWithLibavcodec("dvvideo", {frame});
    ASSERT_TRUE(peer.ok()) << peer.error;
    ASSERT_EQ(peer.pictures.size(), 1u);

    // One thread keeps this comparison about the arithmetic and the placement; equality between
    // thread counts has its own test below.
    const Decoded d = decode_native(frame, 1);
    ASSERT_EQ(d.status, QV_STATUS_OK);
    EXPECT_EQ(d.image.format.colorFormat, QV_FORMAT_UYVY);
    EXPECT_EQ(d.image.format.dimension.width, static_cast<uint32_t>(l.width));
    // Our picture is packed UYVY and the peer's is planar, so it is split into Y and two chroma
    // planes before the comparison.
    const qvts::OraclePicture ours = qvts::PlanesOfImage(d.image);
    ASSERT_EQ(ours.planes.size(), 3u);
    ASSERT_EQ(peer.pictures[0].planes.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        const qvts::PlaneComparison c = qvts::ComparePlanes(ours.planes[p], peer.pictures[0].planes[p]);
        RecordProperty("psnr_plane" + std::to_string(p), std::to_string(c.psnr));
        std::printf("%s %s%s plane %d: %.2f dB, max %d at (%u, %u)\n", l.name, content.c_str(),
                    interlaced ? " ildct" : "", p, c.psnr, c.maxAbsDiff, c.worstX, c.worstY);
        EXPECT_GE(c.psnr, p == 0 ? l.minY : l.minC) << "plane " << p << " max " << c.maxAbsDiff << " at ("
                                                   << c.worstX << ", " << c.worstY << ")";
    }
}

// Four layouts, three contents and two DCT settings make 24 cases.
INSTANTIATE_TEST_SUITE_P(Frames, Dv100DecoderOracle,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kLayouts))),
                                          testing::Values("testsrc2", "mandelbrot", "cellauto"),
                                          testing::Bool()),
                         [](const auto& info) {
                             // Builds names such as 1080i60_testsrc2_ildct. gtest needs them
                             // unique and limited to letters, digits and underscores.
                             return std::string(kLayouts[std::get<0>(info.param)].name) + "_" +
                                    std::get<1>(info.param) + (std::get<2>(info.param) ? "_ildct" : "");
                         });

// A 720-line frame with FSP clear carries channels 2 and 3: libavcodec
// places it by the same rule, so the picture still matches.
TEST(Dv100DecoderOracle, A720LineFrameWithFspClearMatchesLibavcodec)
{
    for (int i : {2, 3}) {
        const Layout& l = kLayouts[i];
        SCOPED_TRACE(l.name);
        std::vector<uint8_t> frame = make_frame(l, "mandelbrot", false);
        ASSERT_FALSE(frame.empty());
        // The untouched frame is decoded first, as the baseline that shows the later picture has
        // really changed.
        const Decoded withFsp = decode_native(frame, 1);
        ASSERT_EQ(withFsp.status, QV_STATUS_OK);
        const qvts::OraclePicture set = qvts::PlanesOfImage(withFsp.image);
        // The flag is repeated in the second ID byte of every 80-byte block, so it is cleared in
        // all of them: 3000 blocks in a 240000-byte 720p60 frame.
        for (size_t b = 0; b < frame.size(); b += 80)
            frame[b + 1] &= ~0x04;
        const qvts::PeerOutput peer = qvts::DecodeWithLibavcodec("dvvideo", {frame});
        ASSERT_TRUE(peer.ok()) << peer.error;
        const Decoded d = decode_native(frame, 2);
        ASSERT_EQ(d.status, QV_STATUS_OK);
        EXPECT_EQ(d.decoder->ChannelOffset(), 2u);
        const qvts::OraclePicture ours = qvts::PlanesOfImage(d.image);
        // The macroblocks moved: the offset is not ignored.
        EXPECT_NE(ours.planes[0].samples, set.planes[0].samples);
        for (int p = 0; p < 3; ++p) {
            const qvts::PlaneComparison c = qvts::ComparePlanes(ours.planes[p], peer.pictures[0].planes[p]);
            std::printf("%s FSP clear plane %d: %.2f dB, max %d\n", l.name, p, c.psnr, c.maxAbsDiff);
            EXPECT_GE(c.psnr, p == 0 ? l.minY : l.minC) << "plane " << p;
        }
    }
}

// 1, 2 and 16 threads give the same bytes, native and through the internal
// picture into full-width BGRA (the second field on the colour worker).
TEST(Dv100DecoderThreads, EveryThreadCountGivesTheSamePicture)
{
    for (int i : {0, 1, 2}) {
        const Layout& l = kLayouts[i];
        SCOPED_TRACE(l.name);
        const std::vector<uint8_t> frame = make_frame(l, "mandelbrot", true);
        QV_VIDEO_STREAM_INFO info{};
        ASSERT_EQ(qvDVGetInternalVideoFormat(&info, reinterpret_cast<const DIF_SEQUENCE*>(frame.data()), frame.size()),
                  QV_STATUS_OK);
        // The full width for the line count: 1280 or 1440 coded pixels widen to 1920, and 960
        // widen to 1280.
        const qvSize wide = l.height == 1080 ? qvSize{1920, 1080} : qvSize{1280, 720};
        std::vector<std::vector<uint8_t>> natives, converted;
        for (uint32_t threads : {1u, 2u, 16u}) {
            const Decoded d = decode_native(frame, threads);
            ASSERT_EQ(d.status, QV_STATUS_OK);
            std::vector<uint8_t> bytes;
            for (const auto& plane : qvts::PlanesOfImage(d.image).planes)
                bytes.insert(bytes.end(), plane.samples.begin(), plane.samples.end());
            natives.push_back(bytes);

            CDVCPRO100Decoder dec;
            const VIDEO_DECODER_PARAMETERS p{threads, 0, QV_VIDEO_DECODE_NO_FLAGS};
            ASSERT_EQ(dec.Initialize(info, &p), QV_STATUS_OK);
            // The same fill for each thread count, so that the outputs can differ only through
            // what Decode wrote.
            std::vector<uint8_t> out(size_t{wide.width} * wide.height * 4, 0xA5);
            CVideoSample dst;
            dst.GetImage().format.colorFormat = QV_FORMAT_BGRA;
            dst.GetImage().format.dimension = wide;
            dst.SetBufferPointer(out.data(), out.size());
            CMediaSample src;
            std::vector<uint8_t> copy = frame;
            src.SetBufferPointer(copy.data(), copy.size());
            src.IncreaseDataSize(copy.size());
            ASSERT_EQ(dec.Decode(&dst, &src), QV_STATUS_OK);
            converted.push_back(out);
        }
        // Index 0 is the single-threaded result, which the runs with 2 and 16 threads are measured
        // against.
        EXPECT_EQ(natives[0], natives[1]);
        EXPECT_EQ(natives[0], natives[2]);
        EXPECT_EQ(converted[0], converted[1]);
        EXPECT_EQ(converted[0], converted[2]);
    }
}

} // namespace
