// The DVCPRO100 decoder object: its checks and statuses, the layout read
// from each frame (the sequences a 1080/50 frame carries), where the
// macroblocks go (straight at the coded size, through the internal picture
// and widening at the full width, converted into BGRA), the field-order
// change in the destination's own format, and destinations that do not fit
// the frame's layout refused before anything is written.
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_basic/IBasicInterface.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_dv/CDVCPRO100Decoder.h"
#include "qv_dv/qv_dv_format.h"
#include "qv_dv/tests/dv_ffmpeg_frames.h"
#include "qv_services/qv_color_conversion.h"
#include "qv_services/qv_image_resize.h"
#include "qv_services/qv_intra_codecs.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/guarded_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace QuovantSoftware;

// The values serve as indices into kDv100Layouts and as offsets from DV100_1080i60, so their order
// has to follow both.
enum Layout { k1080i60, k1080i50, k720p60, k720p50 };

std::vector<uint8_t> ffmpeg_frame(Layout l, const char* content = "testsrc2", bool interlaced = false)
{
    const qvts::CodecFixture f = qv_dv_test::ffmpeg_dv100_frame(qv_dv_test::kDv100Layouts[l], content, interlaced);
    EXPECT_TRUE(f.ok()) << f.error;
    return f.stream;
}

// Reads the stream description from the frame's headers, so a decoder built from it expects the
// layout the frame really has.
QV_VIDEO_STREAM_INFO info_of(const std::vector<uint8_t>& frame)
{
    QV_VIDEO_STREAM_INFO info{};
    EXPECT_EQ(qvDVGetInternalVideoFormat(&info, reinterpret_cast<const DIF_SEQUENCE*>(frame.data()), frame.size()),
              QV_STATUS_OK);
    return info;
}

// Describes a stream without any frame behind it, which allows sizes that a frame's headers would
// not give, such as 1920 x 1080 or 720 x 576. The fields not set here stay zero.
QV_VIDEO_STREAM_INFO info_of_size(uint32_t width, uint32_t height)
{
    QV_VIDEO_STREAM_INFO info{};
    info.nativeFormat.dimension = {width, height};
    info.compression = QV_VIDEO_DVCPRO100;
    return info;
}

// Returns an initialised decoder. flags is a plain integer so that the default of 0 needs no named
// constant; it is cast to the enum here.
std::unique_ptr<CDVCPRO100Decoder> decoder_for(const QV_VIDEO_STREAM_INFO& info, uint32_t threads,
                                               uint32_t flags = 0)
{
    auto d = std::make_unique<CDVCPRO100Decoder>();
    const VIDEO_DECODER_PARAMETERS p{threads, 0, static_cast<eVideoDecodingFlags>(flags)};
    EXPECT_EQ(d->Initialize(info, &p), QV_STATUS_OK);
    return d;
}

// A caller-owned destination with tightly packed rows, filled with 0xA5 so that a test can tell
// whether anything was written. sample points into bytes, so bytes must keep its size and storage
// once constructed. For BGR and BGRA, line(0) of a 1080-line picture is the stored row 1079.
struct Picture {
    std::vector<uint8_t> bytes;
    CVideoSample sample;
    uint32_t pitch, height;
    bool bottomUp;
    Picture(eColorFormat f, uint32_t w, uint32_t h, uint32_t bpp)
        : bytes(size_t{w} * h * bpp, 0xA5), pitch(w * bpp), height(h),
          bottomUp(f == QV_FORMAT_BGR || f == QV_FORMAT_BGRA)
    {
        sample.GetImage().format.colorFormat = f;
        sample.GetImage().format.dimension = {w, h};
        sample.SetBufferPointer(bytes.data(), bytes.size());
    }
    // Line y from the top of the picture (BGR and BGRA store the bottom
    // line first).
    const uint8_t* line(uint32_t y) const { return bytes.data() + size_t{bottomUp ? height - 1 - y : y} * pitch; }
};

// An input sample over a private copy of the frame. Tests that check how much Decode consumed
// build one directly and read GetDataSize afterwards.
struct Source {
    std::vector<uint8_t> bytes;
    CMediaSample sample;
    // size can only shorten the frame: SIZE_MAX, or anything at or beyond the frame's length,
    // keeps all of it.
    explicit Source(const std::vector<uint8_t>& frame, size_t size = SIZE_MAX) : bytes(frame)
    {
        if (size < bytes.size())
            bytes.resize(size);
        // The pointer is set after the cut so that the sample sees the shortened length. Attaching
        // the buffer does not mark it as filled; IncreaseDataSize does that.
        sample.SetBufferPointer(bytes.data(), bytes.size());
        sample.IncreaseDataSize(bytes.size());
    }
};

// For tests that need only the status: the source is local, so the amount left unread is lost on
// return.
eQvStatus decode(CDVCPRO100Decoder& d, CVideoSample& dst, const std::vector<uint8_t>& frame, size_t size = SIZE_MAX)
{
    Source src(frame, size);
    return d.Decode(&dst, &src.sample);
}

// The decoder's own picture (UYVY at the coded size) as packed rows.
std::vector<uint8_t> native_rows(CDVCPRO100Decoder& d, const std::vector<uint8_t>& frame)
{
    CVideoSample dst;
    dst.GetImage().format.colorFormat = QV_FORMAT_NONE;
    EXPECT_EQ(decode(d, dst, frame), QV_STATUS_OK);
    const IMAGE& im = dst.GetImage();
    // UYVY takes two bytes per pixel. The decoder's stride can be larger than that, 2624 against
    // 2560 bytes at 1280 pixels, so the rows are copied one by one without the padding. The result
    // can then be compared directly with the bytes of a Picture.
    const size_t row = size_t{im.format.dimension.width} * 2;
    std::vector<uint8_t> out(row * im.format.dimension.height);
    for (uint32_t y = 0; y < im.format.dimension.height; ++y)
        std::memcpy(&out[y * row], static_cast<const uint8_t*>(im.pvPlane[0]) + ptrdiff_t{y} * im.planeStride[0], row);
    return out;
}

TEST(Dv100Decoder, ChecksOfTheStreamAndTheDestination)
{
    CDVCPRO100Decoder d;
    QV_VIDEO_STREAM_INFO info{};
    EXPECT_EQ(d.GetInfo(info), QV_ERROR_NOT_INITIALIZED);
    // A null destination format means that the stream alone is judged. The three coded sizes pass,
    // and so do the two full sizes, 1280 x 720 and 1920 x 1080.
    for (qvSize s : {qvSize{960, 720}, qvSize{1280, 720}, qvSize{1280, 1080}, qvSize{1440, 1080}, qvSize{1920, 1080}})
        EXPECT_EQ(d.IsDecodingPossible(info_of_size(s.width, s.height), nullptr), QV_STATUS_OK) << s.width;
    // Some of these pair a valid width with the wrong height, such as 1440 x 720, so width and
    // height have to be checked together.
    for (qvSize s : {qvSize{720, 576}, qvSize{960, 1080}, qvSize{1920, 720}, qvSize{1440, 720}})
        EXPECT_EQ(d.IsDecodingPossible(info_of_size(s.width, s.height), nullptr), QV_ERROR_BAD_SIZE) << s.width;
    // The size is a good one, which leaves the compression as the only reason for the refusal.
    info = info_of_size(1280, 1080);
    info.compression = QV_VIDEO_DVCPRO50;
    EXPECT_EQ(d.IsDecodingPossible(info, nullptr), QV_ERROR_BAD_FORMAT);

    IMAGE_FORMAT f{};
    f.colorFormat = QV_FORMAT_NONE;
    EXPECT_EQ(d.IsDecodingPossible(info_of_size(960, 720), &f), QV_STATUS_OK);
    // The line counts must agree, and the width must be the stream's coded width or the full
    // width. A stream described as 1920 x 1080 does not tell which coded width its frames have, so
    // both 1280 and 1440 are accepted; a stream described as 1280 x 1080 rules out 1440.
    const struct {
        qvSize source, destination;
        eQvStatus status;
    } sizes[] = {
        {{960, 720}, {1280, 720}, QV_STATUS_OK},     {{960, 720}, {960, 720}, QV_STATUS_OK},
        {{960, 720}, {1920, 1080}, QV_ERROR_BAD_SIZE}, {{1280, 720}, {960, 720}, QV_STATUS_OK},
        {{1280, 1080}, {1920, 1080}, QV_STATUS_OK},  {{1280, 1080}, {1440, 1080}, QV_ERROR_BAD_SIZE},
        {{1440, 1080}, {1280, 1080}, QV_ERROR_BAD_SIZE}, {{1440, 1080}, {1920, 1080}, QV_STATUS_OK},
        {{1920, 1080}, {1440, 1080}, QV_STATUS_OK},  {{1920, 1080}, {1280, 1080}, QV_STATUS_OK},
        {{1280, 1080}, {960, 720}, QV_ERROR_BAD_SIZE}, {{1920, 1080}, {1920, 1088}, QV_ERROR_BAD_SIZE},
    };
    // The colour format is held at an accepted one so that only the size decides.
    f.colorFormat = QV_FORMAT_UYVY;
    for (const auto& c : sizes) {
        f.dimension = c.destination;
        EXPECT_EQ(d.IsDecodingPossible(info_of_size(c.source.width, c.source.height), &f), c.status)
            << c.source.width << "x" << c.source.height << " into " << c.destination.width << "x"
            << c.destination.height;
    }
    // Now the size is held at a good one and the colour format varies.
    f.dimension = {1280, 1080};
    for (eColorFormat g : {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU}) {
        f.colorFormat = g;
        EXPECT_EQ(d.IsDecodingPossible(info_of_size(1280, 1080), &f), QV_STATUS_OK) << g;
    }
    for (eColorFormat g : {QV_FORMAT_Y16, QV_FORMAT_Y41P, QV_FORMAT_DV12}) {
        f.colorFormat = g;
        EXPECT_EQ(d.IsDecodingPossible(info_of_size(1280, 1080), &f), QV_ERROR_BAD_FORMAT) << g;
    }

    // Sequences and frame size from the STYPE byte of the first sequence.
    const struct {
        // The bytes are the count times the 12000 bytes of a sequence: 40 x 12000 = 480000. In
        // each 60/50 pair the STYPE bytes differ only in bit 0x20, and the 50 Hz frame has a fifth
        // more sequences, 48 against 40 and 24 against 20.
        uint8_t stype;
        uint32_t count;
        size_t bytes;
    } frames[] = {{0xD4, 40, 480000}, {0xF4, 48, 576000}, {0xD8, 20, 240000}, {0xF8, 24, 288000}};
    // Everything except byte 451 stays zero, which shows that the answer depends on that byte
    // alone.
    std::vector<uint8_t> first(DV_DIF_SEQUENCE_SIZE, 0);
    for (const auto& c : frames) {
        first[451] = c.stype;
        uint32_t count = 0;
        size_t bytes = 0;
        d.GetNumDIFSequences(count, bytes, *reinterpret_cast<const DIF_SEQUENCE*>(first.data()));
        EXPECT_EQ(count, c.count) << int(c.stype);
        EXPECT_EQ(bytes, c.bytes) << int(c.stype);
    }

    // The module's creator makes this decoder.
    IBasicInterface* made = qvCreateDVCPRO100Decoder();
    ASSERT_NE(made, nullptr);
    void* p = nullptr;
    EXPECT_EQ(made->QueryInterface(IVideoDecoder_GUID, &p), QV_STATUS_OK);
    // The query above proves that the interface is there; the cast proves that the concrete class
    // is this decoder.
    EXPECT_NE(dynamic_cast<CDVCPRO100Decoder*>(made), nullptr);
    made->Destroy();
}

// Refusals come first and share one destination, which must still hold its fill afterwards. The
// short frame and the good frame follow.
TEST(Dv100Decoder, StatusesOfTheSample)
{
    std::vector<uint8_t> frame = ffmpeg_frame(k1080i60);
    ASSERT_EQ(frame.size(), 480000u);
    {
        CDVCPRO100Decoder idle;
        Picture p(QV_FORMAT_UYVY, 1280, 1080, 2);
        // Decode reports a missing Initialize as a bad size, unlike GetInfo, which has a status of
        // its own for it.
        EXPECT_EQ(decode(idle, p.sample, frame), QV_ERROR_BAD_SIZE) << "not initialised";
    }
    auto d = decoder_for(info_of(frame), 2);
    Picture p(QV_FORMAT_UYVY, 1280, 1080, 2);
    Source src(frame);
    EXPECT_EQ(d->Decode(nullptr, &src.sample), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(d->Decode(&p.sample, nullptr), QV_ERROR_NULL_POINTER);
    {
        // One byte short of ten sequences (10 x 12000 = 120000). The refusal leaves the input
        // unconsumed, so the caller still has every byte.
        Source tiny(frame, 119999);
        EXPECT_EQ(d->Decode(&p.sample, &tiny.sample), QV_ERROR_BAD_SIZE);
        EXPECT_EQ(tiny.sample.GetDataSize(), 119999u);
    }
    // None of these is one of the four STYPE bytes the decoder knows. The frame is otherwise
    // intact and full length, and again nothing is consumed.
    for (uint8_t stype : {0xC0, 0xC4, 0xD0, 0xDC, 0xFF}) {
        std::vector<uint8_t> other = frame;
        other[451] = stype;
        Source s(other);
        EXPECT_EQ(d->Decode(&p.sample, &s.sample), QV_ERROR_BAD_FORMAT) << int(stype);
        EXPECT_EQ(s.sample.GetDataSize(), other.size());
    }
    {
        // The size matches the frame, so only the colour format can cause the refusal.
        Picture y16(QV_FORMAT_Y16, 1280, 1080, 2);
        EXPECT_EQ(decode(*d, y16.sample, frame), QV_ERROR_BAD_FORMAT);
    }
    // p went through the null, short and unknown-STYPE calls above, and not one byte of it may
    // have changed.
    for (uint8_t b : p.bytes)
        ASSERT_EQ(b, 0xA5);
    {
        // At least the minimum but short of the frame: consumed, nothing written.
        Source part(frame, 300000);
        // 300000 bytes are 25 of the 40 sequences. Unlike the refusals above, this drops the
        // partial frame: the data size falls to 0.
        EXPECT_EQ(d->Decode(&p.sample, &part.sample), QV_STATUS_DATA_ISNT_ENOUGH);
        EXPECT_EQ(part.sample.GetDataSize(), 0u);
        for (uint8_t b : p.bytes)
            ASSERT_EQ(b, 0xA5);
    }
    // A whole frame with more behind it: the frame is consumed.
    frame.resize(frame.size() + 100, 0);
    // The sample holds 480100 bytes, and Decode takes exactly the 480000 of the frame, leaving the
    // 100 behind it for the next call.
    Source whole(frame);
    ASSERT_EQ(d->Decode(&p.sample, &whole.sample), QV_STATUS_OK);
    EXPECT_EQ(whole.sample.GetDataSize(), 100u);
    EXPECT_EQ(d->StreamType(), DV100_1080i60);
    EXPECT_EQ(p.sample.GetPictureStructure(), QV_PIC_INTERLACED_TFF);
    EXPECT_EQ(p.sample.GetAspectRatio().width, 16u);
    EXPECT_EQ(p.sample.GetAspectRatio().height, 9u);
}

TEST(Dv100Decoder, NoColourFormatGivesTheInternalPictureOfTheFramesLayout)
{
    const struct {
        Layout layout;
        qvSize size;
        // The expected strides are odd multiples of 64: 41, 45 and 31 times. Rows of 1280 and 960
        // pixels need 2560 and 1920 bytes, even multiples, and carry 64 bytes of padding; a row of
        // 1440 needs 2880, which is 45 x 64 already.
        ptrdiff_t pitch;
    } cases[] = {{k1080i60, {1280, 1080}, 2624},
                 {k1080i50, {1440, 1080}, 2880},
                 {k720p60, {960, 720}, 1984},
                 {k720p50, {960, 720}, 1984}};
    // One decoder follows frames whose layout changes.
    auto d = decoder_for(info_of_size(1920, 1080), 2);
    // The decoder was initialised for 1920 x 1080, yet the 720-line frames decode too: with no
    // destination format to satisfy, each frame's own layout sets the size of the picture.
    for (const auto& c : cases) {
        CVideoSample dst;
        dst.GetImage().format.colorFormat = QV_FORMAT_NONE;
        ASSERT_EQ(decode(*d, dst, ffmpeg_frame(c.layout)), QV_STATUS_OK) << c.layout;
        const IMAGE& im = dst.GetImage();
        EXPECT_EQ(im.format.colorFormat, QV_FORMAT_UYVY);
        EXPECT_EQ(im.format.dimension.width, c.size.width);
        EXPECT_EQ(im.format.dimension.height, c.size.height);
        EXPECT_EQ(im.planeStride[0], c.pitch);
        // Relies on the DV100 stream types being numbered in the same order as Layout.
        EXPECT_EQ(d->StreamType(), DV100_1080i60 + static_cast<int>(c.layout));
        EXPECT_EQ(dst.GetPictureStructure(), c.size.height == 1080 ? QV_PIC_INTERLACED_TFF : QV_PIC_PROGRESSIVE);
    }
}

// Rows that differ between two pictures of packed rows.
std::vector<uint32_t> rows_that_differ(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t row)
{
    std::vector<uint32_t> rows;
    // Both pictures must have the same size, a whole number of rows, because only the length of a
    // bounds the loop.
    for (size_t y = 0; y * row < a.size(); ++y)
        if (std::memcmp(&a[y * row], &b[y * row], row) != 0)
            rows.push_back(static_cast<uint32_t>(y));
    return rows;
}

// The 48 sequences form four channels of 12, so the last ones are 11, 23, 35 and 47. The test
// shows that three of them are ignored and that the remaining one, 11, feeds two separate bands of
// the picture.
TEST(Dv100Decoder, A1080i50FrameDecodes45Of48Sequences)
{
    const std::vector<uint8_t> frame = ffmpeg_frame(k1080i50, "mandelbrot");
    const std::vector<uint8_t> other = ffmpeg_frame(k1080i50, "testsrc2");
    ASSERT_EQ(frame.size(), 576000u);
    auto d = decoder_for(info_of(frame), 3);
    const std::vector<uint8_t> plain = native_rows(*d, frame);
    EXPECT_EQ(d->StreamType(), DV100_1080i50);

    // The last sequence of channels 1-3 carries no picture.
    std::vector<uint8_t> noise = frame;
    // The whole sequence is overwritten, its block headers included, so the equality below also
    // shows that the decoder does not depend on anything in these three.
    for (uint32_t s : {23u, 35u, 47u})
        for (size_t i = 0; i < DV_DIF_SEQUENCE_SIZE; ++i)
            noise[s * DV_DIF_SEQUENCE_SIZE + i] = static_cast<uint8_t>(i * 7 + s);
    EXPECT_EQ(native_rows(*d, noise), plain);

    // Sequence 11 holds the top 16 lines and the 8-line bottom strip.
    std::vector<uint8_t> swapped = frame;
    // The replacement comes from the same position in a frame of the same layout, so it is valid
    // data and only the picture content changes.
    std::memcpy(&swapped[11 * DV_DIF_SEQUENCE_SIZE], &other[11 * DV_DIF_SEQUENCE_SIZE], DV_DIF_SEQUENCE_SIZE);
    const std::vector<uint32_t> rows = rows_that_differ(native_rows(*d, swapped), plain, 1440 * 2);
    ASSERT_FALSE(rows.empty());
    bool top = false, bottom = false;
    for (uint32_t y : rows) {
        // 1072 is 1080 less the 8 lines of the bottom strip. Any other changed row would mean that
        // a macroblock of sequence 11 went to the wrong place.
        ASSERT_TRUE(y < 16 || y >= 1072) << "row " << y;
        top |= y < 16;
        bottom |= y >= 1072;
    }
    // Both bands must have changed; the range check alone would also pass if only one of them did.
    EXPECT_TRUE(top);
    EXPECT_TRUE(bottom);
}

TEST(Dv100Decoder, CodedSizeIsWrittenStraightAndFullWidthIsWidened)
{
    const std::vector<uint8_t> frame = ffmpeg_frame(k1080i60, "mandelbrot", true);
    for (uint32_t threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        auto d = decoder_for(info_of(frame), threads);
        const std::vector<uint8_t> native = native_rows(*d, frame);

        Picture uyvy(QV_FORMAT_UYVY, 1280, 1080, 2);
        ASSERT_EQ(decode(*d, uyvy.sample, frame), QV_STATUS_OK);
        // The destination has the coded size and needs no field change, so the macroblocks are
        // written straight into it.
        EXPECT_FALSE(d->UsesInternalPicture());
        // The bytes can be compared whole because both sides are packed at 2560 bytes per row.
        EXPECT_EQ(uyvy.bytes, native);

        // Besides checking the straight path for a second format, this picture is the source for
        // the expected widened one below.
        Picture yuy2(QV_FORMAT_YUY2, 1280, 1080, 2);
        ASSERT_EQ(decode(*d, yuy2.sample, frame), QV_STATUS_OK);
        EXPECT_FALSE(d->UsesInternalPicture());

        Picture wide(QV_FORMAT_YUY2, 1920, 1080, 2);
        ASSERT_EQ(decode(*d, wide.sample, frame), QV_STATUS_OK);
        EXPECT_TRUE(d->UsesInternalPicture());
        EXPECT_EQ(wide.sample.GetPictureStructure(), QV_PIC_INTERLACED_TFF);
        // Each field of the coded picture widened on its own.
        Picture expected(QV_FORMAT_YUY2, 1920, 1080, 2);
        // from and to describe the lines of one field inside the existing buffers, so resizing
        // into to fills every other row of expected. After both passes the picture is complete.
        for (eFieldPosition field : {QV_TOP_FIELD, QV_BOTTOM_FIELD}) {
            IMAGE from{}, to{};
            ASSERT_EQ(qvGetImageField(&from, &yuy2.sample.GetImage(), field), QV_STATUS_OK);
            ASSERT_EQ(qvGetImageField(&to, &expected.sample.GetImage(), field), QV_STATUS_OK);
            ASSERT_EQ(qvResizeImageWidth(&to, &from), QV_STATUS_OK);
        }
        EXPECT_EQ(wide.bytes, expected.bytes);
    }
}

TEST(Dv100Decoder, A720LineFrameIntoFullWidthBgraGoesThroughTheConverter)
{
    const std::vector<uint8_t> frame = ffmpeg_frame(k720p60, "mandelbrot");
    auto d = decoder_for(info_of(frame), 2);
    const std::vector<uint8_t> native = native_rows(*d, frame);
    Picture bgra(QV_FORMAT_BGRA, 1280, 720, 4);
    ASSERT_EQ(decode(*d, bgra.sample, frame), QV_STATUS_OK);
    EXPECT_TRUE(d->UsesInternalPicture());
    EXPECT_EQ(bgra.sample.GetPictureStructure(), QV_PIC_PROGRESSIVE);

    auto converter = QueryInterface<IImageConverter>(TakeOwnership(qvCreateImageConverter()));
    ASSERT_TRUE(converter);
    // The converter is given the UYVY conversion as its row work and does the widening from 960 to
    // 1280 itself, since from and to differ in width.
    ASSERT_EQ(converter->Initialize(qvConvertUYVYImage), QV_STATUS_OK);
    IMAGE picture{};
    picture.format.colorFormat = QV_FORMAT_UYVY;
    picture.format.dimension = {960, 720};
    // A writable copy for the descriptor to point at. picture refers to it until the end of the
    // test, so it has to stay alive and unchanged.
    std::vector<uint8_t> rows = native;
    // 1920 is the pitch in bytes, 960 pixels of two bytes, because native_rows has removed the
    // decoder's padding.
    ASSERT_EQ(qvSetUpImageByPitch(&picture, rows.data(), 1920), QV_STATUS_OK);
    Picture expected(QV_FORMAT_BGRA, 1280, 720, 4);
    // The frame is progressive, yet the reference is built one field at a time, 360 lines each,
    // and the decoder's output has to match that byte for byte.
    for (eFieldPosition field : {QV_TOP_FIELD, QV_BOTTOM_FIELD}) {
        IMAGE from{}, to{};
        ASSERT_EQ(qvGetImageField(&from, &picture, field), QV_STATUS_OK);
        ASSERT_EQ(qvGetImageField(&to, &expected.sample.GetImage(), field), QV_STATUS_OK);
        ASSERT_EQ(converter->ConvertImage(to, from), QV_STATUS_OK);
    }
    EXPECT_EQ(bgra.bytes, expected.bytes);

    // At the coded width: the same picture converted in place of its size.
    Picture coded(QV_FORMAT_BGRA, 960, 720, 4);
    ASSERT_EQ(decode(*d, coded.sample, frame), QV_STATUS_OK);
    Picture whole(QV_FORMAT_BGRA, 960, 720, 4);
    // With equal widths nothing has to be widened, so one direct call over the whole picture gives
    // the reference.
    ASSERT_EQ(qvConvertUYVYImage(&whole.sample.GetImage(), &picture), QV_STATUS_OK);
    EXPECT_EQ(coded.bytes, whole.bytes);
}

TEST(Dv100Decoder, ChangingTheFieldOrderMovesTheLines)
{
    // The destination's own format at the coded width: YUY2 and YVYU fields
    // are copied, UYVY converted; at the full width widened, or widened and
    // converted. The bottom field's last line wraps to the top line whatever
    // order the format stores its rows in.
    const std::vector<uint8_t> frame = ffmpeg_frame(k1080i60, "mandelbrot", true);
    const struct {
        eColorFormat format;
        uint32_t width, bpp;
    } cases[] = {{QV_FORMAT_YUY2, 1280, 2},
                 {QV_FORMAT_YVYU, 1280, 2},
                 {QV_FORMAT_UYVY, 1280, 2},
                 {QV_FORMAT_YUY2, 1920, 2},
                 {QV_FORMAT_BGRA, 1280, 4},
                 {QV_FORMAT_BGRA, 1920, 4}};
    for (const auto& c : cases)
        for (uint32_t threads : {1u, 3u}) {
            SCOPED_TRACE(testing::Message() << c.format << " " << c.width << ", " << threads << " threads");
            // The two decoders differ only in the field-order flag, so any difference between a
            // and b comes from it.
            auto plain = decoder_for(info_of(frame), threads);
            auto swapped = decoder_for(info_of(frame), threads, QV_VIDEO_DECODE_CHANGE_FIELDS_ORDER);
            Picture a(c.format, c.width, 1080, c.bpp), b(c.format, c.width, 1080, c.bpp);
            ASSERT_EQ(decode(*plain, a.sample, frame), QV_STATUS_OK);
            ASSERT_EQ(decode(*swapped, b.sample, frame), QV_STATUS_OK);
            // The flag forces the detour through the internal picture even at the coded size,
            // where UYVY and YUY2 are otherwise written straight.
            EXPECT_TRUE(swapped->UsesInternalPicture());
            const uint32_t h = 540, row = c.width * c.bpp;
            for (uint32_t y = 0; y < h; ++y) {
                ASSERT_EQ(std::memcmp(b.line(2 * y + 1), a.line(2 * y), row), 0) << "top line " << y;
                ASSERT_EQ(std::memcmp(b.line(2 * ((y + 1) % h)), a.line(2 * y + 1), row), 0) << "bottom line " << y;
            }
        }
}

// A guarded UYVY destination: canaries around its rows, its last row right
// before an inaccessible page.
struct GuardedDestination {
    // The decoder gets only image. reference has the same geometry and fill and is never written
    // after construction, so it shows what an untouched destination looks like.
    qvts::GuardedImage image, reference;
    CVideoSample sample;
    static IMAGE_FORMAT format_of(qvSize size)
    {
        IMAGE_FORMAT f{};
        f.colorFormat = QV_FORMAT_UYVY;
        f.dimension = size;
        return f;
    }
    explicit GuardedDestination(qvSize size)
        : image(format_of(size), qvts::PlaneLayout{0, false, qvts::kEndAtGuard}),
          reference(format_of(size), qvts::PlaneLayout{0, false, qvts::kEndAtGuard})
    {
        image.fill(0x3C);
        reference.fill(0x3C);
        // The sample receives the descriptor of the guarded memory, so what Decode writes lands
        // there; the guarded image remains the owner.
        sample.GetImage() = *image.image();
    }
    // Both parts are needed: damage() finds writes outside the rows, and the comparison finds
    // writes inside them.
    bool untouched() const { return image.damage().empty() && image.same_pixels(reference); }
};

TEST(Dv100Decoder, DestinationsThatDoNotFitTheFramesLayoutAreRefused)
{
    const std::vector<uint8_t> f1080i60 = ffmpeg_frame(k1080i60);
    const std::vector<uint8_t> f1080i50 = ffmpeg_frame(k1080i50);
    const std::vector<uint8_t> f720p60 = ffmpeg_frame(k720p60);
    // In each case the stream description admits the destination and only the frame's own layout
    // rules it out, so a check at Initialize is not enough. In the first, a 1080/50 row of 1440
    // pixels takes 2880 bytes where the destination has 2560. The last two are refused although
    // the frame is smaller than the destination.
    const struct {
        const char* what;
        QV_VIDEO_STREAM_INFO stream;
        const std::vector<uint8_t>* frame;
        qvSize destination;
    } cases[] = {
        {"1080/50 frame into 1280 x 1080", info_of(f1080i60), &f1080i50, {1280, 1080}},
        {"1080/60 frame into 1440 x 1080", info_of_size(1920, 1080), &f1080i60, {1440, 1080}},
        {"1080/60 frame into 960 x 720", info_of(f720p60), &f1080i60, {960, 720}},
        {"1080/50 frame into 1280 x 720", info_of(f720p60), &f1080i50, {1280, 720}},
        {"720/60 frame into 1280 x 1080", info_of(f1080i60), &f720p60, {1280, 1080}},
        {"720/60 frame into 1920 x 1080", info_of(f1080i60), &f720p60, {1920, 1080}},
    };
    // One thread and many, because the refusal has to come before any worker writes its first
    // macroblock.
    for (const auto& c : cases)
        for (uint32_t threads : {1u, 16u}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << threads << " threads");
            auto d = decoder_for(c.stream, threads);
            GuardedDestination dst(c.destination);
            Source src(*c.frame);
            EXPECT_EQ(d->Decode(&dst.sample, &src.sample), QV_ERROR_BAD_SIZE);
            // A refused frame stays in the sample, so the caller can offer it again with a fitting
            // destination.
            EXPECT_EQ(src.sample.GetDataSize(), c.frame->size());
            EXPECT_TRUE(dst.untouched()) << dst.image.damage();
        }

    // A stream whose STYPE changes: its frames decode while they fit, the
    // crafted one is refused, and the next good one decodes again.
    auto d = decoder_for(info_of(f1080i60), 4);
    {
        GuardedDestination dst({1280, 1080});
        Source src(f1080i60);
        ASSERT_EQ(d->Decode(&dst.sample, &src.sample), QV_STATUS_OK);
        EXPECT_TRUE(dst.image.damage().empty()) << dst.image.damage();
    }
    // Only the STYPE byte changes; the data stays 480000 bytes long. 0xF4 announces a frame of
    // 576000 bytes, more than there is, and the status is still BAD_SIZE rather than
    // DATA_ISNT_ENOUGH, so the destination is checked before the length. The other two announce
    // 240000 and 288000 bytes, which are present.
    for (uint8_t stype : {0xF4, 0xD8, 0xF8}) {
        std::vector<uint8_t> crafted = f1080i60;
        crafted[451] = stype;
        GuardedDestination dst({1280, 1080});
        Source src(crafted);
        EXPECT_EQ(d->Decode(&dst.sample, &src.sample), QV_ERROR_BAD_SIZE) << int(stype);
        EXPECT_TRUE(dst.untouched()) << int(stype) << " " << dst.image.damage();
    }
    {
        // The same decoder again, to show that the three refusals left no layout behind that would
        // spoil the next good frame.
        GuardedDestination dst({1280, 1080});
        Source src(f1080i60);
        EXPECT_EQ(d->Decode(&dst.sample, &src.sample), QV_STATUS_OK);
        EXPECT_EQ(d->StreamType(), DV100_1080i60);
    }

    // Every legal pairing writes inside its destination.
    const struct {
        const std::vector<uint8_t>* frame;
        qvSize destination;
    } fits[] = {{&f1080i50, {1440, 1080}}, {&f1080i50, {1920, 1080}}, {&f1080i60, {1920, 1080}},
                {&f720p60, {960, 720}},    {&f720p60, {1280, 720}}};
    // These destinations cover the straight path at the coded width and the widening path at the
    // full width. For both, the last row ends at the inaccessible page, so a write or read past it
    // would stop the test at once.
    for (const auto& c : fits) {
        SCOPED_TRACE(testing::Message() << c.destination.width << " x " << c.destination.height);
        auto e = decoder_for(info_of(*c.frame), 2);
        GuardedDestination dst(c.destination);
        Source src(*c.frame);
        EXPECT_EQ(e->Decode(&dst.sample, &src.sample), QV_STATUS_OK);
        EXPECT_TRUE(dst.image.damage().empty()) << dst.image.damage();
    }
}

} // namespace
