// Interface every encoder implements, in its slot order.
#pragma once

#include "qv_basic/IVideoSample.h"
#include "qv_basic/qv_stream_types.h"

namespace QuovantSoftware {

inline constexpr qvGuid IVideoEncoder_GUID = {0x30E40F86, 0x62F6, 0x4FB2, {0x85, 0x4B, 0xA0, 0x4B, 0xD1, 0xA1, 0xDD, 0x29}};

// Called from one thread at a time. An encoder reads its source's image and
// writes compressed bytes from the destination's data pointer on, within the
// remaining buffer size, growing the data size.
class IVideoEncoder {
public:
    static const qvGuid& GetGuid() { return IVideoEncoder_GUID; }

    virtual eQvStatus IsEncodingPossible(const IMAGE_FORMAT& sourceFormat,
                                         const QV_VIDEO_STREAM_INFO* pDestination) const = 0;
    virtual eQvStatus IsEncodingPossible(const QV_VIDEO_STREAM_INFO& destinationStream) const = 0;
    virtual eQvStatus GetStreamFormat(QV_VIDEO_STREAM_INFO& destinationStream,
                                      const IMAGE_FORMAT& sourceFormat) const = 0;
    // pParameters may be null.
    virtual eQvStatus Initialize(const QV_VIDEO_STREAM_INFO& destinationStream,
                                 const VIDEO_ENCODER_PARAMETERS* pParameters) = 0;
    virtual eQvStatus SetQuality(uint32_t quality) = 0;
    virtual eQvStatus SetBitRate(uint32_t bitrate) = 0;
    virtual eQvStatus Encode(IMediaSample* pDestination, IVideoSample* pSource) = 0;
    virtual eQvStatus GetInfo(QV_VIDEO_STREAM_INFO& streamInfo) const = 0;

protected:
    ~IVideoEncoder() = default;
};

} // namespace QuovantSoftware
