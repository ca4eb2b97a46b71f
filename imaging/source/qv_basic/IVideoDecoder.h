// Interface every decoder implements, in its slot order.
#pragma once

#include "qv_basic/IVideoSample.h"
#include "qv_basic/qv_stream_types.h"

namespace QuovantSoftware {

inline constexpr qvGuid IVideoDecoder_GUID = {0x7F3FDE98, 0x5364, 0x4E88, {0x8A, 0xD6, 0xA9, 0xCD, 0x04, 0xE0, 0x98, 0xF2}};

// Called from one thread at a time: IsDecodingPossible (optional),
// Initialize, then any number of Decode calls. A decoder reads its source's
// data range and writes the picture into the destination's image, which the
// caller has set up.
class IVideoDecoder {
public:
    static const qvGuid& GetGuid() { return IVideoDecoder_GUID; }

    virtual eQvStatus IsDecodingPossible(const QV_VIDEO_STREAM_INFO& sourceStream,
                                         const IMAGE_FORMAT* pDestination) const = 0;
    // pParameters may be null.
    virtual eQvStatus Initialize(const QV_VIDEO_STREAM_INFO& sourceStream,
                                 const VIDEO_DECODER_PARAMETERS* pParameters) = 0;
    virtual eQvStatus Decode(IVideoSample* pDestination, IMediaSample* pSource) = 0;
    virtual eQvStatus GetInfo(QV_VIDEO_STREAM_INFO& streamInfo) const = 0;
    virtual eQvStatus Reset(bool deleteHeaders) = 0;

protected:
    ~IVideoDecoder() = default;
};

} // namespace QuovantSoftware
