// The recording fakes the component tests rely on: what they record, the
// statuses and actions they take, and the objects they make.
#include <gtest/gtest.h>

#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_basic/IVideoDecoder.h"
#include "qv_basic/IVideoEncoder.h"
#include "qv_service_fakes.h"
#include "qv_services/qv_color_conversion.h"
#include "qv_services/qv_intra_codecs.h"
#include "qv_services/qv_title_compositing.h"
#include "qv_services/qv_video_processing.h"

namespace {

using namespace QuovantSoftware;
using qvfakes::FakeServices;

// Calls the fake service entry points directly and checks what FakeServices keeps about each call
// and how a script changes the answer. The flow is the same throughout: a status or action is set
// under a service name, the service is called, and the record is read back through Calls, Last or
// Count. An object's methods are filed under its creator's name, a dot and the method name. The
// scripts and records sit behind FakeServices::Get() and are shared by the tests, so the fixture
// resets them on both sides of each one.
class QVServiceFakes : public ::testing::Test {
protected:
    void SetUp() override { FakeServices::Get().Reset(); }
    void TearDown() override
    {
        // The count must be read before Reset, so that an object left undestroyed is reported
        // against the test that made it.
        EXPECT_EQ(FakeServices::Get().LiveObjects(), 0);
        FakeServices::Get().Reset();
    }
};

TEST_F(QVServiceFakes, RecordCopiesOfTheirArgumentsAndAnswerTheScript)
{
    IMAGE destination = {};
    destination.format.colorFormat = QV_FORMAT_UYVY;
    IMAGE source = {};
    source.planeStride[0] = -64;
    EXPECT_EQ(qvMoveImageToXYZYBuffer(&destination, &source, 300), QV_STATUS_OK);
    // Until this line no status is scripted and the call answers QV_STATUS_OK; from here on the
    // same service gives the scripted error.
    FakeServices::Get().SetStatus("qvMoveImageToXYZYBuffer", QV_ERROR_BAD_SIZE);
    destination.format.colorFormat = QV_FORMAT_YUY2;
    EXPECT_EQ(qvMoveImageToXYZYBuffer(&destination, nullptr, 7), QV_ERROR_BAD_SIZE);

    // Both calls are kept in call order. Index 0 of images is the destination and index 1 the
    // source, while the plain number, 300 in the first call, goes into values.
    const auto calls = FakeServices::Get().Calls("qvMoveImageToXYZYBuffer");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].images[0].format.colorFormat, QV_FORMAT_UYVY) << "a copy taken at the call";
    EXPECT_EQ(calls[0].images[1].planeStride[0], -64);
    EXPECT_EQ(calls[0].values, std::vector<int64_t>{300});
    // A null argument is still recorded, as a null pointer, so a test can tell it from an empty
    // image.
    EXPECT_EQ(calls[1].imagePointers[1], nullptr);
    EXPECT_EQ(calls[1].images[0].format.colorFormat, QV_FORMAT_YUY2);

    // An action runs in place of the status and sees the live arguments.
    FakeServices::Get().SetAction("qvConvertImage", [](qvfakes::Call& call) {
        // liveImages points at the caller's own structure, so width 99 reaches destination, while
        // the recorded copy still shows 0 because it was taken before the action ran.
        call.liveImages[0]->format.dimension.width = 99;
        return QV_ERROR_BAD_FORMAT;
    });
    EXPECT_EQ(qvConvertImage(&destination, &source), QV_ERROR_BAD_FORMAT);
    EXPECT_EQ(destination.format.dimension.width, 99u);
    EXPECT_EQ(FakeServices::Get().Last("qvConvertImage").images[0].format.dimension.width, 0u);
    // Asking for the last call of a service that was not called gives a record with an empty
    // service name, not a failure.
    EXPECT_TRUE(FakeServices::Get().Last("qvResizeImage").service.empty());
}

TEST_F(QVServiceFakes, CodecsAnswerTheirKindRecordWhatTheyAreGivenAndEnd)
{
    IBasicInterface* encoder = qvCreateDVEncoder();
    ASSERT_NE(encoder, nullptr);
    void* view = nullptr;
    EXPECT_EQ(encoder->QueryInterface(IVideoDecoder_GUID, &view), QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(view, nullptr);
    ASSERT_EQ(encoder->QueryInterface(IVideoEncoder_GUID, &view), QV_STATUS_OK);
    auto* codec = static_cast<IVideoEncoder*>(view);

    QV_VIDEO_STREAM_INFO stream = {};
    stream.fourcc = 0x12345678;
    VIDEO_ENCODER_PARAMETERS parameters = {4, 0, QV_VIDEO_ENCODE_COMPATIBLE};
    FakeServices::Get().SetStatus("qvCreateDVEncoder.Initialize", QV_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(codec->Initialize(stream, &parameters), QV_ERROR_INVALID_PARAMETER);

    uint8_t bytes[64];
    CMediaSample destination;
    destination.SetBufferPointer(bytes, sizeof bytes);
    CVideoSample source;
    source.SetPictureStructure(QV_PIC_INTERLACED_TFF);
    // The action plays the codec's part: it marks 40 of the 64 bytes as filled, and the status of
    // IncreaseDataSize becomes the result of Encode.
    FakeServices::Get().SetAction("qvCreateDVEncoder.Encode", [](qvfakes::Call& call) {
        return call.liveDestination->IncreaseDataSize(40);
    });
    EXPECT_EQ(codec->Encode(&destination, &source), QV_STATUS_OK);
    EXPECT_EQ(destination.GetDataSize(), 40u);

    const auto init = FakeServices::Get().Last("qvCreateDVEncoder.Initialize");
    ASSERT_TRUE(init.stream.has_value());
    EXPECT_EQ(init.stream->fourcc, 0x12345678u);
    ASSERT_TRUE(init.encoderParameters.has_value());
    EXPECT_EQ(init.encoderParameters->numThreads, 4u);
    const auto encode = FakeServices::Get().Last("qvCreateDVEncoder.Encode");
    EXPECT_EQ(encode.destination.buffer, bytes);
    EXPECT_EQ(encode.destination.bufferSize, sizeof bytes);
    EXPECT_EQ(encode.destination.dataSize, 0u) << "recorded as the codec was given it";
    EXPECT_TRUE(encode.source.video);
    EXPECT_EQ(encode.source.picStructure, QV_PIC_INTERLACED_TFF);

    // QueryInterface handed out a view of the same object, so encoder and codec count as one and
    // only encoder is destroyed.
    EXPECT_EQ(FakeServices::Get().LiveObjects(), 1);
    IBasicInterface::Deleter(encoder);
    EXPECT_EQ(FakeServices::Get().Count("qvCreateDVEncoder.Destroy"), 1u);
}

TEST_F(QVServiceFakes, ScriptedCreatorsAndQueriesFail)
{
    // A creator returns a pointer and no status, so a scripted error shows as null; the call is
    // counted all the same.
    FakeServices::Get().SetStatus("qvCreateMMESDecoder", QV_ERROR_ALLOCATION);
    EXPECT_EQ(qvCreateMMESDecoder(), nullptr);
    EXPECT_EQ(FakeServices::Get().Count("qvCreateMMESDecoder"), 1u);

    FakeServices::Get().SetStatus("qvCreateVideoDeinterlacerYADIF.QueryInterface", QV_ERROR_NOT_IMPLEMENTED);
    IBasicInterface* filter = qvCreateVideoDeinterlacerYADIF();
    ASSERT_NE(filter, nullptr);
    // Starting from a non-null value, its own address, proves that the failed query clears the
    // pointer.
    void* view = &view;
    EXPECT_EQ(filter->QueryInterface(IVideoDeinterlacer_GUID, &view), QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(view, nullptr);
    // The refused query leaves the filter alive, so it still has to be destroyed or TearDown would
    // find a live object.
    filter->Destroy();

    IBasicInterface* converter = qvCreateImageConverter();
    ASSERT_NE(converter, nullptr);
    ASSERT_EQ(converter->QueryInterface(IImageConverter_GUID, &view), QV_STATUS_OK);
    EXPECT_EQ(static_cast<IImageConverter*>(view)->Initialize(&qvConvertImage), QV_STATUS_OK);
    EXPECT_EQ(FakeServices::Get().Last("qvCreateImageConverter.Initialize").values,
              std::vector<int64_t>{static_cast<int64_t>(reinterpret_cast<uintptr_t>(&qvConvertImage))});
    converter->Destroy();
}

}  // namespace
