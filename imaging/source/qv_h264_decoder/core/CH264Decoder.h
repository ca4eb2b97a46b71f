// The H.264 decoder object the codec table creates: it owns one decoding core, made anew on
// every Initialize, and answers only the decoder interface.
#pragma once

#include <memory>

#include "qv_basic/IVideoDecoder.h"
#include "qv_basic/TBasicObject.h"
#include "qv_h264_decoder/core/CH264FusionCore.h"

class CH264Decoder : public QuovantSoftware::TBasicObject<QuovantSoftware::IVideoDecoder> {
public:
    CH264Decoder() = default;
    virtual ~CH264Decoder() = default;

    eQvStatus IsDecodingPossible(const QV_VIDEO_STREAM_INFO&,
                                 const IMAGE_FORMAT*) const override {
        return QV_STATUS_OK;
    }
    // Only AVC streams; a null params counts as all zeros.
    eQvStatus Initialize(const QV_VIDEO_STREAM_INFO& info,
                         const QuovantSoftware::VIDEO_DECODER_PARAMETERS* params) override;
    eQvStatus Decode(QuovantSoftware::IVideoSample* destination, QuovantSoftware::IMediaSample* source) override;
    eQvStatus GetInfo(QV_VIDEO_STREAM_INFO& info) const override;
    eQvStatus Reset(bool deleteHeaders) override;

    // Seam for tests: the core a later Initialize makes.
    using CoreFactory = std::unique_ptr<CH264FusionCore> (*)();
    void SetCoreFactory(CoreFactory factory) { m_factory = factory; }
    CH264FusionCore* Core() const { return m_pCore.get(); }

private:
    std::unique_ptr<CH264FusionCore> m_pCore;
    QuovantSoftware::VIDEO_DECODER_PARAMETERS m_param{};
    CoreFactory m_factory = nullptr;
};

// Creates a decoder without throwing; null when memory is short.
QuovantSoftware::IBasicInterface* qvNewH264Decoder();
