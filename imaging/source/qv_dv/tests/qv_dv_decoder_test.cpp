// The DV decoder objects: their checks and statuses, short samples, where
// the macroblocks go (straight or through the internal picture), the
// field-order change and the failures of the field conversions.
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_dv/CDVDecoder.h"
#include "qv_dv/qv_dv_format.h"
#include "qv_dv/tests/dv_ffmpeg_frames.h"
#include "qv_test_system/affinity_scope.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/process_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace QuovantSoftware;

// The line count decides the frame rate: 480 lines go with 30000/1001, anything else with 25.
std::vector<uint8_t> ffmpeg_frame(int height, const char* pixfmt)
{
    const qvts::CodecFixture f =
        qv_dv_test::ffmpeg_dv_frame("testsrc2", 720, height, height == 480 ? "30000/1001" : "25", pixfmt);
    EXPECT_TRUE(f.ok()) << f.error;
    return f.stream;
}

// Parses the frame's headers into the stream description that decoder_for and Initialize work
// from. A parse failure is recorded, and the caller still gets the description.
QV_VIDEO_STREAM_INFO info_of(const std::vector<uint8_t>& frame)
{
    QV_VIDEO_STREAM_INFO info{};
    EXPECT_EQ(qvDVGetInternalVideoFormat(&info, reinterpret_cast<const DIF_SEQUENCE*>(frame.data()), frame.size()),
              QV_STATUS_OK);
    return info;
}

// Returns an initialised decoder of the class that fits the stream. With threads = 0 the decoder
// chooses the count itself.
std::unique_ptr<CDVDecoder> decoder_for(const QV_VIDEO_STREAM_INFO& info, uint32_t threads, uint32_t flags = 0)
{
    std::unique_ptr<CDVDecoder> d;
    if (info.compression == QV_VIDEO_DVCPRO50)
        d = std::make_unique<CDVCPRO50Decoder>();
    else
        d = std::make_unique<CDVDecoder>(info.compression);
    const VIDEO_DECODER_PARAMETERS p{threads, 0, static_cast<eVideoDecodingFlags>(flags)};
    EXPECT_EQ(d->Initialize(info, &p), QV_STATUS_OK);
    return d;
}

// A destination 720 pixels wide together with its memory. The sample points into bytes, so the
// buffer must not be resized and a copied Picture would still point at the original's memory. The
// 0xA5 fill lets tests recognise bytes that were not written.
struct Picture {
    std::vector<uint8_t> bytes;
    CVideoSample sample;
    Picture(eColorFormat f, uint32_t h, uint32_t bpp)
        : bytes(size_t{720} * h * bpp, 0xA5)
    {
        sample.GetImage().format.colorFormat = f;
        sample.GetImage().format.dimension = {720, h};
        sample.SetBufferPointer(bytes.data(), bytes.size());
    }
    const uint8_t* line(uint32_t y) const { return bytes.data() + size_t{y} * 720 * 2; }
};

// Decodes from a private copy, cut to size bytes if that is shorter than the frame. The default
// takes the whole frame. The copy lives until Decode has returned, so the sample's pointer stays
// valid throughout the call.
eQvStatus decode(CDVDecoder& d, Picture& p, const std::vector<uint8_t>& frame, size_t size = SIZE_MAX)
{
    std::vector<uint8_t> copy = frame;
    if (size < copy.size())
        copy.resize(size);
    CMediaSample src;
    src.SetBufferPointer(copy.data(), copy.size());
    src.IncreaseDataSize(copy.size());
    return d.Decode(&p.sample, &src);
}

TEST(DvDecoder, ChecksOfTheStreamAndTheDestination)
{
    // Deliberately not initialised: the questions about formats below must be answered without
    // Initialize.
    CDVDecoder d(QV_VIDEO_DV);
    QV_VIDEO_STREAM_INFO info{};
    EXPECT_EQ(d.GetInfo(info), QV_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(d.Reset(false), QV_ERROR_NOT_INITIALIZED);
    {
        CVideoSample dst;
        CMediaSample src;
        // Even before initialisation, two empty samples are refused for their size.
        EXPECT_EQ(d.Decode(&dst, &src), QV_ERROR_BAD_SIZE);
    }
    info.nativeFormat.dimension = {720, 480};
    info.compression = QV_VIDEO_DV;
    EXPECT_EQ(d.IsDecodingPossible(info, nullptr), QV_STATUS_OK);
    info.compression = QV_VIDEO_DVCPRO;
    // A decoder made for DV refuses DVCPRO, although both go through the same class.
    EXPECT_EQ(d.IsDecodingPossible(info, nullptr), QV_ERROR_BAD_FORMAT);
    info.compression = QV_VIDEO_DV;
    info.nativeFormat.dimension = {720, 486};
    // Of the line counts tried here, 480 and 576 are accepted and 486 is not.
    EXPECT_EQ(d.IsDecodingPossible(info, nullptr), QV_ERROR_BAD_SIZE);
    info.nativeFormat.dimension = {720, 576};
    IMAGE_FORMAT f{};
    f.colorFormat = QV_FORMAT_NONE;
    // The destination's dimension is still zero here. Without a colour format it is not held
    // against the stream's size, whereas UYVY below must match it.
    EXPECT_EQ(d.IsDecodingPossible(info, &f), QV_STATUS_OK);
    f.colorFormat = QV_FORMAT_UYVY;
    f.dimension = {720, 480};
    EXPECT_EQ(d.IsDecodingPossible(info, &f), QV_ERROR_BAD_SIZE);
    f.dimension = {720, 576};
    EXPECT_EQ(d.IsDecodingPossible(info, &f), QV_STATUS_OK);
    f.colorFormat = QV_FORMAT_Y41P;
    // Y41P is refused as a destination asked for by name, although it is the format of the
    // internal picture of 4:1:1 streams.
    EXPECT_EQ(d.IsDecodingPossible(info, &f), QV_ERROR_BAD_FORMAT);

    void* p = &d;
    EXPECT_EQ(d.QueryInterface(IVideoDecoder_GUID, nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(d.QueryInterface(IVideoDecoder_GUID, &p), QV_STATUS_OK);
    EXPECT_EQ(p, static_cast<IVideoDecoder*>(&d));
    // p still holds the interface from the successful query, so the null check that follows proves
    // that a failed query clears the pointer.
    EXPECT_EQ(d.QueryInterface(IImageConverter_GUID, &p), QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(p, nullptr);
}

TEST(DvDecoder, AShortSampleIsConsumedAndNothingWritten)
{
    const std::vector<uint8_t> frame = ffmpeg_frame(480, "yuv411p");
    auto d = decoder_for(info_of(frame), 2);
    Picture p(QV_FORMAT_UYVY, 480, 2);
    // A 525-line DV25 frame takes 120000 bytes, so this one ends in the middle of its picture
    // data.
    std::vector<uint8_t> copy(frame.begin(), frame.begin() + 100000);
    CMediaSample src;
    src.SetBufferPointer(copy.data(), copy.size());
    src.IncreaseDataSize(copy.size());
    EXPECT_EQ(d->Decode(&p.sample, &src), QV_STATUS_DATA_ISNT_ENOUGH);
    // The short data is dropped and not kept for a later call: the sample is empty afterwards,
    // while the destination still holds its fill.
    EXPECT_EQ(src.GetDataSize(), 0u);
    for (uint8_t b : p.bytes)
        ASSERT_EQ(b, 0xA5);
    EXPECT_EQ(d->Decode(nullptr, &src), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(d->Decode(&p.sample, nullptr), QV_ERROR_NULL_POINTER);
}

TEST(DvDecoder, AWholeFrameIsConsumedAndTheSampleFinished)
{
    std::vector<uint8_t> frame = ffmpeg_frame(576, "yuv420p");
    auto d = decoder_for(info_of(frame), 1);
    Picture p(QV_FORMAT_YUY2, 576, 2);
    frame.resize(frame.size() + 100, 0); // what follows the frame stays
    CMediaSample src;
    src.SetBufferPointer(frame.data(), frame.size());
    src.IncreaseDataSize(frame.size());
    ASSERT_EQ(d->Decode(&p.sample, &src), QV_STATUS_OK);
    // Only the frame's own bytes are consumed, so the 100 added behind it are left for the next
    // call.
    EXPECT_EQ(src.GetDataSize(), 100u);
    EXPECT_EQ(p.sample.GetPictureStructure(), QV_PIC_INTERLACED_BFF);
    // The sample is marked as full: 720 * 576 * 2 = 829440 bytes.
    EXPECT_EQ(p.sample.GetDataSize(), p.bytes.size());
}

TEST(DvDecoder, NoColourFormatGivesTheInternalPicture)
{
    // The expected internal format and row pitch for each kind of stream. The pitch exceeds the
    // visible row: a UYVY row of 1440 bytes has 1472, and a Y41P row of 1080 bytes has 1088. Code
    // that reads this picture must step by the stride and not by the width.
    const struct {
        int height;
        const char* pixfmt;
        eColorFormat format;
        ptrdiff_t pitch;
    } cases[] = {
        {480, "yuv411p", QV_FORMAT_Y41P, 1088},
        {576, "yuv420p", QV_FORMAT_DV12, 832},
        {576, "yuv411p", QV_FORMAT_Y41P, 1088},
        {576, "yuv422p", QV_FORMAT_UYVY, 1472},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> frame = ffmpeg_frame(c.height, c.pixfmt);
        auto d = decoder_for(info_of(frame), 1);
        CVideoSample dst;
        dst.GetImage().format.colorFormat = QV_FORMAT_NONE;
        dst.GetImage().format.dimension = {720, static_cast<uint32_t>(c.height)};
        CMediaSample src;
        std::vector<uint8_t> copy = frame;
        src.SetBufferPointer(copy.data(), copy.size());
        src.IncreaseDataSize(copy.size());
        ASSERT_EQ(d->Decode(&dst, &src), QV_STATUS_OK) << c.pixfmt;
        EXPECT_EQ(dst.GetImage().format.colorFormat, c.format) << c.pixfmt;
        EXPECT_EQ(dst.GetImage().planeStride[0], c.pitch) << c.pixfmt;
        // The caller supplied no memory, so a plane pointer here can only have come from the
        // decoder.
        EXPECT_NE(dst.GetImage().pvPlane[0], nullptr);
    }
}

TEST(DvDecoder, Dvcpro50WritesUyvyStraightAndBgraThroughItsPicture)
{
    const std::vector<uint8_t> frame = ffmpeg_frame(576, "yuv422p");
    for (uint32_t threads : {1u, 4u}) {
        // One decoder serves both destinations, so the choice of path has to be made anew for each
        // Decode and not once at Initialize.
        auto d = decoder_for(info_of(frame), threads);
        Picture uyvy(QV_FORMAT_UYVY, 576, 2);
        ASSERT_EQ(decode(*d, uyvy, frame), QV_STATUS_OK);
        EXPECT_FALSE(d->UsesInternalPicture());
        Picture bgra(QV_FORMAT_BGRA, 576, 4);
        ASSERT_EQ(decode(*d, bgra, frame), QV_STATUS_OK);
        EXPECT_TRUE(d->UsesInternalPicture());
        // The BGRA picture is the UYVY one converted.
        std::vector<uint8_t> expected(bgra.bytes.size());
        // Copying the image description also copies its pointers, so "to" still refers to
        // bgra.bytes. It is pointed at expected before converting; otherwise the conversion would
        // overwrite the very picture being tested.
        IMAGE from = uyvy.sample.GetImage(), to = bgra.sample.GetImage();
        to.pvPlane[0] = expected.data();
        // Sets up the planes for tightly packed rows of 2880 bytes, the same layout as in the
        // Picture buffer.
        ASSERT_EQ(qvSetUpImageByPitch(&to, expected.data(), 720 * 4), QV_STATUS_OK);
        ASSERT_EQ(qvConvertUYVYImage(&to, &from), QV_STATUS_OK);
        EXPECT_EQ(bgra.bytes, expected);
    }
}

TEST(DvDecoder, ChangingTheFieldOrderMovesTheLines)
{
    // DVCPRO50 in UYVY: the plain decode writes straight, the swapped one
    // through the internal picture and the conversion. BGRA stores its
    // bottom line first: the lines move the same way, inside the picture.
    const std::vector<uint8_t> frame = ffmpeg_frame(480, "yuv422p");
    for (const auto& [format, bpp] : {std::pair{QV_FORMAT_UYVY, 2u}, std::pair{QV_FORMAT_BGRA, 4u}})
        for (uint32_t threads : {1u, 3u}) {
            SCOPED_TRACE(testing::Message() << format << ", " << threads << " threads");
            // Two decoders that differ only in the flag, so any difference between their pictures
            // comes from the field change.
            auto plain = decoder_for(info_of(frame), threads);
            auto swapped = decoder_for(info_of(frame), threads, QV_VIDEO_DECODE_CHANGE_FIELDS_ORDER);
            Picture a(format, 480, bpp), b(format, 480, bpp);
            ASSERT_EQ(decode(*plain, a, frame), QV_STATUS_OK);
            ASSERT_EQ(decode(*swapped, b, frame), QV_STATUS_OK);
            const size_t row = size_t{720} * bpp;
            const auto line = [&](const Picture& p, uint32_t y) {
                return p.bytes.data() + (format == QV_FORMAT_BGRA ? 479 - y : y) * row;
            };
            // Lines in one field of the 480-line frame.
            const uint32_t h = 240;
            for (uint32_t y = 0; y < h; ++y) {
                // Top field unchanged into the bottom field.
                ASSERT_EQ(std::memcmp(line(b, 2 * y + 1), line(a, 2 * y), row), 0) << "top line " << y;
                // Bottom field line y into top field line (y + 1) mod h.
                ASSERT_EQ(std::memcmp(line(b, 2 * ((y + 1) % h)), line(a, 2 * y + 1), row), 0)
                    << "bottom line " << y;
            }
        }
}

TEST(DvDecoder, FieldOrderOfDv625)
{
    // DV12 fields cut at an odd line still convert.
    const std::vector<uint8_t> frame = ffmpeg_frame(576, "yuv420p");
    auto plain = decoder_for(info_of(frame), 1);
    Picture a(QV_FORMAT_UYVY, 576, 2);
    ASSERT_EQ(decode(*plain, a, frame), QV_STATUS_OK);
    for (uint32_t threads : {1u, 3u}) {
        auto swapped = decoder_for(info_of(frame), threads, QV_VIDEO_DECODE_CHANGE_FIELDS_ORDER);
        Picture b(QV_FORMAT_UYVY, 576, 2);
        ASSERT_EQ(decode(*swapped, b, frame), QV_STATUS_OK);
        // Only the 288 lines of the top field are compared, at 1440 bytes each; for the bottom
        // field the successful decode is the check.
        for (uint32_t y = 0; y < 288; ++y)
            ASSERT_EQ(std::memcmp(b.line(2 * y + 1), a.line(2 * y), 1440), 0) << "top line " << y;
    }
}

TEST(DvDecoder, AFailingFieldConversionIsReported)
{
    // A line step whose field step does not fit an address offset: taking
    // the destination's fields fails, on the calling thread for the top
    // field and, with two threads, on the colour worker for the bottom.
    const std::vector<uint8_t> frame = ffmpeg_frame(480, "yuv411p");
    for (uint32_t threads : {1u, 2u}) {
        auto d = decoder_for(info_of(frame), threads);
        Picture p(QV_FORMAT_UYVY, 480, 2);
        // Doubling this stride to step over a field gives PTRDIFF_MAX + 1, one more than the type
        // can hold. It is set after the Picture is built, so that attaching the buffer does not
        // see it.
        p.sample.GetImage().planeStride[0] = PTRDIFF_MAX / 2 + 1;
        EXPECT_EQ(decode(*d, p, frame), QV_ERROR_BAD_SIZE) << threads << " threads";
        // The failure must be found before any line is written, so the buffer still holds its
        // fill.
        for (uint8_t b : p.bytes)
            ASSERT_EQ(b, 0xA5);
    }
}

// Left to choose, a decoder runs a thread per processor its caller's thread
// may use, within its cap, and not one per processor of the machine; a count
// asked for is held to the machine's processors only. Beside the caller's
// thread it starts the workers and, with more than one thread, the colour
// worker.
TEST(DvDecoder, ThreadsFollowTheProcessorsTheCallerMayUse)
{
    const std::vector<uint8_t> frame = ffmpeg_frame(576, "yuv420p");
    ASSERT_FALSE(frame.empty());
    const QV_VIDEO_STREAM_INFO info = info_of(frame);
    // The processors available to this thread are counted before any scope narrows them, as the
    // expected values below are derived from the full set.
    const size_t allowed = qvts::AffinityScope::Allowed();
    const uint32_t usable = qvGetNumberOfUsableProcessors();
    const uint32_t machine = qvGetNumberOfProcessors();
    const uint32_t cap = QV_DV_DECODER_MAX_THREADS;
    // mask is the number of processors the calling thread is confined to, asked is the count
    // passed to the decoder (0 leaves the choice to it), and threads is the count it should
    // report.
    struct Case {
        size_t mask;
        uint32_t asked, threads;
    };
    std::vector<Case> cases = {
        {1, 0, 1},
        {1, 3, std::min({3u, machine, cap})}, // beyond the mask
        {allowed, 0, std::min(usable, cap)},
    };
    // Confining to two processors is added only where at least three are allowed, so that it
    // differs from both the single-processor case and the full set.
    if (allowed >= 3)
        cases.push_back({2, 0, std::min(2u, usable)});
    for (const Case& c : cases) {
        SCOPED_TRACE("mask of " + std::to_string(c.mask) + ", asked " + std::to_string(c.asked));
        // Must be in force before the decoder is made, because the thread count is settled during
        // Initialize.
        qvts::AffinityScope scope(c.mask);
        ASSERT_TRUE(scope.ok());
        const size_t before = qvts::ThreadsOfProcess();
        auto d = decoder_for(info, c.asked);
        EXPECT_EQ(d->Threads(), c.threads);
        // The caller's thread is one of those counted, so n threads mean n - 1 workers plus the
        // colour worker, n new ones in all. Three threads start 2 + 1 = 3, and one thread starts
        // none.
        EXPECT_EQ(qvts::ThreadsOfProcess() - before, c.threads > 1 ? c.threads : 0);
        Picture p(QV_FORMAT_UYVY, 576, 2);
        EXPECT_EQ(decode(*d, p, frame), QV_STATUS_OK);
        // Destroyed explicitly inside the loop so that the next line can check that its threads
        // have gone and the process is back at its earlier count.
        d.reset();
        EXPECT_EQ(qvts::ThreadsSettledAt(before), before);
    }
}

} // namespace
