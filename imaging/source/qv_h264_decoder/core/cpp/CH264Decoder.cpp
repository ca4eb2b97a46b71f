// The decoder object.
#include "qv_h264_decoder/core/CH264Decoder.h"

#include <new>

using namespace QuovantSoftware;

eQvStatus CH264Decoder::Initialize(const QV_VIDEO_STREAM_INFO& info, const VIDEO_DECODER_PARAMETERS* params) {
    // Refused before anything changes, so a core from an earlier call stays usable.
    if (info.compression != QV_VIDEO_AVC)
        return QV_ERROR_INVALID_FORMAT;
    // From here a failed allocation leaves no core, and Decode, GetInfo and Reset answer
    // QV_ERROR_NOT_INITIALIZED.
    m_pCore.reset();
    m_param = params ? *params : VIDEO_DECODER_PARAMETERS{};
    if (m_factory)
        m_pCore = m_factory();
    else
        m_pCore.reset(new (std::nothrow) CH264FusionCore);
    if (!m_pCore)
        return QV_ERROR_ALLOCATION;
    // A CH264FusionCore that fails here stays in place without units, so its DecodeFrame refuses
    // to run.
    return m_pCore->Initialize(m_param);
}

eQvStatus CH264Decoder::Decode(IVideoSample* destination, IMediaSample* source) {
    if (!m_pCore)
        return QV_ERROR_NOT_INITIALIZED;
    try {
        return m_pCore->DecodeFrame(destination, source);
    } catch (...) {
        return QV_ERROR_EXCEPTION_OCCURED;
    }
}

eQvStatus CH264Decoder::GetInfo(QV_VIDEO_STREAM_INFO& info) const {
    if (!m_pCore)
        return QV_ERROR_NOT_INITIALIZED;
    return m_pCore->GetInfo(info);
}

// With deleteHeaders false the stored parameter sets survive, so later slices can still refer to
// them.
eQvStatus CH264Decoder::Reset(bool deleteHeaders) {
    if (!m_pCore)
        return QV_ERROR_NOT_INITIALIZED;
    return m_pCore->Reset(deleteHeaders);
}

// Null when allocation fails; the new object has no core until Initialize.
IBasicInterface* qvNewH264Decoder() { return new (std::nothrow) CH264Decoder; }
