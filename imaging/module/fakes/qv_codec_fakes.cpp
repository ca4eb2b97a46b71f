// Recording fakes of the intra-frame codecs and the H.264 decoder. Every
// creator makes one fake codec that knows its creator's name and answers
// the codec interface of its kind.
#include <new>
#include <string>

#include "qv_basic/IVideoDecoder.h"
#include "qv_basic/IVideoEncoder.h"
#include "qv_fake_call.h"
#include "qv_services/qv_h264_decoder.h"
#include "qv_services/qv_intra_codecs.h"

using namespace QuovantSoftware;
using qvfakes::AnswerStatus;
using qvfakes::Call;
using qvfakes::FakeServices;
using qvfakes::MakeCall;

namespace {

class FakeCodec final : public IBasicInterface, public IVideoEncoder, public IVideoDecoder {
public:
    FakeCodec(const char* creator, bool encoder) : m_creator(creator), m_encoder(encoder)
    {
        FakeServices::Get().ObjectCreated();
    }
    virtual ~FakeCodec() { FakeServices::Get().ObjectDestroyed(); }

    eQvStatus QueryInterface(const qvGuid& guid, void** ppInterface) override
    {
        if (!ppInterface)
            return QV_ERROR_NULL_POINTER;
        *ppInterface = nullptr;
        const bool mine = m_encoder ? guid == IVideoEncoder_GUID : guid == IVideoDecoder_GUID;
        if (!mine)
            return QV_ERROR_NOT_IMPLEMENTED;
        const eQvStatus status = Answer(Named("QueryInterface"));
        if (status != QV_STATUS_OK)
            return status;
        if (m_encoder)
            *ppInterface = static_cast<IVideoEncoder*>(this);
        else
            *ppInterface = static_cast<IVideoDecoder*>(this);
        return QV_STATUS_OK;
    }

    void Destroy() override
    {
        Answer(Named("Destroy"));
        delete this;
    }

    // Encoder.
    eQvStatus IsEncodingPossible(const IMAGE_FORMAT& sourceFormat, const QV_VIDEO_STREAM_INFO* pDestination) const override
    {
        Call call = Named("IsEncodingPossible");
        IMAGE image = {};
        image.format = sourceFormat;
        call.images.push_back(image);
        if (pDestination)
            call.stream = *pDestination;
        return Answer(std::move(call));
    }
    eQvStatus IsEncodingPossible(const QV_VIDEO_STREAM_INFO& destinationStream) const override
    {
        Call call = Named("IsEncodingPossible");
        call.stream = destinationStream;
        return Answer(std::move(call));
    }
    eQvStatus GetStreamFormat(QV_VIDEO_STREAM_INFO& destinationStream, const IMAGE_FORMAT& sourceFormat) const override
    {
        Call call = Named("GetStreamFormat");
        IMAGE image = {};
        image.format = sourceFormat;
        call.images.push_back(image);
        destinationStream = m_stream;
        return Answer(std::move(call));
    }
    eQvStatus Initialize(const QV_VIDEO_STREAM_INFO& destinationStream, const VIDEO_ENCODER_PARAMETERS* p) override
    {
        Call call = Named("Initialize");
        call.stream = destinationStream;
        if (p)
            call.encoderParameters = *p;
        m_stream = destinationStream;
        return Answer(std::move(call));
    }
    eQvStatus SetQuality(uint32_t quality) override
    {
        Call call = Named("SetQuality");
        call.values.push_back(quality);
        return Answer(std::move(call));
    }
    eQvStatus SetBitRate(uint32_t bitrate) override
    {
        Call call = Named("SetBitRate");
        call.values.push_back(bitrate);
        return Answer(std::move(call));
    }
    eQvStatus Encode(IMediaSample* pDestination, IVideoSample* pSource) override
    {
        Call call = Named("Encode");
        call.destination = qvfakes::Record(pDestination);
        call.source = qvfakes::Record(pSource);
        call.liveDestination = pDestination;
        call.liveSource = pSource;
        return Answer(std::move(call));
    }

    // Decoder.
    eQvStatus IsDecodingPossible(const QV_VIDEO_STREAM_INFO& sourceStream, const IMAGE_FORMAT* pDestination) const override
    {
        Call call = Named("IsDecodingPossible");
        call.stream = sourceStream;
        if (pDestination) {
            IMAGE image = {};
            image.format = *pDestination;
            call.images.push_back(image);
        }
        return Answer(std::move(call));
    }
    eQvStatus Initialize(const QV_VIDEO_STREAM_INFO& sourceStream, const VIDEO_DECODER_PARAMETERS* p) override
    {
        Call call = Named("Initialize");
        call.stream = sourceStream;
        if (p)
            call.decoderParameters = *p;
        m_stream = sourceStream;
        return Answer(std::move(call));
    }
    eQvStatus Decode(IVideoSample* pDestination, IMediaSample* pSource) override
    {
        Call call = Named("Decode");
        const bool scripted = !FakeServices::Get().HasAction(call.service);
        call.destination = qvfakes::Record(pDestination);
        call.source = qvfakes::Record(pSource);
        call.liveDestination = pDestination;
        call.liveSource = pSource;
        const eQvStatus status = Answer(std::move(call));
        // A scripted answer takes the whole sample, as a decoder does that is not short of
        // frames; an action decides for itself.
        if (scripted && status >= 0 && pSource)
            pSource->MoveDataPointer(pSource->GetDataSize());
        return status;
    }
    eQvStatus Reset(bool deleteHeaders) override
    {
        Call call = Named("Reset");
        call.values.push_back(deleteHeaders);
        return Answer(std::move(call));
    }

    // Both: the stream the codec was initialised with.
    eQvStatus GetInfo(QV_VIDEO_STREAM_INFO& streamInfo) const override
    {
        streamInfo = m_stream;
        return Answer(Named("GetInfo"));
    }

private:
    Call Named(const char* operation) const
    {
        Call call;
        call.service = m_creator + "." + operation;
        return call;
    }
    static eQvStatus Answer(Call call) { return AnswerStatus(std::move(call)); }

    std::string m_creator;
    bool m_encoder;
    QV_VIDEO_STREAM_INFO m_stream = {};
};

IBasicInterface* Create(const char* creator, bool encoder)
{
    if (AnswerStatus(MakeCall(creator, {})) != QV_STATUS_OK)
        return nullptr;
    return new (std::nothrow) FakeCodec(creator, encoder);
}

}  // namespace

#define QVFAKES_DECODER(name) \
    IBasicInterface* name() { return Create(#name, false); }
#define QVFAKES_ENCODER(name) \
    IBasicInterface* name() { return Create(#name, true); }

QVFAKES_DECODER(qvCreateDVDecoder)
QVFAKES_DECODER(qvCreateDVCPRODecoder)
QVFAKES_DECODER(qvCreateDVCPRO50Decoder)
QVFAKES_DECODER(qvCreateDVCPRO100Decoder)
QVFAKES_ENCODER(qvCreateDVEncoder)
QVFAKES_ENCODER(qvCreateDVCPROEncoder)
QVFAKES_ENCODER(qvCreateDVCPRO50Encoder)
QVFAKES_ENCODER(qvCreateDVCPRO100Encoder50Hz)
QVFAKES_ENCODER(qvCreateDVCPRO100Encoder60Hz)
QVFAKES_DECODER(qvCreateKSXDDecoder)
QVFAKES_ENCODER(qvCreateKSXDEncoder)
QVFAKES_DECODER(qvCreateKSXTDecoder)
QVFAKES_ENCODER(qvCreateKSXTEncoder)
QVFAKES_DECODER(qvCreateMJPGDecoder)
QVFAKES_ENCODER(qvCreateMJPGEncoder)
QVFAKES_DECODER(qvCreateMMESDecoder)
QVFAKES_ENCODER(qvCreateMMESEncoder)
QVFAKES_DECODER(qvCreateH264Decoder)
