// The video codec component: the codec table, one selected encoder and one
// selected decoder.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "qv/QVComObject.h"
#include "qv_basic/IVideoDecoder.h"
#include "qv_basic/IVideoEncoder.h"
#include "qvcvi/IVideoCodec.h"
#include "qvcvi/QVConvertImage.h"

namespace QuovantSoftware {

// The creators of the codec table: each a new codec owned through
// IBasicInterface::Deleter, or an empty holder.
BasicInterfacePtr CreateDVDecoder();
BasicInterfacePtr CreateDVCPRODecoder();
BasicInterfacePtr CreateDVCPRO50Decoder();
BasicInterfacePtr CreateDVCPRO100Decoder();
BasicInterfacePtr CreateDVEncoder();
BasicInterfacePtr CreateDVCPROEncoder();
BasicInterfacePtr CreateDVCPRO50Encoder();
BasicInterfacePtr CreateDVCPRO100Encoder50Hz();
BasicInterfacePtr CreateDVCPRO100Encoder60Hz();
BasicInterfacePtr CreateKSXDDecoder();
BasicInterfacePtr CreateKSXDEncoder();
BasicInterfacePtr CreateKSXTDecoder();
BasicInterfacePtr CreateKSXTEncoder();
BasicInterfacePtr CreateMMESDecoder();
BasicInterfacePtr CreateMMESEncoder();
BasicInterfacePtr CreateMJPGDecoder();
BasicInterfacePtr CreateMJPGEncoder();
BasicInterfacePtr CreateH264Decoder();

} // namespace QuovantSoftware

namespace qvcvi {

// No operation takes the object's lock: calls on one object must not
// overlap. The selected codecs go with the component.
class CVideoCodec : public qv::QVComObjectRoot<CVideoCodec, &CLINFO_VideoCodec>,
                    public IVideoCodecEnum,
                    public IVideoEncoder,
                    public IVideoDecoder {
public:
    CVideoCodec() = default;
    ~CVideoCodec() override;

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT Count(int* count) override;
    HRESULT Info(uint32_t* fourcc, qv::QVBSTR* name, int index) override;
    HRESULT IsEqual(uint32_t a, uint32_t b) override;
    HRESULT EncSetFormat(int index, int width, int height) override;
    HRESULT EncSetQuality(int quality) override;
    HRESULT Encode(uint8_t* dst, int dstSize, int* outSize, uint8_t** planes, const int* pitches,
                   uint32_t fourcc) override;
    HRESULT EncSetFormat2(int index, int width, int height, int interlaced, int chroma) override;
    HRESULT EncSetNumThreads(int threads) override;
    HRESULT DecSetFormat(int index, int width, int height) override;
    // At most one picture a call. A decoder that hands out a picture before it can take the
    // sample (every frame it may hold is in use) keeps the sample here, and later calls,
    // draining ones included, feed it before anything newer.
    HRESULT Decode(uint8_t** planes, const int* pitches, uint32_t fourcc, const uint8_t* data, int size) override;

private:
    // Feeds `bytes` to the decoder, asking again as long as it gives back the whole sample
    // without a picture; `taken` says how much of it the decoder has consumed.
    eQvStatus Feed(QuovantSoftware::IVideoSample* destination, const uint8_t* bytes, size_t size,
                                    size_t& taken);

    QV_VIDEO_STREAM_INFO m_encStreamInfo = {};
    QuovantSoftware::VIDEO_ENCODER_PARAMETERS m_encParams = {};
    std::shared_ptr<QuovantSoftware::IVideoEncoder> m_pEncoder;
    QV_VIDEO_STREAM_INFO m_decStreamInfo = {};
    std::shared_ptr<QuovantSoftware::IVideoDecoder> m_pDecoder;
    // Samples, or what is left of them, the decoder has not taken yet; oldest first.
    std::deque<std::vector<uint8_t>> m_held;
};

}  // namespace qvcvi
