// The bases of the codecs that keep the stream description Initialize was
// given (or made) and clear it when they close: what GetInfo and Reset
// answer from it is the same for each of them.
#pragma once

#include "qv_basic/IVideoDecoder.h"
#include "qv_basic/IVideoEncoder.h"
#include "qv_basic/TBasicObject.h"

namespace QuovantSoftware {

class CVideoDecoderBase : public TBasicObject<IVideoDecoder> {
public:
    // QV_ERROR_NOT_INITIALIZED while no stream is set up.
    eQvStatus GetInfo(QV_VIDEO_STREAM_INFO& streamInfo) const override;
    // The decoders keep nothing between frames, so nothing is reset; only a
    // decoder with no stream set up refuses, with QV_ERROR_NOT_INITIALIZED.
    eQvStatus Reset(bool deleteHeaders) override;

protected:
    // A zero width means no stream is set up.
    QV_VIDEO_STREAM_INFO m_streamInfo{};
};

class CVideoEncoderBase : public TBasicObject<IVideoEncoder> {
public:
    // The stream as set up; all zeros before Initialize.
    eQvStatus GetInfo(QV_VIDEO_STREAM_INFO& streamInfo) const override;

protected:
    QV_VIDEO_STREAM_INFO m_streamInfo{};
};

} // namespace QuovantSoftware
