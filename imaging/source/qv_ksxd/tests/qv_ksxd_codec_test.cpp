// The KSXD codec: its quality tables, formats and sizes, the frame it
// writes, thread-count independence, the field-order change on both sides,
// and destinations of every size up to the frame's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "ksxd_test_support.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_ksxd/CKSXDCodec.h"
#include "qv_ksxd/CKSXTCodec.h"
#include "qv_ksxd/qv_ksxd_quality.h"
#include "qv_services/qv_intra_codecs.h"
#include "qv_test_system/affinity_scope.h"
#include "qv_test_system/guarded_buffer.h"

namespace {

using namespace QuovantSoftware;
using namespace ksxdtest;

struct Encoder {
    CKSXDEncoder codec;
    explicit Encoder(uint32_t threads = 1, uint32_t flags = 0, uint32_t w = 720, uint32_t h = 576)
    {
        VIDEO_ENCODER_PARAMETERS p{threads, 0, eVideoEncodingFlags(flags)};
        EXPECT_EQ(codec.Initialize(Stream(QV_VIDEO_KSXD, w, h), &p), QV_STATUS_OK);
    }
};

struct Decoder {
    CKSXDDecoder codec;
    explicit Decoder(uint32_t threads = 1, uint32_t flags = 0, uint32_t w = 720, uint32_t h = 576,
                     eVideoFormat compression = QV_VIDEO_KSXD)
    {
        VIDEO_DECODER_PARAMETERS p{threads, 0, eVideoDecodingFlags(flags)};
        EXPECT_EQ(codec.Initialize(Stream(compression, w, h), &p), QV_STATUS_OK);
    }
};

TEST(KsxdQuality, StepsFollowTheQualityRuleWithTheDCCapped)
{
    CKSXDEncoder e;
    EXPECT_EQ(e.SetQuality(5000), QV_ERROR_NOT_INITIALIZED);
    ASSERT_EQ(e.Initialize(Stream(QV_VIDEO_KSXD, 64, 32), nullptr), QV_STATUS_OK);
    auto steps = [&](uint32_t q) {
        EXPECT_EQ(e.SetQuality(q), QV_STATUS_OK);
        return std::vector<int16_t>(e.QuantSteps(), e.QuantSteps() + 128);
    };
    // 1000: the base steps, clipped to 255, both DC steps 4.
    const auto base = steps(1000);
    for (int t = 0; t < 2; ++t)
        for (int i = 1; i < 64; ++i)
            EXPECT_EQ(base[64 * t + i], std::min<int>(255, int(JpegDefaultQuantTable[t][i]))) << t << " " << i;
    EXPECT_EQ(base[0], 4);
    EXPECT_EQ(base[64], 4);
    EXPECT_EQ(base[64 + 63], 255); // chroma 810
    // 10 000 and above: every step 1 (the DC is only capped, never raised).
    for (uint32_t q : {10000u, 10001u, 50000u})
        for (int16_t s : steps(q))
            EXPECT_EQ(s, 1) << q;
    // 0 as 1: every AC step 255, DC 4.
    const auto zero = steps(0), one = steps(1);
    EXPECT_EQ(zero, one);
    EXPECT_EQ(one[1], 255);
    EXPECT_EQ(one[0], 4);
    // 5000 and 4999 both scale 2000: luma 16 -> 3, chroma 810 -> 162.
    const auto a = steps(5000), b = steps(4999);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[3], 3);
    EXPECT_EQ(a[64 + 63], 162);
    EXPECT_EQ(a[0], 3); // below the cap: kept
    // Multipliers are 2048 / step.
    steps(1000);
    EXPECT_EQ(e.QuantMultipliers()[0], 512);
    EXPECT_EQ(e.QuantMultipliers()[1], 256); // step 8
    EXPECT_EQ(e.QuantMultipliers()[64 + 63], 8);
    // Initialize leaves quality 8000 (scale 800): luma 60 -> 5.
    ASSERT_EQ(e.Initialize(Stream(QV_VIDEO_KSXD, 64, 32), nullptr), QV_STATUS_OK);
    EXPECT_EQ(e.QuantSteps()[7], 5);
}

TEST(KsxdCodec, FormatAndSizeChecksOfBothSides)
{
    CKSXDDecoder d;
    CKSXDEncoder e;
    CKSXTEncoder t;
    IMAGE_FORMAT f{};
    f.dimension = {720, 576};
    const struct {
        eColorFormat format;
        eQvStatus ksxdDecoder, ksxtDecoder, ksxdEncoder, ksxtEncoder;
    } rows[] = {
        {QV_FORMAT_BGR, QV_STATUS_OK, QV_ERROR_INVALID_FORMAT, QV_STATUS_OK, QV_ERROR_INVALID_FORMAT},
        {QV_FORMAT_BGRA, QV_STATUS_OK, QV_STATUS_OK, QV_STATUS_OK, QV_STATUS_OK},
        {QV_FORMAT_AYUV, QV_ERROR_INVALID_FORMAT, QV_STATUS_OK, QV_ERROR_INVALID_FORMAT, QV_ERROR_INVALID_FORMAT},
        {QV_FORMAT_UYVY, QV_STATUS_OK, QV_STATUS_OK, QV_STATUS_OK, QV_STATUS_OK},
        {QV_FORMAT_YUY2, QV_STATUS_OK, QV_STATUS_OK, QV_STATUS_OK, QV_STATUS_OK},
        {QV_FORMAT_YVYU, QV_STATUS_OK, QV_STATUS_OK, QV_STATUS_OK, QV_STATUS_OK},
        {QV_FORMAT_Y16, QV_STATUS_OK, QV_STATUS_OK, QV_STATUS_OK, QV_STATUS_OK},
        {QV_FORMAT_Y16A, QV_ERROR_INVALID_FORMAT, QV_STATUS_OK, QV_ERROR_INVALID_FORMAT, QV_STATUS_OK},
        {QV_FORMAT_I420, QV_ERROR_INVALID_FORMAT, QV_ERROR_INVALID_FORMAT, QV_ERROR_INVALID_FORMAT,
         QV_ERROR_INVALID_FORMAT},
    };
    const auto ksxd = Stream(QV_VIDEO_KSXD, 720, 576), ksxt = Stream(QV_VIDEO_KSXT, 720, 576);
    for (const auto& r : rows) {
        f.colorFormat = r.format;
        EXPECT_EQ(d.IsDecodingPossible(ksxd, &f), r.ksxdDecoder) << r.format;
        EXPECT_EQ(d.IsDecodingPossible(ksxt, &f), r.ksxtDecoder) << r.format;
        EXPECT_EQ(e.IsEncodingPossible(f, &ksxd), r.ksxdEncoder) << r.format;
        EXPECT_EQ(t.IsEncodingPossible(f, &ksxt), r.ksxtEncoder) << r.format;
    }
    // Y16 widths must be multiples of 16; odd sizes are refused by both sides.
    f.colorFormat = QV_FORMAT_Y16;
    f.dimension = {712, 576};
    EXPECT_EQ(d.IsDecodingPossible(Stream(QV_VIDEO_KSXD, 712, 576), &f), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(e.IsEncodingPossible(f, nullptr), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(d.IsDecodingPossible(Stream(QV_VIDEO_KSXD, 721, 576), nullptr), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(d.IsDecodingPossible(Stream(QV_VIDEO_KSXD, 720, 575), nullptr), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(e.IsEncodingPossible(Stream(QV_VIDEO_KSXD, 722, 576)), QV_STATUS_OK);
    EXPECT_EQ(e.IsEncodingPossible(Stream(QV_VIDEO_KSXD, 721, 576)), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(t.IsEncodingPossible(Stream(QV_VIDEO_KSXT, 722, 576)), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(e.IsEncodingPossible(Stream(QV_VIDEO_KSXT, 720, 576)), QV_ERROR_INVALID_FORMAT);
    auto progressive = ksxd;
    progressive.streamStructure = QV_PROGRESSIVE;
    EXPECT_EQ(e.IsEncodingPossible(progressive), QV_ERROR_INVALID_FORMAT);
    auto c420 = ksxd;
    c420.chromaFormat = QV_CHROMA_FORMAT_420;
    EXPECT_EQ(e.IsEncodingPossible(c420), QV_ERROR_INVALID_FORMAT);
    // A destination of another size.
    f.colorFormat = QV_FORMAT_UYVY;
    f.dimension = {720, 480};
    EXPECT_EQ(d.IsDecodingPossible(ksxd, &f), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(e.IsEncodingPossible(f, &ksxd), QV_ERROR_BAD_SIZE);

    QV_VIDEO_STREAM_INFO out{};
    f.colorFormat = QV_FORMAT_BGRA;
    f.dimension = {720, 576};
    ASSERT_EQ(t.GetStreamFormat(out, f), QV_STATUS_OK);
    EXPECT_EQ(out.nativeFormat.colorFormat, QV_FORMAT_UYVY);
    EXPECT_EQ(out.compression, QV_VIDEO_KSXT);
    EXPECT_EQ(out.streamStructure, QV_INTERLACED);
    EXPECT_EQ(out.chromaFormat, QV_CHROMA_FORMAT_422);
    EXPECT_EQ(e.SetBitRate(1), QV_ERROR_UNSUPPORTED);
}

TEST(KsxdCodec, UninitialisedDecoderAndInterfaces)
{
    ObjectPtr decoder(qvCreateKSXDDecoder()), encoder(qvCreateKSXDEncoder());
    ASSERT_TRUE(decoder && encoder);
    void* p = &p;
    EXPECT_EQ(decoder->QueryInterface(IVideoEncoder_GUID, &p), QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(decoder->QueryInterface(IVideoDecoder_GUID, nullptr), QV_ERROR_NULL_POINTER);
    IVideoDecoder* d = AsDecoder(decoder);
    ASSERT_NE(d, nullptr);
    QV_VIDEO_STREAM_INFO info{};
    EXPECT_EQ(d->GetInfo(info), QV_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(d->Reset(false), QV_ERROR_NOT_INITIALIZED);
    Picture picture(QV_FORMAT_UYVY, 64, 32);
    EXPECT_EQ(DecodeFrame(*d, {'K', 'S', 'X', '1'}, picture), QV_ERROR_INVALID_FORMAT);
    EXPECT_EQ(d->Decode(nullptr, nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(AsEncoder(encoder)->Encode(nullptr, nullptr), QV_ERROR_NULL_POINTER);
}

TEST(KsxdCodec, FrameHoldsTheAspectChunkAndTwoFieldChunks)
{
    Encoder e;
    const Picture source = TestUYVY(720, 576);
    Encoded square = EncodeFrame(e.codec, source);
    ASSERT_EQ(square.status, QV_STATUS_OK);
    FieldChunks c = WalkFrame(square.frame);
    EXPECT_EQ(c.aspectChunks, 0);
    EXPECT_EQ(c.chunks, 2);
    ASSERT_TRUE(c.jpeg[0] && c.jpeg[1]);
    EXPECT_EQ(c.jpegSize[0] % 4, 0u); // the tables, then data padded to whole 4-byte groups
    // Stored ids are 1 and 2.
    EXPECT_EQ(c.jpeg[0][0] | c.jpeg[0][1] << 8, 1);
    EXPECT_EQ(c.jpeg[0][130] | c.jpeg[0][131] << 8, 2);

    Encoded wide = EncodeFrame(e.codec, source, 0, {16, 9});
    ASSERT_EQ(wide.status, QV_STATUS_OK);
    c = WalkFrame(wide.frame);
    EXPECT_EQ(c.aspectChunks, 1);
    const uint8_t expected[] = {'K', 'S', 'X', '1', 0x00, 0x44, 0x41, 0x52, 8, 0, 0, 0, 16, 0, 0, 0, 9, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(wide.frame.data(), expected, sizeof expected));
    // The rest equals the square frame's: the aspect changes nothing else.
    EXPECT_TRUE(std::equal(wide.frame.begin() + 20, wide.frame.end(), square.frame.begin() + 4, square.frame.end()));

    // The decoder takes the ratio from frames that carry one and keeps it.
    Decoder d;
    Picture out(QV_FORMAT_UYVY, 720, 576);
    QV_VIDEO_STREAM_INFO info{};
    ASSERT_EQ(DecodeFrame(d.codec, square.frame, out), QV_STATUS_OK);
    ASSERT_EQ(d.codec.GetInfo(info), QV_STATUS_OK);
    EXPECT_EQ(info.aspectRatio.width, 1);
    ASSERT_EQ(DecodeFrame(d.codec, wide.frame, out), QV_STATUS_OK);
    ASSERT_EQ(DecodeFrame(d.codec, square.frame, out), QV_STATUS_OK);
    ASSERT_EQ(d.codec.GetInfo(info), QV_STATUS_OK);
    EXPECT_EQ(info.aspectRatio.width, 16);
    EXPECT_EQ(info.aspectRatio.height, 9);
}

// Every source format codes the same frame with one and two threads, and
// every destination format decodes to the same picture with both.
TEST(KsxdCodec, OneAndTwoThreadsAreByteIdenticalInBothDirections)
{
    Encoder one(1), two(2);
    Decoder dOne(1), dTwo(2);
    ASSERT_EQ(two.codec.Threads(), 2u) << "this machine runs one thread only";
    const Picture uyvy = TestUYVY(720, 576, 7);
    std::vector<uint8_t> frame;
    for (eColorFormat f : {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16}) {
        const Picture source = Converted(uyvy, f);
        const Encoded a = EncodeFrame(one.codec, source), b = EncodeFrame(two.codec, source);
        ASSERT_EQ(a.status, QV_STATUS_OK) << f;
        ASSERT_EQ(b.status, QV_STATUS_OK) << f;
        EXPECT_EQ(a.frame, b.frame) << f;
        if (f == QV_FORMAT_UYVY)
            frame = a.frame;
    }
    for (eColorFormat f : {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16}) {
        Picture a(f, 720, 576), b(f, 720, 576);
        ASSERT_EQ(DecodeFrame(dOne.codec, frame, a), QV_STATUS_OK) << f;
        ASSERT_EQ(DecodeFrame(dTwo.codec, frame, b), QV_STATUS_OK) << f;
        EXPECT_EQ(a.buffer, b.buffer) << f;
    }
}

// Picture row y of a picture (bottom-up formats counted from the top).
const uint8_t* PictureRow(const Picture& p, uint32_t y)
{
    const uint32_t H = p.image.format.dimension.height;
    const bool up = p.image.format.colorFormat == QV_FORMAT_BGR || p.image.format.colorFormat == QV_FORMAT_BGRA;
    return p.row(up ? H - 1 - y : y);
}

// The field-order change moves the picture down one line, the last line
// coming round to line 0: encoding with it equals encoding the picture
// rolled up one line, and decoding with it gives the plain decode rolled down.
TEST(KsxdCodec, FieldOrderChangeRollsThePictureByOneLine)
{
    for (eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_BGR}) {
        for (uint32_t threads : {1u, 2u}) {
            const Picture source = Converted(TestUYVY(720, 576, 3), f);
            Picture rolled = source;
            const uint32_t H = 576;
            const size_t bytes = size_t(source.image.planeStride[0]);
            for (uint32_t y = 0; y < H; ++y)
                std::memcpy(const_cast<uint8_t*>(PictureRow(rolled, y)), PictureRow(source, (y + 1) % H), bytes);
            Encoder flagged(threads, 1), plain(threads, 0);
            const Encoded a = EncodeFrame(flagged.codec, source), b = EncodeFrame(plain.codec, rolled);
            ASSERT_EQ(a.status, QV_STATUS_OK);
            EXPECT_EQ(a.frame, b.frame) << f << " threads " << threads;

            Decoder dFlagged(threads, 1), dPlain(threads, 0);
            Picture x(f, 720, H), y(f, 720, H);
            ASSERT_EQ(DecodeFrame(dFlagged.codec, b.frame, x), QV_STATUS_OK);
            ASSERT_EQ(DecodeFrame(dPlain.codec, b.frame, y), QV_STATUS_OK);
            for (uint32_t r = 0; r < H; ++r)
                ASSERT_EQ(0, std::memcmp(PictureRow(x, (r + 1) % H), PictureRow(y, r), bytes))
                    << f << " threads " << threads << " row " << r;
        }
    }
}

// A destination of n bytes, its last byte against an inaccessible page.
struct GuardedDestination {
    qvts::GuardedBuffer buffer;
    CMediaSample sample;
    explicit GuardedDestination(size_t n) : buffer(n + 4096)
    {
        buffer.place(n, qvts::kEndAtGuard, 0xA5);
        sample.SetBufferPointer(n ? buffer.data() : nullptr, n);
    }
};

// Destinations from 0 bytes up to the frame's size: a status, never a byte
// written outside, and no data reported unless the frame is whole.
template <class Make>
void SweepDestinations(Make make, eVideoFormat compression, eColorFormat format, uint32_t fourcc = 0)
{
    const uint32_t W = 48, H = 16;
    for (uint32_t threads : {1u, 2u}) {
        ObjectPtr object(make());
        IVideoEncoder* encoder = AsEncoder(object);
        ASSERT_NE(encoder, nullptr);
        VIDEO_ENCODER_PARAMETERS p{threads, 0, QV_VIDEO_ENCODE_NO_FLAGS};
        ASSERT_EQ(encoder->Initialize(Stream(compression, W, H, fourcc), &p), QV_STATUS_OK);
        Picture source = Converted(TestUYVY(W, H), format);
        std::vector<uint8_t> pixels(source.buffer);
        CVideoSample src;
        src.GetImage() = source.image;
        const Encoded whole = EncodeFrame(*encoder, source);
        ASSERT_EQ(whole.status, QV_STATUS_OK);
        bool fitted = false;
        for (size_t n = 0; n <= whole.frame.size() + 8192; n += (n < 64 ? 1 : 7)) {
            GuardedDestination dst(n);
            src.SetBufferPointer(pixels.data(), pixels.size());
            src.IncreaseDataSize(pixels.size());
            const eQvStatus s = encoder->Encode(&dst.sample, &src);
            ASSERT_TRUE(dst.buffer.canaries_intact()) << n;
            if (s == QV_STATUS_OK) {
                ASSERT_GE(n, whole.frame.size());
                ASSERT_EQ(dst.sample.GetDataSize(), whole.frame.size());
                EXPECT_EQ(0, std::memcmp(dst.buffer.data(), whole.frame.data(), whole.frame.size())) << n;
                fitted = true;
            } else {
                ASSERT_TRUE(s == QV_STATUS_BUFFER_ISNT_ENOUGH || s == QV_ERROR_BAD_SIZE) << n << " " << s;
                if (compression != QV_VIDEO_KSXT) {
                    EXPECT_EQ(dst.sample.GetDataSize(), 0u) << n;
                }
            }
        }
        EXPECT_TRUE(fitted);
    }
}

TEST(KsxdCodec, DestinationsOfEverySizeGetAStatusAndNoStrayWrite)
{
    SweepDestinations(&qvCreateKSXDEncoder, QV_VIDEO_KSXD, QV_FORMAT_UYVY);
    SweepDestinations(&qvCreateKSXTEncoder, QV_VIDEO_KSXT, QV_FORMAT_BGRA);
    SweepDestinations(&qvCreateKSXUEncoder, QV_VIDEO_KSXU, QV_FORMAT_UYVY);
}

// A writer whose set-up fails: the decode reports it, first field first.
class FailingWriter : public TMJPEGImageWriter<0> {
public:
    explicit FailingWriter(eQvStatus s) : m_status(s) {}
    eQvStatus SetDestination(const IMAGE&, uint32_t, uint32_t) override { return m_status; }

private:
    eQvStatus m_status;
};

class DecoderWithFailingWriters : public CKSXDDecoder {
public:
    void Fail(uint32_t thread, eQvStatus s) { m_pImageWriter[thread].reset(new FailingWriter(s)); }
};

TEST(KsxdCodec, AWriterSetUpFailureFailsTheDecode)
{
    const Encoded frame = [] {
        Encoder e(1, 0, 64, 32);
        return EncodeFrame(e.codec, TestUYVY(64, 32));
    }();
    ASSERT_EQ(frame.status, QV_STATUS_OK);
    for (uint32_t threads : {1u, 2u}) {
        DecoderWithFailingWriters d;
        VIDEO_DECODER_PARAMETERS p{threads, 0, QV_VIDEO_DECODE_NO_FLAGS};
        ASSERT_EQ(d.Initialize(Stream(QV_VIDEO_KSXD, 64, 32), &p), QV_STATUS_OK);
        d.Fail(threads - 1, QV_ERROR_ALLOCATION);
        Picture out(QV_FORMAT_UYVY, 64, 32);
        EXPECT_EQ(DecodeFrame(d, frame.frame, out), QV_ERROR_ALLOCATION) << threads;
        if (threads == 2) {
            d.Fail(0, QV_ERROR_INVALID_FORMAT);
            EXPECT_EQ(DecodeFrame(d, frame.frame, out), QV_ERROR_INVALID_FORMAT);
        }
    }
}

// Damaged data never stops a decode: the reader stops at the chunk's end.
TEST(KsxdCodec, CutFieldDataDecodesWithoutReadingPastTheChunk)
{
    Encoder e(1, 0, 64, 32);
    Encoded full = EncodeFrame(e.codec, TestUYVY(64, 32));
    ASSERT_EQ(full.status, QV_STATUS_OK);
    const FieldChunks c = WalkFrame(full.frame);
    // Field 0 alone, its data cut to 10 bytes, in a buffer that ends there.
    ksxdtest::Bytes b;
    b.text("KSX1").chunk(1, std::vector<uint8_t>(c.jpeg[0], c.jpeg[0] + 270));
    qvts::GuardedBuffer guarded(b.b.size() + 4096);
    std::memcpy(guarded.place(b.b.size(), qvts::kEndAtGuard), b.b.data(), b.b.size());
    CMediaSample source;
    source.SetBufferPointer(guarded.data(), b.b.size());
    source.IncreaseDataSize(b.b.size());
    Decoder d(1, 0, 64, 32);
    Picture out(QV_FORMAT_UYVY, 64, 32);
    CVideoSample destination;
    destination.GetImage() = out.image;
    EXPECT_EQ(d.codec.Decode(&destination, &source), QV_STATUS_OK);
    EXPECT_EQ(source.GetDataSize(), 0u);
}

// Left to choose, both sides run their second thread only when the caller's
// thread may use a second processor; asked for two, they run two under a
// mask of one.
TEST(KsxdCodec, ThreadsFollowTheProcessorsTheCallerMayUse)
{
    const uint32_t usable = qvGetNumberOfUsableProcessors();
    const uint32_t machine = qvGetNumberOfProcessors();
    {
        Encoder e(0);
        Decoder d(0);
        EXPECT_EQ(e.codec.Threads(), std::min(2u, usable));
        EXPECT_EQ(d.codec.Threads(), std::min(2u, usable));
    }
    qvts::AffinityScope one(1);
    ASSERT_TRUE(one.ok());
    Encoder e(0), asked(2);
    Decoder d(0), dAsked(2);
    EXPECT_EQ(e.codec.Threads(), 1u);
    EXPECT_EQ(d.codec.Threads(), 1u);
    EXPECT_EQ(asked.codec.Threads(), std::min(2u, machine));
    EXPECT_EQ(dAsked.codec.Threads(), std::min(2u, machine));
}

} // namespace
