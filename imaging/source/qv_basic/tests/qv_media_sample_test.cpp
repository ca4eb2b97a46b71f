// Media and video samples: the data range never leaves the buffer.
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_basic/IVideoDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

using namespace QuovantSoftware;

// Exercises the samples that carry a media buffer and its description. A sample keeps a buffer, a
// data range inside it and a time; IncreaseDataSize extends the range's end, MoveDataPointer
// advances its start, and the remaining size is what lies between that end and the buffer's. A
// video sample adds an image whose planes SetBufferPointer lays out from the format already set,
// so the format has to come first. SaveFormat and LoadFormat carry the description between samples
// in a record that states its own size.
TEST(MediaSample, StartsEmpty)
{
    CMediaSample sample;
    EXPECT_EQ(sample.GetBufferPointer(), nullptr);
    EXPECT_EQ(sample.GetBufferSize(), 0u);
    EXPECT_EQ(sample.GetDataPointer(), nullptr);
    EXPECT_EQ(sample.GetDataSize(), 0u);
    EXPECT_EQ(sample.GetRemainBufferSize(), 0u);
    // Without a buffer the two calls fail with different codes: moving reports the null pointer,
    // growing gives the same code as a full buffer does.
    EXPECT_EQ(sample.MoveDataPointer(1), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(sample.IncreaseDataSize(1), QV_ERROR_FAILED);
    EXPECT_EQ(sample.GetTime().beginning, 0.0);
    CVideoSample video;
    EXPECT_EQ(video.GetImage().format.colorFormat, QV_FORMAT_NONE);
    EXPECT_EQ(video.GetImage().pvPlane[0], nullptr);
    EXPECT_EQ(video.GetPictureStructure(), QV_PIC_PROGRESSIVE);
}

TEST(MediaSample, GrowthStopsAtTheBufferEnd)
{
    std::vector<uint8_t> buffer(100);
    CMediaSample sample;
    ASSERT_EQ(sample.SetBufferPointer(buffer.data(), buffer.size()), QV_STATUS_OK);
    EXPECT_EQ(sample.GetDataPointer(), buffer.data());
    EXPECT_EQ(sample.GetRemainBufferSize(), 100u);

    // The data first covers bytes 0 to 29; consuming 10 leaves bytes 10 to 29, so 20 bytes. The
    // free space is 100 - 30 = 70, because consumed bytes in front are not given back.
    ASSERT_EQ(sample.IncreaseDataSize(30), QV_STATUS_OK);
    ASSERT_EQ(sample.MoveDataPointer(10), QV_STATUS_OK);
    EXPECT_EQ(sample.GetDataPointer(), buffer.data() + 10);
    EXPECT_EQ(sample.GetDataSize(), 20u);
    EXPECT_EQ(sample.GetRemainBufferSize(), 70u);

    // Sizes that would wrap a pointer sum round to "inside" are refused too.
    for (size_t n : {size_t{71}, std::numeric_limits<size_t>::max(), std::numeric_limits<size_t>::max() - 20}) {
        // 71 is one more than the 70 bytes free. Added to the data's end at 30, the other two wrap
        // to 29 and 9 in size_t, which a plain comparison with 100 would accept.
        EXPECT_EQ(sample.IncreaseDataSize(n), QV_ERROR_FAILED) << n;
        EXPECT_EQ(sample.GetDataSize(), 20u);
    }
    ASSERT_EQ(sample.IncreaseDataSize(70), QV_STATUS_OK);
    EXPECT_EQ(sample.GetRemainBufferSize(), 0u);
    EXPECT_EQ(sample.GetDataSize(), 90u);
    EXPECT_EQ(sample.IncreaseDataSize(1), QV_ERROR_FAILED);
    EXPECT_EQ(sample.IncreaseDataSize(0), QV_STATUS_OK);

    // Consuming more than there is stops at the data's end.
    ASSERT_EQ(sample.MoveDataPointer(1000), QV_STATUS_OK);
    EXPECT_EQ(sample.GetDataPointer(), buffer.data() + 100);
    EXPECT_EQ(sample.GetDataSize(), 0u);
    EXPECT_EQ(sample.GetRemainBufferSize(), 0u);

    ASSERT_EQ(sample.SetBufferPointer(buffer.data(), 50), QV_STATUS_OK);
    EXPECT_EQ(sample.GetDataSize(), 0u) << "a new buffer starts with no data";
    EXPECT_EQ(sample.GetRemainBufferSize(), 50u);
}

TEST(MediaSample, FormatRecords)
{
    CMediaSample media;
    CVideoSample video;
    // A null record asks for the size needed, so these results are byte counts and not status
    // codes.
    EXPECT_EQ(media.SaveFormat(nullptr), 24);
    EXPECT_EQ(video.SaveFormat(nullptr), 48);
    EXPECT_EQ(media.LoadFormat(nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(video.LoadFormat(nullptr), QV_ERROR_NULL_POINTER);

    video.SetTime({1.5, 2.5});
    IMAGE_FORMAT format{};
    format.colorFormat = QV_FORMAT_UYVY;
    format.dimension = {720, 576};
    format.colorSpace = ITUR_BT709_5;
    video.SetImageFormat(format);
    video.SetPictureStructure(QV_PIC_INTERLACED_TFF);
    video.SetAspectRatio({16, 9});
    VIDEO_SAMPLE_FORMAT_INFO saved;
    // The filler exposes a checked field that SaveFormat leaves out, and shows that the caller
    // need not set size beforehand.
    std::memset(&saved, 0xCD, sizeof saved);
    ASSERT_EQ(video.SaveFormat(&saved), QV_STATUS_OK);
    EXPECT_EQ(saved.size, 48u);
    EXPECT_EQ(saved.time.end, 2.5);
    EXPECT_EQ(saved.format.dimension.width, 720u);
    EXPECT_EQ(saved.picStructure, QV_PIC_INTERLACED_TFF);
    EXPECT_EQ(saved.aspectRatio.width, 16);

    CVideoSample copy;
    uint8_t pixels[16];
    copy.GetImage().pvPlane[0] = pixels;
    ASSERT_EQ(copy.LoadFormat(&saved), QV_STATUS_OK);
    EXPECT_EQ(copy.GetTime().beginning, 1.5);
    EXPECT_EQ(copy.GetImage().format.colorFormat, QV_FORMAT_UYVY);
    EXPECT_EQ(copy.GetImage().format.colorSpace, ITUR_BT709_5);
    EXPECT_EQ(copy.GetImage().pvPlane[0], pixels) << "planes are untouched";
    EXPECT_EQ(copy.GetPictureStructure(), QV_PIC_INTERLACED_TFF);
    EXPECT_EQ(copy.GetAspectRatio().height, 9);

    // A record one byte too short for a video sample changes nothing; it is
    // enough for a media sample.
    VIDEO_SAMPLE_FORMAT_INFO shorter = saved;
    shorter.size = 47;
    shorter.time = {7.0, 8.0};
    CVideoSample untouched;
    EXPECT_EQ(untouched.LoadFormat(&shorter), QV_ERROR_BAD_SIZE);
    // The size is checked before any of these fields is copied, so the record's time of 7.0 does
    // not get through either.
    EXPECT_EQ(untouched.GetTime().beginning, 0.0);
    EXPECT_EQ(untouched.GetImage().format.colorFormat, QV_FORMAT_NONE);
    // A media sample needs 24 bytes and accepts a larger record: 47 passes here, 23 fails below.
    EXPECT_EQ(media.LoadFormat(&shorter), QV_STATUS_OK);
    EXPECT_EQ(media.GetTime().beginning, 7.0);

    MEDIA_SAMPLE_FORMAT_INFO tooShort{23, {9.0, 9.0}};
    EXPECT_EQ(media.LoadFormat(&tooShort), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(media.GetTime().beginning, 7.0);
    MEDIA_SAMPLE_FORMAT_INFO mediaSaved{};
    ASSERT_EQ(media.SaveFormat(&mediaSaved), QV_STATUS_OK);
    EXPECT_EQ(mediaSaved.size, 24u);
    EXPECT_EQ(mediaSaved.time.end, 8.0);
}

TEST(VideoSample, SetBufferLaysThePictureOut)
{
    std::vector<uint8_t> buffer(720 * 576 * 3 / 2);
    CVideoSample video;
    IMAGE_FORMAT format{};
    format.colorFormat = QV_FORMAT_I420;
    format.dimension = {720, 576};
    video.SetImageFormat(format);
    ASSERT_EQ(video.SetBufferPointer(buffer.data(), buffer.size()), QV_STATUS_OK);
    EXPECT_EQ(video.GetImage().pvPlane[0], buffer.data());
    EXPECT_EQ(video.GetImage().planeStride[0], 720);
    // Plane 2 follows 720 * 576 = 414720 luma bytes and one chroma plane of 360 * 288 = 103680
    // bytes, which makes 518400.
    EXPECT_EQ(video.GetImage().pvPlane[2], buffer.data() + 518400);
    EXPECT_EQ(video.GetRemainBufferSize(), buffer.size());

    // Without a usable format the buffer is still taken.
    struct Case {
        eColorFormat format;
        uint32_t height;
        eQvStatus status;
    };
    // Both cases lack a format, yet height 0 gives the size error, so a bad size takes precedence
    // over a bad format.
    for (const Case& c : {Case{QV_FORMAT_NONE, 576, QV_ERROR_BAD_FORMAT}, Case{QV_FORMAT_NONE, 0, QV_ERROR_BAD_SIZE}}) {
        CVideoSample empty;
        IMAGE_FORMAT f{};
        f.colorFormat = c.format;
        f.dimension = {720, c.height};
        empty.SetImageFormat(f);
        EXPECT_EQ(empty.SetBufferPointer(buffer.data(), buffer.size()), c.status);
        EXPECT_EQ(empty.GetBufferPointer(), buffer.data());
        EXPECT_EQ(empty.GetBufferSize(), buffer.size());
        EXPECT_EQ(empty.GetDataPointer(), buffer.data());
    }
}

TEST(Samples, AnswerTheirOwnInterfacesOnly)
{
    CMediaSample* media = new CMediaSample;
    CVideoSample* video = new CVideoSample;
    // Holds its own address, which is not null, so a refused query that clears it can be told from
    // one that leaves it alone.
    void* out = &out;
    EXPECT_EQ(media->QueryInterface(IMediaSample_GUID, nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(media->QueryInterface(IVideoSample_GUID, &out), QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(media->QueryInterface(IMediaSample_GUID, &out), QV_STATUS_OK);
    EXPECT_EQ(out, static_cast<IMediaSample*>(media));

    out = &out;
    EXPECT_EQ(video->QueryInterface(IVideoDecoder_GUID, &out), QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(video->QueryInterface(IVideoSample_GUID, &out), QV_STATUS_OK);
    EXPECT_EQ(out, static_cast<IVideoSample*>(video));
    ASSERT_EQ(video->QueryInterface(IMediaSample_GUID, &out), QV_STATUS_OK);
    // A void pointer has to be cast back to the interface that was asked for, here IMediaSample; a
    // cast straight to another class of the object could give a wrong address.
    EXPECT_EQ(static_cast<IMediaSample*>(out)->GetBufferSize(), 0u);
    EXPECT_EQ(video->QueryInterface(IVideoSample_GUID, nullptr), QV_ERROR_NULL_POINTER);

    // Ends through any interface; ASan reports a leak or a double free otherwise.
    static_cast<IMediaSample*>(out)->Destroy();
    // One Destroy ends each object however many queries succeeded, so a query adds no reference
    // that has to be released.
    media->Destroy();
}

} // namespace
