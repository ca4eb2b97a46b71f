// KSXU: the frame layout, exact UYVY round trips, frames with one field or
// short chunks, the FourCC rule of each side and the field-order change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "ksxd_test_support.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_ksxd/CKSXUCodec.h"
#include "qv_services/qv_intra_codecs.h"
#include "qv_test_system/affinity_scope.h"

namespace {

using namespace QuovantSoftware;
using namespace ksxdtest;

constexpr uint32_t kKSXU = 0x5558534B; // "KSXU"

struct Ksxu {
    CKSXUEncoder encoder;
    CKSXUDecoder decoder;
    Ksxu(uint32_t W, uint32_t H, uint32_t threads = 1, uint32_t flags = 0)
    {
        VIDEO_ENCODER_PARAMETERS ep{threads, 0, eVideoEncodingFlags(flags)};
        VIDEO_DECODER_PARAMETERS dp{threads, 0, eVideoDecodingFlags(flags)};
        EXPECT_EQ(encoder.Initialize(Stream(QV_VIDEO_KSXU, W, H, kKSXU), &ep), QV_STATUS_OK);
        EXPECT_EQ(decoder.Initialize(Stream(QV_VIDEO_KSXU, W, H, kKSXU), &dp), QV_STATUS_OK);
    }
};

TEST(KsxuCodec, FramesHoldTwoUyvyFieldsAndRoundTripExactly)
{
    for (uint32_t threads : {1u, 2u}) {
        Ksxu k(720, 576, threads);
        const Picture source = TestUYVY(720, 576, 11);
        const Encoded e = EncodeFrame(k.encoder, source);
        ASSERT_EQ(e.status, QV_STATUS_OK);
        const size_t F = 720 * 2 * 288;
        ASSERT_EQ(e.frame.size(), 2 * F + 20);
        Bytes head;
        head.text("KSX1").u32(0).u32(uint32_t(F));
        EXPECT_EQ(0, std::memcmp(e.frame.data(), head.b.data(), 12));
        Bytes second;
        second.u32(0x80000000u).u32(uint32_t(F));
        EXPECT_EQ(0, std::memcmp(e.frame.data() + 12 + F, second.b.data(), 8));
        // Field 0 is the even lines, field 1 the odd ones, as UYVY.
        for (uint32_t y = 0; y < 576; ++y)
            ASSERT_EQ(0, std::memcmp(e.frame.data() + (y % 2 ? 20 + F : 12) + (y / 2) * 1440, source.row(y), 1440)) << y;
        Picture out(QV_FORMAT_UYVY, 720, 576);
        ASSERT_EQ(DecodeFrame(k.decoder, e.frame, out), QV_STATUS_OK);
        EXPECT_EQ(out.buffer, source.buffer);
    }
}

TEST(KsxuCodec, OtherFormatsGoThroughTheConverters)
{
    Ksxu k(64, 32);
    const Picture uyvy = TestUYVY(64, 32);
    const Encoded reference = EncodeFrame(k.encoder, uyvy);
    for (eColorFormat f : {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16}) {
        Picture out(f, 64, 32);
        ASSERT_EQ(DecodeFrame(k.decoder, reference.frame, out), QV_STATUS_OK) << f;
        EXPECT_EQ(out.buffer, Converted(uyvy, f).buffer) << f;
    }
    // Packed YUV sources give the same fields back.
    for (eColorFormat f : {QV_FORMAT_YUY2, QV_FORMAT_YVYU}) {
        const Encoded e = EncodeFrame(k.encoder, Converted(uyvy, f));
        ASSERT_EQ(e.status, QV_STATUS_OK);
        EXPECT_EQ(e.frame, reference.frame) << f;
    }
    QV_VIDEO_STREAM_INFO info{};
    IMAGE_FORMAT bgra{};
    bgra.colorFormat = QV_FORMAT_BGRA;
    bgra.dimension = {64, 32};
    ASSERT_EQ(k.encoder.GetStreamFormat(info, bgra), QV_STATUS_OK);
    EXPECT_EQ(info.nativeFormat.colorFormat, QV_FORMAT_BGRA);
    EXPECT_EQ(info.compression, QV_VIDEO_KSXU);
    EXPECT_EQ(info.fourcc, 0u);
    EXPECT_EQ(k.encoder.SetQuality(5000), QV_ERROR_UNSUPPORTED);
    IMAGE_FORMAT ayuv = bgra;
    ayuv.colorFormat = QV_FORMAT_AYUV;
    EXPECT_EQ(k.encoder.IsEncodingPossible(ayuv, nullptr), QV_ERROR_INVALID_FORMAT);
    bgra.colorFormat = QV_FORMAT_Y16A;
    EXPECT_EQ(k.encoder.IsEncodingPossible(bgra, nullptr), QV_STATUS_OK);
    EXPECT_EQ(k.decoder.IsDecodingPossible(Stream(QV_VIDEO_KSXU, 64, 32, kKSXU), &bgra), QV_ERROR_INVALID_FORMAT);
}

TEST(KsxuCodec, ALoneFieldFillsBothAndShortChunksAreSkipped)
{
    const uint32_t W = 32, H = 8;
    const size_t F = W * 2 * (H / 2);
    std::vector<uint8_t> field(F);
    for (size_t i = 0; i < F; ++i)
        field[i] = uint8_t(i * 3);
    CKSXUDecoder d;
    ASSERT_EQ(d.Initialize(Stream(QV_VIDEO_KSXU, W, H, qvFourcc("ksxu")), nullptr), QV_STATUS_OK);
    Bytes frame;
    frame.text("KSX1").chunk(0, std::vector<uint8_t>(F - 2, 9)).chunk(0x80000000u, field);
    Picture out(QV_FORMAT_UYVY, W, H);
    ASSERT_EQ(DecodeFrame(d, frame.b, out), QV_STATUS_OK);
    for (uint32_t y = 0; y < H; ++y)
        ASSERT_EQ(0, std::memcmp(out.row(y), field.data() + (y / 2) * W * 2, W * 2)) << y;
    // Nothing usable, unknown tags and frames under a field.
    EXPECT_EQ(DecodeFrame(d, Bytes().text("KSX1").chunk(0, std::vector<uint8_t>(F - 1, 0)).b, out), QV_ERROR_FAILED);
    EXPECT_EQ(DecodeFrame(d, Bytes().text("KSXX").chunk(0, field).b, out), QV_ERROR_FAILED);
    EXPECT_EQ(DecodeFrame(d, Bytes().text("KSX1").raw(std::vector<uint8_t>(F - 8, 0)).b, out), QV_ERROR_END_OF_STREAM);
}

TEST(KsxuCodec, FourccDecidesForTheDecoderOnly)
{
    CKSXUDecoder d;
    CKSXUEncoder e;
    EXPECT_EQ(d.Initialize(Stream(QV_VIDEO_KSXU, 64, 32, 0), nullptr), QV_ERROR_INVALID_FORMAT);
    EXPECT_EQ(d.Initialize(Stream(QV_VIDEO_KSXD, 64, 32, kKSXU), nullptr), QV_STATUS_OK);
    EXPECT_EQ(e.Initialize(Stream(QV_VIDEO_KSXU, 64, 32, 0), nullptr), QV_STATUS_OK);
    EXPECT_EQ(e.Initialize(Stream(QV_VIDEO_KSXD, 64, 32, kKSXU), nullptr), QV_ERROR_INVALID_FORMAT);
    EXPECT_EQ(d.Initialize(Stream(QV_VIDEO_KSXU, 63, 32, kKSXU), nullptr), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(e.Initialize(Stream(QV_VIDEO_KSXU, 64, 31, 0), nullptr), QV_ERROR_BAD_SIZE);
    // A source sample without data cannot be consumed.
    ASSERT_EQ(e.Initialize(Stream(QV_VIDEO_KSXU, 64, 32, 0), nullptr), QV_STATUS_OK);
    const Picture source = TestUYVY(64, 32);
    std::vector<uint8_t> out(64 * 32 * 2 + 20);
    CMediaSample destination;
    destination.SetBufferPointer(out.data(), out.size());
    CVideoSample src;
    src.GetImage() = source.image;
    EXPECT_EQ(e.Encode(&destination, &src), QV_ERROR_NULL_POINTER);
    // One byte short of the frame: refused before anything is written.
    destination.SetBufferPointer(out.data(), out.size() - 1);
    EXPECT_EQ(EncodeFrame(e, source, out.size() - 1).status, QV_ERROR_BAD_SIZE);
}

TEST(KsxuCodec, FieldOrderChangePutsTheSecondFieldsLastLineOnLineZero)
{
    const uint32_t W = 32, H = 8;
    for (uint32_t threads : {1u, 2u}) {
        Ksxu flagged(W, H, threads, 1), plain(W, H, threads, 0);
        const Picture source = TestUYVY(W, H, 5);
        const Encoded f = EncodeFrame(flagged.encoder, source), p = EncodeFrame(plain.encoder, source);
        ASSERT_EQ(f.status, QV_STATUS_OK);
        const size_t F = W * 2 * (H / 2);
        const uint8_t* field0 = f.frame.data() + 12;
        const uint8_t* field1 = f.frame.data() + 20 + F;
        // Encoder: field 0 from lines 1, 3, ...; field 1 from 2, 4, ... and line 0 last.
        for (uint32_t k = 0; k < H / 2; ++k) {
            EXPECT_EQ(0, std::memcmp(field0 + k * W * 2, source.row(2 * k + 1), W * 2)) << k;
            EXPECT_EQ(0, std::memcmp(field1 + k * W * 2, source.row((2 * k + 2) % H), W * 2)) << k;
        }
        // Decoder: the mirror, so a flagged round trip gives the source back.
        Picture out(QV_FORMAT_UYVY, W, H), rolled(QV_FORMAT_UYVY, W, H);
        ASSERT_EQ(DecodeFrame(flagged.decoder, f.frame, out), QV_STATUS_OK);
        EXPECT_EQ(out.buffer, source.buffer);
        ASSERT_EQ(DecodeFrame(flagged.decoder, p.frame, rolled), QV_STATUS_OK);
        for (uint32_t y = 0; y < H; ++y)
            EXPECT_EQ(0, std::memcmp(rolled.row((y + 1) % H), source.row(y), W * 2)) << y;
    }
}

} // namespace

namespace {

// A field whose conversion fails fails the whole call, whichever side.
TEST(KsxuCodec, AFailingFieldConversionFailsTheCall)
{
    for (uint32_t threads : {1u, 2u}) {
        Ksxu k(24, 8, threads);
        const Encoded e = EncodeFrame(k.encoder, TestUYVY(24, 8));
        ASSERT_EQ(e.status, QV_STATUS_OK);
        // Y16 moves whole groups of 16 pixels: a 24-wide picture cannot be
        // converted, though both codecs take the format at any even width.
        Picture y16(QV_FORMAT_Y16, 24, 8);
        EXPECT_EQ(DecodeFrame(k.decoder, e.frame, y16), QV_ERROR_BAD_SIZE_ALIGN) << threads;
        EXPECT_EQ(EncodeFrame(k.encoder, y16).status, QV_ERROR_BAD_SIZE_ALIGN) << threads;
    }
}

// Left to choose, both sides run their second thread only when the caller's
// thread may use a second processor; asked for two, they run two under a
// mask of one.
TEST(KsxuCodec, ThreadsFollowTheProcessorsTheCallerMayUse)
{
    const uint32_t usable = qvGetNumberOfUsableProcessors();
    const uint32_t machine = qvGetNumberOfProcessors();
    {
        Ksxu k(64, 32, 0);
        EXPECT_EQ(k.encoder.Threads(), std::min(2u, usable));
        EXPECT_EQ(k.decoder.Threads(), std::min(2u, usable));
    }
    qvts::AffinityScope one(1);
    ASSERT_TRUE(one.ok());
    Ksxu left(64, 32, 0), asked(64, 32, 2);
    EXPECT_EQ(left.encoder.Threads(), 1u);
    EXPECT_EQ(left.decoder.Threads(), 1u);
    EXPECT_EQ(asked.encoder.Threads(), std::min(2u, machine));
    EXPECT_EQ(asked.decoder.Threads(), std::min(2u, machine));
}

} // namespace
