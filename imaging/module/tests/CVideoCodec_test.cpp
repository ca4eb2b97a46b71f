// The video codec component over recording fakes of the codecs: the table,
// which creator each row reaches, the stream descriptions and samples the
// codecs are handed, and how their statuses reach the caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "CVideoCodec.h"
#include "QVConvertImageFactories.h"
#include "QVConvertImageTestSupport.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_service_fakes.h"

namespace {

using qvfakes::FakeServices;

// The four tables run in parallel: the position is the codec index passed to EncSetFormat and
// DecSetFormat, so a row added to one must be added to all at the same place. A nullptr marks a
// row that can be decoded but not encoded. Rows 7 and 8 share a creator and are told apart by
// their fourcc and encoder flags.
const char* const kEncoders[] = {
    "qvCreateDVEncoder",  "qvCreateDVCPROEncoder", "qvCreateDVCPRO50Encoder", "qvCreateDVCPRO100Encoder50Hz",
    "qvCreateDVCPRO100Encoder60Hz", "qvCreateKSXDEncoder", "qvCreateKSXTEncoder", "qvCreateMMESEncoder",
    "qvCreateMMESEncoder", "qvCreateMJPGEncoder", nullptr,
};
// Rows 3 and 4 share one decoder although their encoders differ, and rows 7 and 8 share another.
const char* const kDecoders[] = {
    "qvCreateDVDecoder",   "qvCreateDVCPRODecoder", "qvCreateDVCPRO50Decoder", "qvCreateDVCPRO100Decoder",
    "qvCreateDVCPRO100Decoder", "qvCreateKSXDDecoder", "qvCreateKSXTDecoder", "qvCreateMMESDecoder",
    "qvCreateMMESDecoder", "qvCreateMJPGDecoder", "qvCreateH264Decoder",
};
// A fourcc does not identify a row by itself, since rows 3 and 4 both carry QVH1.
const char* const kFourccs[] = {"QVDV", "QV25", "QV50", "QVH1", "QVH1", "KSXD", "KSXT", "QVIF", "QVES", "QVMJ", "AVC1"};
const eVideoFormat kCompressions[] = {QV_VIDEO_DV,    QV_VIDEO_DVCPRO, QV_VIDEO_DVCPRO50, QV_VIDEO_DVCPRO100,
                                      QV_VIDEO_DVCPRO100, QV_VIDEO_KSXD, QV_VIDEO_KSXT,   QV_VIDEO_MMES,
                                      QV_VIDEO_MMES,  QV_VIDEO_MJPEG,  QV_VIDEO_AVC};

// Packs the first character into the lowest byte, so "AVC1" becomes 0x31435641. The cast through
// uint8_t stops a char with its high bit set from being sign-extended over the bytes above it.
uint32_t Fourcc(const char* text)
{
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

// Holds three views of one component, for the table, the encoder and the decoder. The codecs
// behind it are fakes, counted as live objects and recorded in the shared FakeServices, which is
// what the tests read back.
class VideoCodec : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeServices::Get().Reset();
        qvcvitest::CreateInProcess<qvcvi::IVideoCodecEnum>(&qvcvi::CreateVideoCodecFactory, m_enum);
        ASSERT_TRUE(m_enum.get() != nullptr);
        Query(m_encoder);
        Query(m_decoder);
    }
    void TearDown() override
    {
        // All three views keep the component alive, so each must be let go before the live objects
        // are counted; otherwise the component would still rightly hold its codecs.
        m_encoder.Release();
        m_decoder.Release();
        m_enum.Release();
        EXPECT_EQ(FakeServices::Get().LiveObjects(), 0) << "a codec outlived its component";
        FakeServices::Get().Reset();
    }
    template <class I>
    void Query(qv::QVSmartPtr<I>& into)
    {
        I* view = nullptr;
        ASSERT_EQ(m_enum->QueryInterface(I::__uuid, reinterpret_cast<void**>(&view)), S_OK);
        // The reference that QueryInterface added is handed over to the smart pointer. One left
        // over here would keep the component and its codecs alive past TearDown.
        into.Attach(view);
    }

    qv::QVSmartPtr<qvcvi::IVideoCodecEnum> m_enum;
    qv::QVSmartPtr<qvcvi::IVideoEncoder> m_encoder;
    qv::QVSmartPtr<qvcvi::IVideoDecoder> m_decoder;
};

TEST_F(VideoCodec, TheTable)
{
    int count = 0;
    ASSERT_EQ(m_enum->Count(&count), S_OK);
    EXPECT_EQ(count, 11);
    EXPECT_EQ(m_enum->Count(nullptr), E_INVALIDARG);

    const char* const names[] = {"Quovant DV", "Quovant DVCPRO", "Quovant DVCPRO50", "Quovant DVCPRO100 (50Hz)",
                                 "Quovant DVCPRO100 (60Hz)", "Quovant Kestrix JPEG", "Quovant Kestrix JPEG + Alpha",
                                 "Quovant elementary I-frames", "Quovant advanced I-frames", "Quovant Motion-JPEG",
                                 "Quovant AVC"};
    for (int index = 0; index < 11; ++index) {
        uint32_t fourcc = 0;
        qv::QVBSTR name = nullptr;
        ASSERT_EQ(m_enum->Info(&fourcc, &name, index), S_OK) << index;
        EXPECT_EQ(fourcc, Fourcc(kFourccs[index])) << index;
        // The length comes from the string's own record and not from a terminator, so a name with
        // extra bytes at its end would fail the comparison.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(name), qv::qvbstrdet::GetQVBSTRLength(name)),
                  names[index]);
        // Info gives the name to the caller, who has to free it.
        qv::QVSysFreeString(name);
    }
    // Recognisable values that the refused calls below must leave alone, both for an index just
    // outside 0 to 10 and for a missing output pointer.
    uint32_t fourcc = 5;
    qv::QVBSTR name = nullptr;
    for (int index : {-1, 11})
        EXPECT_EQ(m_enum->Info(&fourcc, &name, index), E_INVALIDARG) << index;
    EXPECT_EQ(m_enum->Info(nullptr, &name, 0), E_INVALIDARG);
    EXPECT_EQ(m_enum->Info(&fourcc, nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(fourcc, 5u);
    EXPECT_EQ(name, nullptr);

    // Letter case is ignored, so codes written in either case select the same codec.
    EXPECT_EQ(m_enum->IsEqual(Fourcc("qvdv"), Fourcc("QVDV")), S_OK);
    EXPECT_EQ(m_enum->IsEqual(Fourcc("QVDV"), Fourcc("QV25")), E_FAIL);
    // Bytes outside ASCII letters are compared as they are.
    EXPECT_EQ(m_enum->IsEqual(0xE9u, 0xC9u), E_FAIL);
}

// Selects all rows in turn on the same component, so besides the descriptions it also checks that
// a new selection replaces the previous codec.
TEST_F(VideoCodec, EachRowMakesItsCodecsAndDescribesItsStream)
{
    for (int index = 0; index < 11; ++index) {
        // Without this, rows 4 and 8 would find their decoder's creator counted twice, as the rows
        // before them use the same one.
        FakeServices::Get().Reset();
        SCOPED_TRACE(index);
        ASSERT_EQ(m_decoder->DecSetFormat(index, 720, 576), S_OK);
        EXPECT_EQ(FakeServices::Get().Count(kDecoders[index]), 1u);
        // Calls on a codec object are recorded under the name of its creator followed by the
        // method, so the entry also tells which codec was initialised.
        const qvfakes::Call decoding = FakeServices::Get().Last(std::string(kDecoders[index]) + ".Initialize");
        ASSERT_TRUE(decoding.stream.has_value());
        EXPECT_EQ(decoding.stream->nativeFormat.dimension.width, 720u);
        EXPECT_EQ(decoding.stream->nativeFormat.dimension.height, 576u);
        // The size is known at selection but the picture format is not: it comes with each Encode
        // or Decode call, so it is left open here.
        EXPECT_EQ(decoding.stream->nativeFormat.colorFormat, QV_FORMAT_NONE);
        EXPECT_EQ(decoding.stream->compression, kCompressions[index]);
        EXPECT_EQ(decoding.stream->fourcc, Fourcc(kFourccs[index]));
        EXPECT_FALSE(decoding.decoderParameters.has_value()) << "the decoder keeps its own defaults";

        if (!kEncoders[index]) {
            // A row without an encoder gives the same answer as a codec that could not be created.
            EXPECT_EQ(m_encoder->EncSetFormat(index, 720, 576), E_OUTOFMEMORY);
            continue;
        }
        ASSERT_EQ(m_encoder->EncSetFormat(index, 720, 576), S_OK);
        const qvfakes::Call encoding = FakeServices::Get().Last(std::string(kEncoders[index]) + ".Initialize");
        ASSERT_TRUE(encoding.stream.has_value());
        ASSERT_TRUE(encoding.encoderParameters.has_value());
        EXPECT_EQ(encoding.stream->compression, kCompressions[index]);
        EXPECT_EQ(encoding.stream->fourcc, Fourcc(kFourccs[index]));
        // The short EncSetFormat has no arguments for structure and chroma, so both must be left
        // at their defaults.
        EXPECT_EQ(encoding.stream->streamStructure, QV_STRUCTURE_DEFAULT);
        EXPECT_EQ(encoding.stream->chromaFormat, QV_CHROMA_FORMAT_DEFAULT);
        // Row 7 alone asks for the compatible stream, which is what sets it apart from row 8 with
        // the same creator.
        EXPECT_EQ(encoding.encoderParameters->flags,
                  index == 7 ? QuovantSoftware::QV_VIDEO_ENCODE_COMPATIBLE : QuovantSoftware::QV_VIDEO_ENCODE_NO_FLAGS);
        // One encoder and one decoder remain after each pass, so those of the row before have been
        // released.
        EXPECT_EQ(FakeServices::Get().LiveObjects(), 2) << "one codec per direction";
    }
    // The AVC row leaves no encoder.
    uint8_t dst[16];
    uint8_t* planes[4] = {dst};
    const int pitches[4] = {32};
    int outSize = -1;
    // The arguments are complete, so the refusal is about the selection: row 9 had left an encoder
    // in place, and the failed selection of row 10 dropped it.
    EXPECT_EQ(m_encoder->Encode(dst, 16, &outSize, planes, pitches, 0), E_NOT_VALID_STATE);
    EXPECT_EQ(m_encoder->EncSetQuality(50), E_NOT_VALID_STATE);
    EXPECT_EQ(outSize, -1);
}

// Follows the optional settings into the description given to the encoder's Initialize: -1 leaves
// the default, and other values choose a structure or a chroma format.
TEST_F(VideoCodec, StructureChromaAndThreads)
{
    struct Case {
        int interlaced, chroma;
        eStreamStructure structure;
        eChromaFormat format;
    };
    // The thread count reaches the codec as a parameter of Initialize, so it is set before the
    // format. Set once, it must hold for all three selections below.
    ASSERT_EQ(m_encoder->EncSetNumThreads(4), S_OK);
    for (const Case& c : {Case{-1, -1, QV_STRUCTURE_DEFAULT, QV_CHROMA_FORMAT_DEFAULT},
                          Case{0, 1, QV_PROGRESSIVE, QV_CHROMA_FORMAT_420},
                          Case{7, 2, QV_INTERLACED, QV_CHROMA_FORMAT_422}}) {
        ASSERT_EQ(m_encoder->EncSetFormat2(8, 1920, 1080, c.interlaced, c.chroma), S_OK);
        const qvfakes::Call call = FakeServices::Get().Last("qvCreateMMESEncoder.Initialize");
        EXPECT_EQ(call.stream->streamStructure, c.structure) << c.interlaced;
        EXPECT_EQ(call.stream->chromaFormat, c.format) << c.chroma;
        EXPECT_EQ(call.encoderParameters->numThreads, 4u);
        EXPECT_EQ(call.encoderParameters->threadAffinityMask, 0u);
    }
    // A negative count must become 0 before it is stored as unsigned, where -1 would otherwise
    // turn into over four billion threads.
    for (int threads : {0, -1, -1000}) {
        ASSERT_EQ(m_encoder->EncSetNumThreads(threads), S_OK);
        // The format is selected again after each change, because the new count is read from the
        // next Initialize.
        ASSERT_EQ(m_encoder->EncSetFormat(0, 720, 576), S_OK);
        EXPECT_EQ(FakeServices::Get().Last("qvCreateDVEncoder.Initialize").encoderParameters->numThreads, 0u)
            << threads << " means the codec's default";
    }
}

// Three kinds of failure with different results: bad arguments reach no codec, a codec that cannot
// be obtained leaves the direction empty, and one that fails Initialize remains selected.
TEST_F(VideoCodec, SelectionFailures)
{
    // Covers an index on either side of the table, a zero width and a negative height, for both
    // directions.
    for (auto [index, width, height] : {std::tuple{-1, 720, 576}, std::tuple{11, 720, 576},
                                        std::tuple{0, 0, 576}, std::tuple{0, 720, -1}}) {
        EXPECT_EQ(m_encoder->EncSetFormat2(index, width, height, 0, 1), E_INVALIDARG);
        EXPECT_EQ(m_decoder->DecSetFormat(index, width, height), E_INVALIDARG);
    }
    // The arguments are checked before any creator is called.
    EXPECT_TRUE(FakeServices::Get().Calls().empty());

    // A codec that cannot be made or does not answer leaves nothing selected.
    ASSERT_EQ(m_decoder->DecSetFormat(0, 720, 576), S_OK);
    // The creator itself succeeds here and the new object then refuses the interface, so the
    // component has a second object to release besides the previous decoder.
    FakeServices::Get().SetStatus("qvCreateDVCPRODecoder.QueryInterface", -13);
    EXPECT_EQ(m_decoder->DecSetFormat(1, 720, 576), E_OUTOFMEMORY);
    EXPECT_EQ(FakeServices::Get().LiveObjects(), 0) << "the previous decoder and the refusing one are released";
    const uint8_t data[4] = {};
    uint8_t picture[32];
    uint8_t* planes[4] = {picture};
    const int pitches[4] = {32};
    // A good picture, format and sample are passed so that the missing decoder is the one reason
    // left for refusing.
    EXPECT_EQ(m_decoder->Decode(planes, pitches, qvFourcc("UYVY"), data, 4), E_NOT_VALID_STATE);

    // A codec that refuses its set-up stays selected.
    FakeServices::Get().SetStatus("qvCreateDVEncoder.Initialize", -9);
    EXPECT_EQ(m_encoder->EncSetFormat(0, 720, 576), E_INVALIDARG);
    // Seeing this call recorded at all proves that the encoder is still selected after its failed
    // Initialize.
    FakeServices::Get().SetStatus("qvCreateDVEncoder.SetQuality", -9);
    EXPECT_EQ(m_encoder->EncSetQuality(-1), E_INVALIDARG);
    // Quality is passed on without a range check, as an unsigned 32-bit number: -1 arrives as
    // 0xFFFFFFFF and the codec decides.
    EXPECT_EQ(FakeServices::Get().Last("qvCreateDVEncoder.SetQuality").values, std::vector<int64_t>{0xFFFFFFFF});
}

TEST_F(VideoCodec, EncodeDescribesThePictureAndReportsTheBytesWritten)
{
    ASSERT_EQ(m_encoder->EncSetFormat(0, 16, 4), S_OK);
    // The fake writes no data but grows the live destination sample by 100 bytes. The 100 reported
    // to the caller can then come only from the sample, not from the 200-byte buffer size.
    FakeServices::Get().SetAction("qvCreateDVEncoder.Encode", [](qvfakes::Call& call) {
        return call.liveDestination->IncreaseDataSize(100) == QV_STATUS_OK ? 0 : -4;
    });
    // Room for a 16 x 4 picture in 4:2:0: 64 bytes of luma and two chroma planes of 16 bytes, 96
    // in all.
    std::vector<uint8_t> dst(200), picture(16 * 4 * 3 / 2);
    // Only plane 0 is given, which asks the component to work out the remaining planes from one
    // contiguous picture.
    uint8_t* planes[4] = {picture.data()};
    const int pitches[4] = {16};
    int outSize = -1;
    ASSERT_EQ(m_encoder->Encode(dst.data(), 200, &outSize, planes, pitches, qvFourcc("iyuv")), S_OK);
    EXPECT_EQ(outSize, 100);
    qvfakes::Call call = FakeServices::Get().Last("qvCreateDVEncoder.Encode");
    EXPECT_EQ(call.destination.buffer, dst.data());
    EXPECT_EQ(call.destination.data, dst.data());
    EXPECT_EQ(call.destination.bufferSize, 200u);
    // The sample starts out empty over the whole buffer, so the encoder sees 200 bytes of space
    // and its output begins at the caller's pointer.
    EXPECT_EQ(call.destination.dataSize, 0u);
    // The interface takes no timestamps, so both times carry -1.0.
    EXPECT_EQ(call.destination.time.beginning, -1.0);
    EXPECT_EQ(call.destination.time.end, -1.0);
    ASSERT_TRUE(call.source.video);
    EXPECT_EQ(call.source.buffer, nullptr);
    EXPECT_EQ(call.source.picStructure, QV_PIC_PROGRESSIVE);
    const IMAGE& image = call.source.image;
    EXPECT_EQ(image.format.colorFormat, QV_FORMAT_I420);
    EXPECT_EQ(image.format.colorSpace, ITUR_BT601_5);
    EXPECT_EQ(image.format.dimension.width, 16u);
    EXPECT_EQ(image.format.dimension.height, 4u);
    EXPECT_EQ(image.pvPlane[0], picture.data());
    // The second plane starts after 16 x 4 = 64 bytes of luma, with half the luma stride.
    EXPECT_EQ(image.pvPlane[1], picture.data() + 64) << "laid out from plane 0";
    EXPECT_EQ(image.planeStride[1], 8);

    // With plane 1 given, every entry is used as it is.
    uint8_t y[1], u[1], v[1];
    uint8_t* given[4] = {y, v, u, nullptr};
    // The strides fit no computed layout, and one is negative, so a component that recalculated
    // any of them would be noticed.
    const int givenPitches[4] = {-64, 40, 40, 0};
    // The last argument may be a numeric format id as well as a fourcc; 10 selects YV12.
    ASSERT_EQ(m_encoder->Encode(dst.data(), 200, &outSize, given, givenPitches, 10), S_OK);
    call = FakeServices::Get().Last("qvCreateDVEncoder.Encode");
    EXPECT_EQ(call.source.image.format.colorFormat, QV_FORMAT_YV12);
    for (int plane = 0; plane < 4; ++plane) {
        EXPECT_EQ(call.source.image.pvPlane[plane], given[plane]);
        EXPECT_EQ(call.source.image.planeStride[plane], givenPitches[plane]);
    }

    // Failures leave outSize alone.
    outSize = -1;
    // A fourcc may be well formed and still be refused, here before the encoder is asked.
    EXPECT_EQ(m_encoder->Encode(dst.data(), 200, &outSize, planes, pitches, qvFourcc("Y16R")), E_INVALIDARG);
    // Format 0 is accepted further down, so this refusal and the next are due to the empty buffer
    // and the missing size pointer.
    EXPECT_EQ(m_encoder->Encode(dst.data(), 0, &outSize, planes, pitches, 0), E_INVALIDARG);
    EXPECT_EQ(m_encoder->Encode(dst.data(), 200, nullptr, planes, pitches, 0), E_INVALIDARG);
    // Replaces the action from above, so the codec itself now fails after all arguments have
    // passed.
    FakeServices::Get().SetAction("qvCreateDVEncoder.Encode", [](qvfakes::Call&) { return -6; });
    EXPECT_EQ(m_encoder->Encode(dst.data(), 200, &outSize, planes, pitches, 0), E_FAIL);
    EXPECT_EQ(outSize, -1);
}

TEST_F(VideoCodec, DecodeDescribesTheStreamAndThePicture)
{
    const uint8_t data[10] = {};
    std::vector<uint8_t> picture(64 * 4);
    uint8_t* planes[4] = {picture.data()};
    const int pitches[4] = {64};
    // A negative size, or a size without data, is a bad argument. No data with size 0 is a valid
    // request to drain, so below it gets as far as the missing decoder.
    EXPECT_EQ(m_decoder->Decode(planes, pitches, 0, data, -1), E_INVALIDARG) << "checked before the selection";
    EXPECT_EQ(m_decoder->Decode(planes, pitches, 0, nullptr, 10), E_INVALIDARG) << "checked before the selection";
    EXPECT_EQ(m_decoder->Decode(planes, pitches, 0, data, 10), E_NOT_VALID_STATE);
    EXPECT_EQ(m_decoder->Decode(planes, pitches, 0, nullptr, 0), E_NOT_VALID_STATE);

    ASSERT_EQ(m_decoder->DecSetFormat(10, 32, 4), S_OK);
    struct Case {
        uint32_t code;
        eColorSpace space;
    };
    // All three codes mean UYVY but differ in colour space: the fourcc in either case gives BT.601
    // and the id 32 gives BT.709.
    for (const Case& c : {Case{qvFourcc("uyvy"), ITUR_BT601_5}, Case{qvFourcc("UYVY"), ITUR_BT601_5},
                          Case{32, ITUR_BT709_5}}) {
        ASSERT_EQ(m_decoder->Decode(planes, pitches, c.code, data, 10), S_OK);
        const qvfakes::Call call = FakeServices::Get().Last("qvCreateH264Decoder.Decode");
        // The sample refers to the caller's bytes directly and counts as full, unlike the
        // encoder's destination, which starts empty.
        EXPECT_EQ(call.source.buffer, data);
        EXPECT_EQ(call.source.data, data);
        EXPECT_EQ(call.source.bufferSize, 10u);
        EXPECT_EQ(call.source.dataSize, 10u);
        ASSERT_TRUE(call.destination.video);
        EXPECT_EQ(call.destination.image.format.colorFormat, QV_FORMAT_UYVY);
        EXPECT_EQ(call.destination.image.format.colorSpace, c.space);
        EXPECT_EQ(call.destination.image.format.dimension.width, 32u);
        EXPECT_EQ(call.destination.image.pvPlane[0], picture.data());
        EXPECT_EQ(call.destination.image.planeStride[0], 64);
    }
    EXPECT_EQ(m_decoder->Decode(planes, pitches, qvFourcc("Y16R"), data, 10), E_INVALIDARG);
    // An empty sample drains: the decoder is called without a source.
    ASSERT_EQ(m_decoder->Decode(planes, pitches, 0, nullptr, 0), S_OK);
    EXPECT_FALSE(FakeServices::Get().Last("qvCreateH264Decoder.Decode").source.present);
    // A positive status counts as failure too: without a picture in the caller's buffer, Decode
    // must not answer S_OK.
    for (int32_t status : {1, -4}) {
        FakeServices::Get().SetStatus("qvCreateH264Decoder.Decode", status);
        EXPECT_EQ(m_decoder->Decode(planes, pitches, 0, data, 10), E_FAIL) << status;
    }
}

// A decoder short of free frames hands out a picture and gives the sample back untouched,
// or takes part of it. The component keeps what is left, in order before anything newer, and
// a drain feeds it before asking for held pictures; nothing is fed twice and nothing lost.
TEST_F(VideoCodec, DecodeFeedsWhatTheDecoderGaveBackBeforeNewerSamples)
{
    std::vector<uint8_t> picture(64 * 4);
    uint8_t* planes[4] = {picture.data()};
    const int pitches[4] = {64};
    ASSERT_EQ(m_decoder->DecSetFormat(10, 32, 4), S_OK);

    // Per call of the fake: how many bytes it takes and what it answers.
    struct Step {
        size_t take;
        int32_t status;
    };
    // The fake reads the script through references, one step per call that has a source. A new
    // phase must therefore set script, next and fed together, or it would start in the middle of
    // the old one.
    std::vector<Step> script;
    std::vector<std::vector<uint8_t>> fed;
    size_t next = 0;
    FakeServices::Get().SetAction("qvCreateH264Decoder.Decode", [&](qvfakes::Call& call) -> int32_t {
        // A call without a source uses no script step. It leaves an empty entry in the record and
        // fails, so a drain that reaches the decoder can be told from one that fed held data.
        if (!call.liveSource) {
            fed.emplace_back();
            return -11;
        }
        const uint8_t* p = call.liveSource->GetDataPointer();
        // Copied before the pointer moves, so each entry shows what was offered and not what was
        // left.
        fed.emplace_back(p, p + call.liveSource->GetDataSize());
        // Past the end of the script the fake takes everything and gives no picture.
        const Step s = next < script.size() ? script[next] : Step{SIZE_MAX, 1};
        ++next;
        // SIZE_MAX stands for the whole sample, so the amount is cut to what is there.
        call.liveSource->MoveDataPointer(std::min(s.take, call.liveSource->GetDataSize()));
        return s.status;
    });
    const uint8_t a[4] = {1, 2, 3, 4}, b[3] = {5, 6, 7}, c[2] = {8, 9};
    using Bytes = std::vector<uint8_t>;
    script = {
        {0, 0},         // a: a picture, a given back whole
        {4, 0},         // a again at the next call: taken, a picture; b waits
        {1, 0},         // b: one byte taken, a picture
        {SIZE_MAX, 1},  // the rest of b: taken, no picture; c follows in the same call
        {SIZE_MAX, 0},  // c: taken, a picture
    };
    // This call returns with a picture and a still held. The second then feeds a and stops at its
    // picture with b waiting, and the third feeds b, loses one byte to the decoder and leaves the
    // rest with c.
    EXPECT_EQ(m_decoder->Decode(planes, pitches, 0, a, 4), S_OK);
    EXPECT_EQ(m_decoder->Decode(planes, pitches, 0, b, 3), S_OK);
    EXPECT_EQ(m_decoder->Decode(planes, pitches, 0, c, 2), S_OK);
    const std::vector<Bytes> afterThree = {Bytes(a, a + 4), Bytes(a, a + 4), Bytes(b, b + 3)};
    // Three calls, three feeds: a picture ends the call, since the caller gave room for one.
    EXPECT_EQ(fed, afterThree);
    // The drain first feeds what is held: the rest of b, then c.
    EXPECT_EQ(m_decoder->Decode(planes, pitches, 0, nullptr, 0), S_OK);
    const std::vector<Bytes> afterDrain = {Bytes(a, a + 4), Bytes(a, a + 4), Bytes(b, b + 3), Bytes(b + 1, b + 3),
                                           Bytes(c, c + 2)};
    EXPECT_EQ(fed, afterDrain);
    // Nothing held: the drain reaches the decoder without a source.
    EXPECT_EQ(m_decoder->Decode(planes, pitches, 0, nullptr, 0), E_FAIL);
    ASSERT_EQ(fed.size(), afterDrain.size() + 1);
    EXPECT_TRUE(fed.back().empty());

    // A sample the decoder refuses outright, without a picture, is given up after a few
    // tries instead of blocking every later one; a new format forgets anything held.
    script.clear();
    next = 0;
    fed.clear();
    script = {{0, 0}};
    EXPECT_EQ(m_decoder->Decode(planes, pitches, 0, a, 4), S_OK);
    // At this point a is held whole, and selecting even the same format again must discard it.
    ASSERT_EQ(m_decoder->DecSetFormat(10, 32, 4), S_OK);
    // More refusals than the component will make tries, because a script that ran out would let
    // the fake take the sample and hide the limit.
    script = {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}};
    next = 0;
    fed.clear();
    EXPECT_EQ(m_decoder->Decode(planes, pitches, 0, c, 2), E_FAIL);
    EXPECT_EQ(fed.size(), 9u) << "one call and eight more tries";
    EXPECT_EQ(fed.front(), Bytes(c, c + 2)) << "the held sample went with the old format";
    script = {{SIZE_MAX, 0}};
    next = 0;
    fed.clear();
    // The refused c must be gone as well: b is the first and only sample fed.
    EXPECT_EQ(m_decoder->Decode(planes, pitches, 0, b, 3), S_OK);
    EXPECT_EQ(fed, std::vector<Bytes>{Bytes(b, b + 3)});
}

}  // namespace
