// The DV, DVCPRO, DVCPRO50 and DVCPRO100 decoders against libavcodec's
// dvvideo (and libdv for DV25) on ffmpeg's frames: our picture in the
// stream's own format (a destination without colour format) against the
// peer's native planes.
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_dv/CDVCPRO100Decoder.h"
#include "qv_dv/CDVDecoder.h"
#include "qv_dv/qv_dv_format.h"
#include "qv_dv/tests/dv_ffmpeg_frames.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/codec_oracle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace QuovantSoftware;

struct Variant {
    const char* name;
    int width, height;
    const char* rate;      // of the source; interlaced cases take twice as many pictures
    const char* pixfmt;
    eVideoFormat compression;
    bool makeDV525;        // ffmpeg's 525 4:1:1 frames are DVCPRO; APT 0 makes them DV
    bool fieldCoded;       // ffmpeg codes moving interlaced pictures in fields (not 720-line frames)
    int displayWidth;      // the widest destination of the layout
    // The lowest PSNR measured over the contents and both DCT modes, minus
    // 3 dB (luma, chroma); every plane was within 1 of libavcodec's.
    double minY, minC;
};

// Other tests pick rows by index (0, 1, 3, 5 and the constants below), so a new row belongs at the
// end. Inserting one in the middle would silently turn those tests to other formats.
const Variant kVariants[] = {
    {"dv525", 720, 480, "30000/1001", "yuv411p", QV_VIDEO_DV, true, true, 720, 57, 57},
    {"dv625", 720, 576, "25", "yuv420p", QV_VIDEO_DV, false, true, 720, 57, 55},
    {"dvcpro525", 720, 480, "30000/1001", "yuv411p", QV_VIDEO_DVCPRO, false, true, 720, 57, 57},
    {"dvcpro625", 720, 576, "25", "yuv411p", QV_VIDEO_DVCPRO, false, true, 720, 57, 56},
    {"dvcpro50_525", 720, 480, "30000/1001", "yuv422p", QV_VIDEO_DVCPRO50, false, true, 720, 55.5, 55.5},
    {"dvcpro50_625", 720, 576, "25", "yuv422p", QV_VIDEO_DVCPRO50, false, true, 720, 55.5, 53.5},
    {"dvcpro100_1080i60", 1280, 1080, "30000/1001", "yuv422p", QV_VIDEO_DVCPRO100, false, true, 1920, 55.5, 55},
    {"dvcpro100_1080i50", 1440, 1080, "25", "yuv422p", QV_VIDEO_DVCPRO100, false, true, 1920, 56, 55.5},
    {"dvcpro100_720p60", 960, 720, "60000/1001", "yuv422p", QV_VIDEO_DVCPRO100, false, false, 1280, 55.5, 56},
    {"dvcpro100_720p50", 960, 720, "50", "yuv422p", QV_VIDEO_DVCPRO100, false, false, 1280, 55.5, 56},
};
// Indices into kVariants. The 50 Hz layout of the same line count follows each of them, so adding
// 1 selects it.
constexpr int kDvcpro100_1080i60 = 6, kDvcpro100_720p60 = 8;

// Makes one frame of the variant with ffmpeg. A failed fixture is recorded but still returned, so
// callers that need data assert that the frame is not empty.
std::vector<uint8_t> make_frame(const Variant& v, const std::string& content, bool interlaced)
{
    const qvts::CodecFixture f =
        qv_dv_test::ffmpeg_dv_frame(content, v.width, v.height, v.rate, v.pixfmt, interlaced);
    EXPECT_TRUE(f.ok()) << f.error;
    std::vector<uint8_t> frame = f.stream;
    // Clears the low three bits of byte 4 and keeps the rest, so 0x79 would become 0x78. The size
    // check keeps an empty stream from a failed fixture from being indexed.
    if (v.makeDV525 && frame.size() > 4)
        frame[4] &= 0xF8;
    return frame;
}

// Returns a new decoder that the caller owns. Callers cast it back to CDVDecoder, which holds
// because each class made here derives from it. DVCPRO50 is reached through the default branch.
IBasicInterface* create(eVideoFormat c)
{
    switch (c) {
    case QV_VIDEO_DV: return new CDVDecoder(QV_VIDEO_DV);
    case QV_VIDEO_DVCPRO: return new CDVDecoder(QV_VIDEO_DVCPRO);
    case QV_VIDEO_DVCPRO100: return new CDVCPRO100Decoder;
    default: return new CDVCPRO50Decoder;
    }
}

// The image's planes point into the decoder's internal picture, so both travel together and the
// image may be read only while this object lives. Moving the struct is fine, since the decoder
// itself stays where it is. The status starts as an error so that an unfinished decode cannot pass
// for success.
struct Decoded {
    eQvStatus status = QV_ERROR_UNSUPPORTED;
    IMAGE image{};
    std::unique_ptr<CDVDecoder> decoder; // owns the internal picture
};

// Parses the frame, checks that it is of the expected format, and decodes it into the decoder's
// own picture on the given number of threads.
Decoded decode_native(const std::vector<uint8_t>& frame, eVideoFormat compression, uint32_t threads)
{
    Decoded d;
    QV_VIDEO_STREAM_INFO info{};
    EXPECT_EQ(qvDVGetInternalVideoFormat(&info, reinterpret_cast<const DIF_SEQUENCE*>(frame.data()), frame.size()),
              QV_STATUS_OK);
    // The parsed format must agree with the variant. For dv525 this holds only because make_frame
    // altered the header.
    EXPECT_EQ(info.compression, compression);
    d.decoder.reset(static_cast<CDVDecoder*>(create(compression)));
    const VIDEO_DECODER_PARAMETERS p{threads, 0, QV_VIDEO_DECODE_NO_FLAGS};
    EXPECT_EQ(d.decoder->Initialize(info, &p), QV_STATUS_OK);
    CVideoSample dst;
    // With no colour format and no buffer, Decode points the destination image at the internal
    // picture.
    dst.GetImage().format.colorFormat = QV_FORMAT_NONE;
    dst.GetImage().format.dimension = info.nativeFormat.dimension;
    CMediaSample src;
    std::vector<uint8_t> copy = frame;
    src.SetBufferPointer(copy.data(), copy.size());
    src.IncreaseDataSize(copy.size());
    d.status = d.decoder->Decode(&dst, &src);
    // Taken out before dst is destroyed. It is a description with plane pointers, and the memory
    // behind them belongs to d.decoder.
    d.image = dst.GetImage();
    return d;
}

// Video blocks of every segment of the frame, in order.
template <class F>
void for_each_video_block(const std::vector<uint8_t>& frame, F f)
{
    // Walks whole sequences only; a shorter tail is ignored. Blocks are 80 bytes. Seven blocks
    // (560 bytes) precede the first video block, and each 15 video blocks are followed after 1280
    // bytes by the next 15, with one audio block between. For k = 4, j = 2 the offset is 560 +
    // 1280 + 400 + 160 = 2400. The last block, k = 26, j = 4, starts at 11920.
    for (size_t seq = 0; seq + DV_DIF_SEQUENCE_SIZE <= frame.size(); seq += DV_DIF_SEQUENCE_SIZE)
        for (uint32_t k = 0; k < 27; ++k)
            for (uint32_t j = 0; j < 5; ++j)
                f(&frame[seq + 560 + (k / 3) * 1280 + (k % 3) * 400 + j * 80]);
}

// Coded blocks whose mode bit asks for the 2-4-8 transform; DVCPRO100
// macroblocks coded in field mode.
uint32_t blocks_in_field_mode(const std::vector<uint8_t>& frame, eVideoFormat c)
{
    // The second byte of each coded block, which holds the mode bit 0x40. The first four blocks
    // are 14 bytes long and the last two 10, hence the steps of 14 and then 10.
    static constexpr uint32_t kHeader[6] = {5, 19, 33, 47, 61, 71};
    uint32_t n = 0;
    for_each_video_block(frame, [&](const uint8_t* vb) {
        // DVCPRO100 is counted once per macroblock, from the first block's byte. The other formats
        // carry a mode for each block.
        if (c == QV_VIDEO_DVCPRO100) {
            n += (vb[5] & 0x40) != 0;
            return;
        }
        // In DVCPRO50 only four of the six places hold a coded block, so places 1 and 3 are left
        // out and their bytes are not mistaken for mode bits.
        for (uint32_t b = 0; b < 6; ++b)
            if ((c != QV_VIDEO_DVCPRO50 || (b != 1 && b != 3)) && (vb[kHeader[b]] & 0x40))
                ++n;
    });
    return n;
}

// DVCPRO100 blocks of (QNO 15, class 3), whose step the standard leaves open.
uint32_t qno15_class3_blocks(const std::vector<uint8_t>& frame)
{
    // A DVCPRO100 macroblock has eight blocks, so they are shorter than in the other formats and
    // their headers lie 10 bytes apart, the last one 8.
    static constexpr uint32_t kHeader[8] = {5, 15, 25, 35, 45, 55, 65, 73};
    uint32_t n = 0;
    for_each_video_block(frame, [&](const uint8_t* vb) {
        // The quantiser number is the low half of byte 3 and covers the whole macroblock. The
        // class is per block, in bits 4 and 5 of its header byte: 0x3A gives (0x3A >> 4) & 3 = 3.
        if ((vb[3] & 15) == 15)
            for (uint32_t h : kHeader)
                n += ((vb[h] >> 4) & 3) == 3;
    });
    return n;
}

// The parameters are an index into kVariants, the name of the ffmpeg source and whether the frame
// is made interlaced.
class DvDecoderOracle : public testing::TestWithParam<std::tuple<int, const char*, bool>> {};

// Decodes the same frame with libavcodec and with our decoder, then compares plane by plane. The
// limit is a PSNR and not equality, because two inverse transforms may round differently.
TEST_P(DvDecoderOracle, NativePlanesMatchLibavcodec)
{
    const Variant& v = kVariants[std::get<0>(GetParam())];
    const std::string content = std::get<1>(GetParam());
    const bool interlaced = std::get<2>(GetParam());
    const std::vector<uint8_t> frame = make_frame(v, content, interlaced);
    ASSERT_FALSE(frame.empty());

    // ffmpeg picks the 2-4-8 (field) mode on the moving patterns, never on
    // cellauto.
    if (interlaced && content != "cellauto" && v.fieldCoded) {
        // Keeps the interlaced cases meaningful: without a field-coded block the 2-4-8 path would
        // not run and the comparison would still pass.
        EXPECT_GT(blocks_in_field_mode(frame, v.compression), 0u) << "no field-coded block to test";
    }
    // Printed for information only; the count decides nothing.
    if (v.compression == QV_VIDEO_DVCPRO100 && content == "cellauto" && !interlaced)
        std::printf("%s cellauto: %u blocks of QNO 15, class 3\n", v.name, qno15_class3_blocks(frame));

    const qvts::PeerOutput peer = qvts::DecodeWithLibavcodec("dvvideo", {frame});
    ASSERT_TRUE(peer.ok()) << peer.error;
    ASSERT_EQ(peer.pictures.size(), 1u);

    const Decoded d = decode_native(frame, v.compression, 1);
    ASSERT_EQ(d.status, QV_STATUS_OK);
    const qvts::OraclePicture ours = qvts::PlanesOfImage(d.image);
    // Three planes are required even where the internal picture is packed, such as UYVY for
    // DVCPRO50, because the peer's picture is planar.
    ASSERT_EQ(ours.planes.size(), 3u);
    ASSERT_EQ(peer.pictures[0].planes.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        const qvts::PlaneComparison c = qvts::ComparePlanes(ours.planes[p], peer.pictures[0].planes[p]);
        RecordProperty("psnr_plane" + std::to_string(p), std::to_string(c.psnr));
        std::printf("%s %s%s plane %d: %.2f dB, max %d at (%u, %u)\n", v.name, content.c_str(),
                    interlaced ? " ildct" : "", p, c.psnr, c.maxAbsDiff, c.worstX, c.worstY);
        // Plane 0 is luma and has its own limit; both chroma planes share the other one. EXPECT
        // lets the remaining planes be measured after a failure.
        EXPECT_GE(c.psnr, p == 0 ? v.minY : v.minC) << "plane " << p << " max " << c.maxAbsDiff << " at ("
                                                   << c.worstX << ", " << c.worstY << ")";
    }
}

// Every variant with every content, progressive and interlaced: 10 * 3 * 2 = 60 cases.
INSTANTIATE_TEST_SUITE_P(Frames, DvDecoderOracle,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kVariants))),
                                          testing::Values("testsrc2", "mandelbrot", "cellauto"),
                                          testing::Bool()),
                         [](const auto& info) {
                             // Names must be unique and made of letters, digits and underscores,
                             // which the variant and source names have to respect. An example is
                             // dv625_mandelbrot_ildct.
                             return std::string(kVariants[std::get<0>(info.param)].name) + "_" +
                                    std::get<1>(info.param) + (std::get<2>(info.param) ? "_ildct" : "");
                         });

// A second opinion on DV25 from another decoder, for rows 0, 1 and 3. Only the luma planes are
// compared.
TEST(DvDecoderOracle, Dv25LumaMatchesLibdv)
{
    for (int i : {0, 1, 3}) {
        const Variant& v = kVariants[i];
        for (const char* content : {"testsrc2", "mandelbrot"}) {
            SCOPED_TRACE(std::string(v.name) + " " + content);
            const std::vector<uint8_t> frame = make_frame(v, content, false);
            const qvts::PeerOutput peer = qvts::DecodeWithLibdv(frame);
            // GTEST_SKIP returns from the test, so the first frame already ends it where libdv is
            // absent.
            if (!peer.available)
                GTEST_SKIP() << "libdv is not built in: " << peer.error;
            ASSERT_TRUE(peer.ok()) << peer.error;
            const Decoded d = decode_native(frame, v.compression, 1);
            ASSERT_EQ(d.status, QV_STATUS_OK);
            const qvts::PlaneComparison c =
                qvts::ComparePlanes(qvts::PlanesOfImage(d.image).planes[0], peer.pictures[0].planes[0]);
            std::printf("%s %s luma against libdv: %.2f dB, max %d\n", v.name, content, c.psnr, c.maxAbsDiff);
            // Measured 50.9 dB at the lowest (max 3), less 3 dB.
            EXPECT_GE(c.psnr, 47.5) << "max " << c.maxAbsDiff;
        }
    }
}

// A DVCPRO100 720-line frame with FSP clear carries channels 2 and 3:
// libavcodec places it by the same rule, so the picture still matches.
TEST(DvDecoderOracle, Dvcpro100FrameWithFspClearMatchesLibavcodec)
{
    // Index 8 and its successor, the two 720-line layouts.
    for (int i : {kDvcpro100_720p60, kDvcpro100_720p60 + 1}) {
        const Variant& v = kVariants[i];
        SCOPED_TRACE(v.name);
        std::vector<uint8_t> frame = make_frame(v, "mandelbrot", false);
        ASSERT_FALSE(frame.empty());
        // Decoded before the frame is altered, as the reference that the moved picture must differ
        // from.
        const Decoded withFsp = decode_native(frame, v.compression, 1);
        ASSERT_EQ(withFsp.status, QV_STATUS_OK);
        const qvts::OraclePicture set = qvts::PlanesOfImage(withFsp.image);
        // Each 80-byte block carries its own identification, so bit 2 of byte 1 is cleared in all
        // of them and not just in the header: 0x07 would become 0x03.
        for (size_t b = 0; b < frame.size(); b += 80)
            frame[b + 1] &= ~0x04;
        const qvts::PeerOutput peer = qvts::DecodeWithLibavcodec("dvvideo", {frame});
        ASSERT_TRUE(peer.ok()) << peer.error;
        const Decoded d = decode_native(frame, v.compression, 2);
        ASSERT_EQ(d.status, QV_STATUS_OK);
        // The cast is valid because create returns a CDVCPRO100Decoder for the compression of both
        // variants.
        EXPECT_EQ(static_cast<CDVCPRO100Decoder*>(d.decoder.get())->ChannelOffset(), 2u);
        const qvts::OraclePicture ours = qvts::PlanesOfImage(d.image);
        // The macroblocks moved: the offset is not ignored.
        EXPECT_NE(ours.planes[0].samples, set.planes[0].samples);
        // The same limits as for the unaltered frame: the macroblocks change place, but their
        // coded data is the same.
        for (int p = 0; p < 3; ++p) {
            const qvts::PlaneComparison c = qvts::ComparePlanes(ours.planes[p], peer.pictures[0].planes[p]);
            std::printf("%s FSP clear plane %d: %.2f dB, max %d\n", v.name, p, c.psnr, c.maxAbsDiff);
            EXPECT_GE(c.psnr, p == 0 ? v.minY : v.minC) << "plane " << p;
        }
    }
}

// 1, 2 and 16 threads (the second field then converted on the colour
// worker) give the same bytes, native and converted (DVCPRO100 into BGRA of
// the full width).
TEST(DvDecoderThreads, EveryThreadCountGivesTheSamePicture)
{
    // The 625-line DV, DVCPRO and DVCPRO50 layouts, then three of DVCPRO100 with both line counts.
    for (int i : {1, 3, 5, kDvcpro100_1080i60, kDvcpro100_1080i60 + 1, kDvcpro100_720p60}) {
        const Variant& v = kVariants[i];
        SCOPED_TRACE(v.name);
        const std::vector<uint8_t> frame = make_frame(v, "mandelbrot", true);
        std::vector<std::vector<uint8_t>> natives, converted;
        for (uint32_t threads : {1u, 2u, 16u}) {
            const Decoded d = decode_native(frame, v.compression, threads);
            ASSERT_EQ(d.status, QV_STATUS_OK);
            // The planes are joined without row padding, so only picture samples take part in the
            // comparison.
            std::vector<uint8_t> bytes;
            for (const auto& plane : qvts::PlanesOfImage(d.image).planes)
                bytes.insert(bytes.end(), plane.samples.begin(), plane.samples.end());
            natives.push_back(bytes);

            QV_VIDEO_STREAM_INFO info{};
            qvDVGetInternalVideoFormat(&info, reinterpret_cast<const DIF_SEQUENCE*>(frame.data()), frame.size());
            // The thread count is fixed at Initialize, so each count needs a decoder of its own.
            std::unique_ptr<CDVDecoder> dec(static_cast<CDVDecoder*>(create(v.compression)));
            const VIDEO_DECODER_PARAMETERS p{threads, 0, QV_VIDEO_DECODE_NO_FLAGS};
            ASSERT_EQ(dec->Initialize(info, &p), QV_STATUS_OK);
            // Wider than the coded picture for DVCPRO100, for example 1280 to 1920, so scaling is
            // covered too. For the other rows it equals the coded width.
            const qvSize wide{static_cast<uint32_t>(v.displayWidth), static_cast<uint32_t>(v.height)};
            // The same fill for each thread count makes unwritten bytes compare equal, while a
            // byte that only some of the runs write shows up as a difference.
            std::vector<uint8_t> out(size_t{wide.width} * wide.height * 4, 0xA5);
            CVideoSample dst;
            dst.GetImage().format.colorFormat = QV_FORMAT_BGRA;
            dst.GetImage().format.dimension = wide;
            dst.SetBufferPointer(out.data(), out.size());
            CMediaSample src;
            std::vector<uint8_t> copy = frame;
            src.SetBufferPointer(copy.data(), copy.size());
            src.IncreaseDataSize(copy.size());
            ASSERT_EQ(dec->Decode(&dst, &src), QV_STATUS_OK);
            converted.push_back(out);
        }
        // Entry 0 is the single-thread result and serves as the reference for 2 and 16 threads.
        EXPECT_EQ(natives[0], natives[1]);
        EXPECT_EQ(natives[0], natives[2]);
        EXPECT_EQ(converted[0], converted[1]);
        EXPECT_EQ(converted[0], converted[2]);
    }
}

// The conversions that go out in bands on several threads give the bytes of
// the whole field converted at once on one thread, into every destination
// at the coded size: 4:2:0 (whose rows at the band edges read the chroma
// rows of the next band), 4:1:1 and 4:2:2, at thread counts that split the
// fields at different rows.
TEST(DvDecoderThreads, BandsGiveTheBytesOfTheWholeField)
{
    const eColorFormat formats[] = {QV_FORMAT_BGR,  QV_FORMAT_BGRA, QV_FORMAT_UYVY,
                                    QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16};
    // Rows 1, 3 and 5 are the 625-line layouts in 4:2:0, 4:1:1 and 4:2:2, in that order.
    for (int i : {1, 3, 5}) {
        const Variant& v = kVariants[i];
        const std::vector<uint8_t> frame = make_frame(v, "mandelbrot", true);
        QV_VIDEO_STREAM_INFO info{};
        ASSERT_EQ(qvDVGetInternalVideoFormat(&info, reinterpret_cast<const DIF_SEQUENCE*>(frame.data()), frame.size()),
                  QV_STATUS_OK);
        for (eColorFormat f : formats) {
            SCOPED_TRACE(std::string(v.name) + " into format " + std::to_string(int(f)));
            std::vector<std::vector<uint8_t>> pictures;
            // One thread comes first because its picture is the reference. A field here has 288
            // lines, which neither 7 nor 13 divides, so bands of unequal height occur if the lines
            // are shared out among the threads.
            for (uint32_t threads : {1u, 3u, 7u, 13u}) {
                std::unique_ptr<CDVDecoder> dec(static_cast<CDVDecoder*>(create(v.compression)));
                const VIDEO_DECODER_PARAMETERS p{threads, 0, QV_VIDEO_DECODE_NO_FLAGS};
                ASSERT_EQ(dec->Initialize(info, &p), QV_STATUS_OK);
                CVideoSample dst;
                dst.GetImage().format.colorFormat = f;
                dst.GetImage().format.dimension = info.nativeFormat.dimension;
                // Four bytes a pixel is enough for the largest of the formats. The narrower ones
                // leave a tail of 0xA5 that is compared as well, so a write beyond the picture in
                // one run would be noticed.
                std::vector<uint8_t> out(
                    size_t{info.nativeFormat.dimension.width} * info.nativeFormat.dimension.height * 4, 0xA5);
                dst.SetBufferPointer(out.data(), out.size());
                CMediaSample src;
                std::vector<uint8_t> copy = frame;
                src.SetBufferPointer(copy.data(), copy.size());
                src.IncreaseDataSize(copy.size());
                ASSERT_EQ(dec->Decode(&dst, &src), QV_STATUS_OK);
                pictures.push_back(out);
            }
            // Comparing inside EXPECT_TRUE keeps a failure from printing two buffers of 1658880
            // bytes. The number shown is an index into the list above: #1 is 3 threads.
            for (size_t k = 1; k < pictures.size(); ++k)
                EXPECT_TRUE(pictures[k] == pictures[0]) << "thread count #" << k;
        }
    }
}

} // namespace
