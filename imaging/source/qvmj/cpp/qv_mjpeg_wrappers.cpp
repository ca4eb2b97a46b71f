// The motion-JPEG ("QVMJ") decoder and encoder as the video codec component
// sees them: media and video samples in, the cores' bitmap-header shape
// underneath, and the cores' HRESULTs turned into eQvStatus codes.
#include <cstdlib>
#include <memory>
#include <new>

#include "qv_basic/IVideoDecoder.h"
#include "qv_basic/IVideoEncoder.h"
#include "qv_basic/TBasicObject.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_services/qv_intra_codecs.h"
#include "qvmj/CDecoderQVMJMultiThreads.h"
#include "qvmj/CEncoderQVMJMultiThreads.h"

namespace {

using namespace QuovantSoftware;
using namespace QuovantSoftware::qvmj;

enum { MAX_NUM_THREADS = 8 };

constexpr uint32_t kQvmjFourcc = qvFourcc("QVMJ");

// Every core gets the available cores up to the cap, whatever the caller
// asked for, and no more than the processors the process may use (a process
// pinned to two of 64 cores runs two threads); a platform that cannot tell
// still gets one thread.
size_t CoreThreads()
{
    uint32_t cores = qvGetNumberOfAvailableCores();
    if (cores == 0)
        return 1;
    const uint32_t usable = qvGetNumberOfUsableProcessors();
    if (usable < cores)
        cores = usable;
    return cores < uint32_t(MAX_NUM_THREADS) ? cores : uint32_t(MAX_NUM_THREADS);
}

// The previous core ends before the next one starts its threads; null when
// the new one cannot be had.
template <class Core>
std::unique_ptr<Core> MakeCore()
{
    try {
        return std::unique_ptr<Core>(new Core(CoreThreads()));
    } catch (...) {
        return nullptr;
    }
}

BITMAPINFOHEADER CompressedHeader(uint32_t width, uint32_t height, size_t bytes)
{
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = int32_t(width);
    h.biHeight = int32_t(height);
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = kQvmjFourcc;
    h.biSizeImage = uint32_t(bytes);
    return h;
}

BITMAPINFOHEADER PictureHeader(const IMAGE& image, size_t bytes)
{
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = int32_t(image.format.dimension.width);
    h.biHeight = int32_t(image.format.dimension.height);
    h.biPlanes = uint16_t(qvGetImageNumberOfPlanes(&image));
    h.biBitCount = uint16_t(qvGetImageBitCount(&image));
    h.biCompression = qvConvertColorFormatToFourcc(image.format.colorFormat);
    h.biSizeImage = uint32_t(bytes);
    return h;
}

class CMJPGDecoder final : public TBasicObject<IVideoDecoder> {
public:
    CMJPGDecoder() = default;
    virtual ~CMJPGDecoder() = default;
    CMJPGDecoder(const CMJPGDecoder&) = delete;
    CMJPGDecoder& operator=(const CMJPGDecoder&) = delete;

    eQvStatus IsDecodingPossible(const QV_VIDEO_STREAM_INFO&, const IMAGE_FORMAT*) const override
    {
        return QV_STATUS_OK;
    }

    eQvStatus Initialize(const QV_VIDEO_STREAM_INFO&, const VIDEO_DECODER_PARAMETERS*) override
    {
        m_pDecoder.reset();
        m_pDecoder = MakeCore<CDecoderQVMJMultiThreads>();
        if (!m_pDecoder)
            return QV_ERROR_ALLOCATION;
        return m_pDecoder->Init(nullptr, nullptr) == S_OK ? QV_STATUS_OK : QV_ERROR_FAILED;
    }

    eQvStatus Decode(IVideoSample* pDestination, IMediaSample* pSource) override
    {
        if (!m_pDecoder)
            return QV_ERROR_NOT_INITIALIZED;
        if (!pDestination || !pSource)
            return QV_ERROR_FAILED;
        const IMAGE& image = pDestination->GetImage();
        const uint32_t W = image.format.dimension.width, H = image.format.dimension.height;
        BITMAPINFOHEADER in = CompressedHeader(W, H, pSource->GetDataSize());
        // The core lays the picture out from plane 0 at the destination's
        // pitch, so the extent it is told of must cover the padded rows.
        const ptrdiff_t pitch = image.planeStride[0];
        size_t extent = qvGetImageSize(&image.format);
        if (H > 0 && pitch > 0 && size_t(pitch) * H > extent)
            extent = size_t(pitch) * H;
        BITMAPINFOHEADER out = PictureHeader(image, extent);
        ICDECOMPRESS ic{};
        ic.lpbiInput = &in;
        ic.lpInput = pSource->GetDataPointer();
        ic.lpbiOutput = &out;
        ic.lpOutput = image.pvPlane[0];
        return m_pDecoder->Decompress(&ic, QV_VIDEO_DECODE_NO_FLAGS, pitch) == S_OK ? QV_STATUS_OK
                                                                                      : QV_ERROR_FAILED;
    }

    eQvStatus GetInfo(QV_VIDEO_STREAM_INFO&) const override { return QV_ERROR_NOT_IMPLEMENTED; }
    eQvStatus Reset(bool) override { return QV_STATUS_OK; }

private:
    VIDEO_DECODER_PARAMETERS m_param{};
    std::unique_ptr<CDecoderQVMJMultiThreads> m_pDecoder;
};

class CMJPGEncoder final : public TBasicObject<IVideoEncoder> {
public:
    CMJPGEncoder() = default;
    virtual ~CMJPGEncoder() = default;
    CMJPGEncoder(const CMJPGEncoder&) = delete;
    CMJPGEncoder& operator=(const CMJPGEncoder&) = delete;

    eQvStatus IsEncodingPossible(const IMAGE_FORMAT&, const QV_VIDEO_STREAM_INFO*) const override
    {
        return QV_STATUS_OK;
    }
    eQvStatus IsEncodingPossible(const QV_VIDEO_STREAM_INFO&) const override { return QV_STATUS_OK; }
    eQvStatus GetStreamFormat(QV_VIDEO_STREAM_INFO&, const IMAGE_FORMAT&) const override
    {
        return QV_ERROR_NOT_IMPLEMENTED;
    }

    eQvStatus Initialize(const QV_VIDEO_STREAM_INFO&, const VIDEO_ENCODER_PARAMETERS*) override
    {
        m_pEncoder.reset();
        m_pEncoder = MakeCore<CEncoderQVMJMultiThreads>();
        if (!m_pEncoder)
            return QV_ERROR_ALLOCATION;
        return m_pEncoder->Init(nullptr, nullptr) == S_OK ? QV_STATUS_OK : QV_ERROR_FAILED;
    }

    eQvStatus SetQuality(uint32_t quality) override
    {
        if (!m_pEncoder)
            return QV_ERROR_NOT_INITIALIZED;
        return m_pEncoder->SetQuality(quality) == S_OK ? QV_STATUS_OK : QV_ERROR_FAILED;
    }

    eQvStatus SetBitRate(uint32_t) override { return QV_ERROR_NOT_IMPLEMENTED; }

    eQvStatus Encode(IMediaSample* pDestination, IVideoSample* pSource) override
    {
        if (!m_pEncoder)
            return QV_ERROR_NOT_INITIALIZED;
        if (!pDestination || !pSource)
            return QV_ERROR_FAILED;
        const IMAGE& image = pSource->GetImage();
        BITMAPINFOHEADER in = PictureHeader(image, qvGetImageSize(&image.format));
        BITMAPINFOHEADER out = CompressedHeader(image.format.dimension.width, image.format.dimension.height,
                                                pDestination->GetBufferSize());
        uint32_t quality = 0;
        m_pEncoder->GetQuality(&quality);
        ICCOMPRESS ic{};
        ic.dwFlags = 1;
        ic.lpbiOutput = &out;
        ic.lpOutput = pDestination->GetBufferPointer();
        ic.lpbiInput = &in;
        ic.lpInput = image.pvPlane[0];
        ic.lFrameNum = 1;
        ic.dwQuality = quality;
        // Two plane pointers are the two fields of a frame; one is a single
        // progressive picture, whatever the frame's structure.
        const eMode mode = image.pvPlane[1] ? Fields : Frame;
        uint8_t* const planes[2] = {static_cast<uint8_t*>(image.pvPlane[0]), static_cast<uint8_t*>(image.pvPlane[1])};
        const ptrdiff_t pitches[2] = {image.planeStride[0], image.planeStride[1]};
        if (m_pEncoder->Compress(&ic, planes, pitches, QV_VIDEO_ENCODE_NO_FLAGS, mode, mode) != S_OK)
            return m_pEncoder->LastStatus() == QV_STATUS_BUFFER_ISNT_ENOUGH ? QV_STATUS_BUFFER_ISNT_ENOUGH
                                                                             : QV_ERROR_FAILED;
        return pDestination->IncreaseDataSize(out.biSizeImage) == QV_STATUS_OK ? QV_STATUS_OK : QV_ERROR_FAILED;
    }

    eQvStatus GetInfo(QV_VIDEO_STREAM_INFO&) const override { return QV_ERROR_NOT_IMPLEMENTED; }

private:
    VIDEO_ENCODER_PARAMETERS m_param{};
    std::unique_ptr<CEncoderQVMJMultiThreads> m_pEncoder;
};

} // namespace

IBasicInterface* qvCreateMJPGDecoder() { return new (std::nothrow) CMJPGDecoder; }
IBasicInterface* qvCreateMJPGEncoder() { return new (std::nothrow) CMJPGEncoder; }
