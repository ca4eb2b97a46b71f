// The DV, DVCPRO and DVCPRO50 encoders against libavcodec's dvvideo: our
// frames of ffmpeg's pictures decode there without a message, within 1.5 dB
// (luma) of ffmpeg's own encode of the same picture, and the same bytes
// come out for every thread count.
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_dv/CDVDecoder.h"
#include "qv_dv/CDVEncoder.h"
#include "qv_dv/qv_dv_block_decoding.h"
#include "qv_dv/qv_dv_block_encoding.h"
#include "qv_dv/qv_dv_format.h"
#include "qv_dv/qv_dv_tables.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/codec_oracle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace QuovantSoftware;

// One row per format under test. The width is 720 in all of them, so only height, rate and peer
// pixel format vary; peerPixfmt matters to ffmpeg's reference encode alone, never to ours.
struct Variant {
    const char* name;
    int height;
    const char* rate;
    const char* peerPixfmt; // ffmpeg's encode for the reference figure
    eVideoFormat compression;
};

// Tests pick rows by position: Range(0, 6) in the parameterised suite, and plain indices 0, 1, 3,
// 4 and 5 elsewhere. Inserting or reordering rows silently changes what those tests cover, so a
// new row belongs at the end, with the Range widened to match.
const Variant kVariants[] = {
    {"dv525", 480, "30000/1001", "yuv411p", QV_VIDEO_DV},
    {"dv625", 576, "25", "yuv420p", QV_VIDEO_DV},
    {"dvcpro525", 480, "30000/1001", "yuv411p", QV_VIDEO_DVCPRO},
    {"dvcpro625", 576, "25", "yuv411p", QV_VIDEO_DVCPRO},
    {"dvcpro50_525", 480, "30000/1001", "yuv422p", QV_VIDEO_DVCPRO50},
    {"dvcpro50_625", 576, "25", "yuv422p", QV_VIDEO_DVCPRO50},
};

// A failure is reported with EXPECT, because the ASSERT macros return without a value and so can't
// be used in a function that returns one. The caller still gets whatever stream there is and must
// check it, for instance by its size.
std::vector<uint8_t> fixture(const Variant& v, const std::string& content, const char* pixfmt, const char* options,
                             const char* ext)
{
    qvts::FfmpegFixtureRequest r;
    r.source = content;
    r.width = 720;
    r.height = v.height;
    r.rate = v.rate;
    r.pixelFormat = pixfmt;
    r.encoderOptions = options;
    r.extension = ext;
    const qvts::CodecFixture f = qvts::MakeFfmpegFixture(r);
    EXPECT_TRUE(f.ok()) << f.error;
    return f.stream;
}

// ffmpeg's own DV encode of the very picture we encode (cellauto differs
// from run to run, so the source is never made twice).
std::vector<uint8_t> ffmpeg_dv_of(const Variant& v, const std::vector<uint8_t>& uyvy)
{
    // The raw picture goes in as UYVY and ffmpeg itself reduces the chroma to peerPixfmt, so both
    // encoders start from identical bytes.
    const qvts::CodecFixture f = qvts::FfmpegEncodeRawPicture(
        uyvy, "uyvy422", 720, v.height, v.rate, std::string("-pix_fmt ") + v.peerPixfmt + " -c:v dvvideo -f dv");
    EXPECT_TRUE(f.ok()) << f.error;
    return f.stream;
}

// DVCPRO50 has its own encoder class, while the other two formats share the base class and differ
// by the constructor's first argument. The caller owns the returned object.
CDVEncoder* create(eVideoFormat c)
{
    if (c == QV_VIDEO_DVCPRO50)
        return new CDVCPRO50Encoder;
    return new CDVEncoder(c, 4, 2);
}

struct Encoded {
    // Starts as a failure, so a result that no Encode call has filled in does not pass the
    // callers' QV_STATUS_OK asserts.
    eQvStatus status = QV_ERROR_FAILED;
    std::vector<uint8_t> frame;
};

// Runs one picture through a fresh encoder. The picture is taken by value, so the sample points at
// a writable copy that lives until Encode returns. Despite its name, the vector holds BGRA or Y16
// bytes when format says so.
Encoded encode(const Variant& v, std::vector<uint8_t> uyvy, uint32_t threads, eColorFormat format = QV_FORMAT_UYVY)
{
    Encoded e;
    std::unique_ptr<CDVEncoder> enc(create(v.compression));
    IMAGE_FORMAT fmt{};
    fmt.dimension = {720, static_cast<uint32_t>(v.height)};
    fmt.colorFormat = format;
    QV_VIDEO_STREAM_INFO info{};
    // The order matters: GetStreamFormat derives the stream description from the picture format,
    // Initialize takes that description, and its fixedSampleSize then gives the size of the
    // destination.
    EXPECT_EQ(enc->GetStreamFormat(info, fmt), QV_STATUS_OK);
    const VIDEO_ENCODER_PARAMETERS p{threads, 0, QV_VIDEO_ENCODE_NO_FLAGS};
    EXPECT_EQ(enc->Initialize(info, &p), QV_STATUS_OK);
    CVideoSample src;
    EXPECT_EQ(src.SetImageFormat(fmt), QV_STATUS_OK);
    EXPECT_EQ(src.SetBufferPointer(uyvy.data(), uyvy.size()), QV_STATUS_OK);
    src.SetAspectRatio({4, 3});
    // A byte the encoder fails to write stays 0xEE rather than a plausible zero, so a gap is more
    // likely to upset the decoders that read the frame.
    e.frame.assign(info.fixedSampleSize, 0xEE);
    CMediaSample dst;
    dst.SetBufferPointer(e.frame.data(), e.frame.size());
    e.status = enc->Encode(&dst, &src);
    // A failed encode must leave the destination's data size at 0, so that nobody takes a partial
    // frame for a whole one.
    EXPECT_EQ(dst.GetDataSize(), e.status == QV_STATUS_OK ? info.fixedSampleSize : 0u);
    return e;
}

// Our decoder's native planes of a frame.
qvts::OraclePicture decode_ours(const std::vector<uint8_t>& frame, eVideoFormat compression)
{
    // The description is read back from the frame's own bytes instead of being handed over from
    // the encoder, so wrong header blocks fail here as well.
    QV_VIDEO_STREAM_INFO info{};
    EXPECT_EQ(qvDVGetInternalVideoFormat(&info, reinterpret_cast<const DIF_SEQUENCE*>(frame.data()), frame.size()),
              QV_STATUS_OK);
    std::unique_ptr<CDVDecoder> d(compression == QV_VIDEO_DVCPRO50 ? new CDVCPRO50Decoder
                                                                  : new CDVDecoder(compression));
    const VIDEO_DECODER_PARAMETERS p{1, 0, QV_VIDEO_DECODE_NO_FLAGS};
    EXPECT_EQ(d->Initialize(info, &p), QV_STATUS_OK);
    CVideoSample dst;
    // The destination gets the dimension but neither a colour format nor a buffer; what Decode
    // leaves in its image is what PlanesOfImage reads, before the decoder and the sample go out of
    // scope.
    dst.GetImage().format.colorFormat = QV_FORMAT_NONE;
    dst.GetImage().format.dimension = info.nativeFormat.dimension;
    CMediaSample src;
    // The sample needs writable memory and frame is const, hence the copy. Setting the buffer only
    // states its capacity; the count of valid bytes has to be raised separately.
    std::vector<uint8_t> copy = frame;
    src.SetBufferPointer(copy.data(), copy.size());
    src.IncreaseDataSize(copy.size());
    EXPECT_EQ(d->Decode(&dst, &src), QV_STATUS_OK);
    return qvts::PlanesOfImage(dst.GetImage());
}

// Every segment re-measured from its decoded coefficients and header bits:
// above 3040 bits only when every block is class 3 at QNO 0.
void check_segment_sizes(const std::vector<uint8_t>& frame, eVideoFormat compression)
{
    const bool dv50 = compression == QV_VIDEO_DVCPRO50;
    const uint32_t perMB = dv50 ? 4 : 6;
    // Offsets, within an 80-byte video block, of the byte that holds each coded block's mode and
    // class bits. The first four slots are 14 bytes apart (5, 19, 33, 47), then 47 + 14 = 61 and
    // 61 + 10 = 71. DVCPRO50 has four blocks per macroblock and uses slots 5, 33, 61 and 71.
    const uint32_t headerByte[6] = {5, 19, 33, 47, 61, 71}, headerByte50[4] = {5, 33, 61, 71};
    for (size_t s = 0; s < frame.size() / DV_DIF_SEQUENCE_SIZE; ++s)
        for (uint32_t k = 0; k < DV_NUM_VIDEO_SEQ_IN_DIF_SEQ; ++k) {
            // Walks each segment of each sequence. A 525-line DV frame of 120000 bytes has 10
            // sequences of 12000 bytes with 27 segments each, so 270 segments are measured.
            const uint8_t* seg = frame.data() + s * DV_DIF_SEQUENCE_SIZE + qvDVSegmentOffset(k);
            std::vector<int16_t> mcu(5 * perMB * 64, 0);
            uint32_t levels[30];
            const auto* vb = reinterpret_cast<const DIF_VIDEO_BLOCK*>(seg);
            if (dv50)
                qvDecodeMCUVLC_DVCPRO50_16s(mcu.data(), levels, vb);
            else
                qvDecodeMCUVLC_DV_16s(mcu.data(), levels, vb);
            // For DVCPRO50 each of the five macroblocks is charged 32 bits beyond its four coded
            // blocks, so the count starts at 160 and not at 0.
            uint32_t total = dv50 ? 5 * 32 : 0;
            // Stays true only if no macroblock has a QNO above 0 and no block has a class below 3.
            // One exception means the encoder still had a coarser choice left and had no reason to
            // overrun.
            bool allClass3AtZero = true;
            for (uint32_t j = 0; j < 5; ++j) {
                // The low four bits of byte 3 in each 80-byte block are the macroblock's QNO.
                allClass3AtZero = allClass3AtZero && (seg[80 * j + 3] & 15) == 0;
                for (uint32_t b = 0; b < perMB; ++b) {
                    const uint8_t h = seg[80 * j + (dv50 ? headerByte50[b] : headerByte[b])];
                    allClass3AtZero = allClass3AtZero && ((h >> 4) & 3) == 3;
                    // Back into the zig-zag arrangement the size function reads.
                    const int16_t* in = &mcu[(j * perMB + b) * 64];
                    int16_t zz[64] = {};
                    // The i-th coded coefficient sits at a place that depends on the block's mode.
                    // Reading through the mode's table and writing through table 0 restores the
                    // coded order the size function expects; for mode 0 this is a plain copy, but
                    // without it a mode 1 block would be measured with the wrong zero runs.
                    const uint32_t mo = (h >> 6) & 1;
                    for (int i = 0; i < 64; ++i)
                        zz[DVReorderTable[0][i]] = in[DVReorderTable[mo][i]];
                    DV_BLOCK_HEADER bh{levels[j * perMB + b], 0, 0, 0};
                    uint32_t size;
                    qvGetBlockSizeVLC_DV_16s(&size, zz, bh);
                    total += size;
                }
            }
            if (total > DV_MCU_BIT_SIZE) {
                EXPECT_TRUE(allClass3AtZero) << "sequence " << s << " segment " << k << ": " << total << " bits";
            }
        }
}

// The parameters are a row index into kVariants and the name of the ffmpeg source that draws the
// picture.
class DvEncoderOracle : public testing::TestWithParam<std::tuple<int, const char*>> {};

// One picture passes through two encoders and a single decoder, libavcodec's, so the 1.5 dB margin
// compares the encoders alone. The later steps turn it round: one frame, ours, is read by two
// decoders.
TEST_P(DvEncoderOracle, LibavcodecDecodesOurFrameAsWellAsItsOwn)
{
    const Variant& v = kVariants[std::get<0>(GetParam())];
    const std::string content = std::get<1>(GetParam());
    const std::vector<uint8_t> uyvy = fixture(v, content, "uyvy422", "-f rawvideo", "uyvy");
    // Exactly one picture is expected, at two bytes a sample: 720 x 480 x 2 = 691200 bytes for 525
    // lines and 829440 for 625. This also stops the test when the fixture could not be made.
    ASSERT_EQ(uyvy.size(), size_t{720} * v.height * 2);
    const qvts::OraclePicture source = qvts::PlanesOfUyvy(uyvy.data(), 1440, 720, static_cast<uint32_t>(v.height));

    const Encoded ours = encode(v, uyvy, 1);
    ASSERT_EQ(ours.status, QV_STATUS_OK);
    QV_VIDEO_STREAM_INFO detected{};
    ASSERT_EQ(qvDVGetInternalVideoFormat(&detected, reinterpret_cast<const DIF_SEQUENCE*>(ours.frame.data()),
                                         ours.frame.size()),
              QV_STATUS_OK);
    EXPECT_EQ(detected.compression, v.compression);
    const qvts::PeerOutput peer = qvts::DecodeWithLibavcodec("dvvideo", {ours.frame});
    // A peer that is absent skips the test; a peer that is present but cannot decode the frame
    // fails it at the assert below.
    if (!peer.available)
        GTEST_SKIP() << peer.error;
    ASSERT_TRUE(peer.ok()) << peer.error;
    ASSERT_EQ(peer.pictures.size(), 1u);
    // Any message counts as a failure even if a picture came out. The failures are not fatal, so
    // all messages are listed and the comparison still runs.
    for (const std::string& m : peer.messages)
        ADD_FAILURE() << "libavcodec: " << m;
    const double oursY = qvts::ComparePlanes(peer.pictures[0].planes[0], source.planes[0]).psnr;

    const std::vector<uint8_t> theirs = ffmpeg_dv_of(v, uyvy);
    const qvts::PeerOutput ref = qvts::DecodeWithLibavcodec("dvvideo", {theirs});
    ASSERT_TRUE(ref.ok()) << ref.error;
    const double theirsY = qvts::ComparePlanes(ref.pictures[0].planes[0], source.planes[0]).psnr;
    EXPECT_GE(oursY, theirsY - 1.5) << v.name << " " << content << ": ours " << oursY << " dB, ffmpeg " << theirsY;
    // Our decoder reads our frame as libavcodec does.
    const qvts::OraclePicture mine = decode_ours(ours.frame, v.compression);
    // The counts must agree first, because the loop indexes both pictures by the same plane
    // number.
    ASSERT_EQ(mine.planes.size(), peer.pictures[0].planes.size());
    for (size_t p = 0; p < mine.planes.size(); ++p)
        EXPECT_GE(qvts::ComparePlanes(mine.planes[p], peer.pictures[0].planes[p]).psnr, 42.0) << "plane " << p;
    check_segment_sizes(ours.frame, v.compression);
    // The figures go into the test report on passing runs too, so a slow loss of quality inside
    // the margin can be seen.
    RecordProperty("psnr_y", std::to_string(oursY) + " vs " + std::to_string(theirsY));
}

// Six rows times three contents give 18 cases. Names come out as dv525_testsrc2; googletest
// accepts only letters, digits and underscores there, which the variant and content names have to
// respect.
INSTANTIATE_TEST_SUITE_P(Frames, DvEncoderOracle,
                         testing::Combine(testing::Range(0, 6), testing::Values("testsrc2", "mandelbrot", "cellauto")),
                         [](const auto& info) {
                             return std::string(kVariants[std::get<0>(info.param)].name) + "_" +
                                    std::get<1>(info.param);
                         });

// libdv, the second DV25 decoder, reads our DV and 625 DVCPRO frames as
// libavcodec does.
TEST(DvEncoderOracle, LibdvDecodesOurDv25Frames)
{
    // Rows 0, 1 and 3 are DV at both line counts and DVCPRO at 625 lines.
    for (int i : {0, 1, 3}) {
        const Variant& v = kVariants[i];
        for (const char* content : {"testsrc2", "mandelbrot"}) {
            SCOPED_TRACE(std::string(v.name) + " " + content);
            const std::vector<uint8_t> uyvy = fixture(v, content, "uyvy422", "-f rawvideo", "uyvy");
            const Encoded ours = encode(v, uyvy, 2);
            ASSERT_EQ(ours.status, QV_STATUS_OK);
            const qvts::PeerOutput dv = qvts::DecodeWithLibdv(ours.frame);
            // The skip returns from the whole test and not just from this round of the loop.
            if (!dv.available)
                GTEST_SKIP() << "libdv is not built in: " << dv.error;
            ASSERT_TRUE(dv.ok()) << dv.error;
            const qvts::PeerOutput lav = qvts::DecodeWithLibavcodec("dvvideo", {ours.frame});
            ASSERT_TRUE(lav.ok()) << lav.error;
            // The two decoders are compared with each other, not with the source, so this shows
            // that the bitstream reads alike and says nothing about coding quality.
            const qvts::PlaneComparison c = qvts::ComparePlanes(dv.pictures[0].planes[0], lav.pictures[0].planes[0]);
            // The decoders' own bound between these two peers.
            EXPECT_GE(c.psnr, 47.5) << "max " << c.maxAbsDiff;
        }
    }
}

// A BGRA source, stored bottom line first: the same picture, not flipped,
// through our colour conversion.
TEST(DvEncoderOracle, BgraSourceEncodesTheSamePicture)
{
    // One row for each encoder class, and between them both line counts.
    for (const Variant& v : {kVariants[1], kVariants[4]}) {
        SCOPED_TRACE(v.name);
        const std::vector<uint8_t> uyvy = fixture(v, "testsrc2", "uyvy422", "-f rawvideo", "uyvy");
        qvts::FfmpegFixtureRequest r;
        r.source = "testsrc2";
        r.width = 720;
        r.height = v.height;
        r.rate = v.rate;
        r.pixelFormat = "bgra";
        // ffmpeg writes raw pictures top line first. The flip puts the bottom line first, as our
        // BGRA images are stored, while the reference UYVY picture stays unflipped; an encoder
        // that ignored the stored order would fail the PSNR check by far.
        r.filters = "vflip";
        r.encoderOptions = "-f rawvideo";
        r.extension = "bgra";
        const qvts::CodecFixture f = qvts::MakeFfmpegFixture(r);
        ASSERT_TRUE(f.ok()) << f.error;
        const Encoded ours = encode(v, f.stream, 2, QV_FORMAT_BGRA);
        ASSERT_EQ(ours.status, QV_STATUS_OK);
        const qvts::PeerOutput lav = qvts::DecodeWithLibavcodec("dvvideo", {ours.frame});
        ASSERT_TRUE(lav.ok()) << lav.error;
        EXPECT_TRUE(lav.messages.empty());
        const qvts::OraclePicture source = qvts::PlanesOfUyvy(uyvy.data(), 1440, 720, static_cast<uint32_t>(v.height));
        const double psnr = qvts::ComparePlanes(lav.pictures[0].planes[0], source.planes[0]).psnr;
        RecordProperty(std::string("bgra_psnr_y_") + v.name, std::to_string(psnr));
        // Measured 49.0 dB at the lowest (conversion and coding), less 3 dB.
        EXPECT_GE(psnr, 46.0);
    }
}

// A Y16 source (the field-order picture's format, made here from ffmpeg's
// UYVY picture) codes as well as that picture does in libavcodec's eyes.
TEST(DvEncoderOracle, Y16SourceEncodesTheSamePicture)
{
    for (const Variant& v : {kVariants[0], kVariants[1], kVariants[5]}) {
        SCOPED_TRACE(v.name);
        std::vector<uint8_t> uyvy = fixture(v, "mandelbrot", "uyvy422", "-f rawvideo", "uyvy");
        const uint32_t lines = static_cast<uint32_t>(v.height);
        IMAGE_FORMAT uf{}, yf{};
        uf.dimension = yf.dimension = {720, lines};
        uf.colorFormat = QV_FORMAT_UYVY;
        yf.colorFormat = QV_FORMAT_Y16;
        CVideoSample from, to;
        ASSERT_EQ(from.SetImageFormat(uf), QV_STATUS_OK);
        ASSERT_EQ(from.SetBufferPointer(uyvy.data(), uyvy.size()), QV_STATUS_OK);
        // Y16 takes two bytes a sample like UYVY, so both buffers have the same size. The samples
        // only point at the vectors, and the conversion writes its result straight into y16.
        std::vector<uint8_t> y16(size_t{720} * lines * 2);
        ASSERT_EQ(to.SetImageFormat(yf), QV_STATUS_OK);
        ASSERT_EQ(to.SetBufferPointer(y16.data(), y16.size()), QV_STATUS_OK);
        ASSERT_EQ(qvConvertToY16Image(&to.GetImage(), &from.GetImage()), QV_STATUS_OK);

        const Encoded ours = encode(v, y16, 2, QV_FORMAT_Y16);
        ASSERT_EQ(ours.status, QV_STATUS_OK);
        const qvts::PeerOutput peer = qvts::DecodeWithLibavcodec("dvvideo", {ours.frame}, true);
        if (!peer.available)
            GTEST_SKIP() << peer.error;
        ASSERT_TRUE(peer.ok()) << peer.error;
        for (const std::string& m : peer.messages)
            ADD_FAILURE() << "libavcodec: " << m;
        // The reference is the UYVY picture from before the conversion, so any loss in making the
        // Y16 picture counts against our figure.
        const qvts::OraclePicture source = qvts::PlanesOfUyvy(uyvy.data(), 1440, 720, lines);
        const double oursY = qvts::ComparePlanes(peer.pictures[0].planes[0], source.planes[0]).psnr;
        const qvts::PeerOutput ref = qvts::DecodeWithLibavcodec("dvvideo", {ffmpeg_dv_of(v, uyvy)});
        ASSERT_TRUE(ref.ok()) << ref.error;
        const double theirsY = qvts::ComparePlanes(ref.pictures[0].planes[0], source.planes[0]).psnr;
        EXPECT_GE(oursY, theirsY - 1.5) << "ours " << oursY << " dB, ffmpeg " << theirsY;
        std::printf("%s y16: luma %.2f dB, ffmpeg %.2f dB\n", v.name, oursY, theirsY);
    }
}

// The single-thread frame is the reference for 2, 3 and 4 threads. Whole frames are compared byte
// for byte, headers included, so neither the split nor the order in which threads finish may show
// in the output.
TEST(DvEncoderThreads, EveryThreadCountGivesTheSameFrame)
{
    for (const Variant& v : {kVariants[1], kVariants[4]}) {
        const std::vector<uint8_t> uyvy = fixture(v, "mandelbrot", "uyvy422", "-f rawvideo", "uyvy");
        const Encoded one = encode(v, uyvy, 1);
        ASSERT_EQ(one.status, QV_STATUS_OK);
        for (uint32_t t = 2; t <= 4; ++t) {
            const Encoded e = encode(v, uyvy, t);
            ASSERT_EQ(e.status, QV_STATUS_OK);
            EXPECT_TRUE(e.frame == one.frame) << v.name << " with " << t << " threads";
        }
    }
}

} // namespace
