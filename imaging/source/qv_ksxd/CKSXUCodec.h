// KSXU: the uncompressed member of the KSXD family. A frame travels as its
// two fields, each a plain UYVY picture of W x H/2 in a chunk of its own;
// the second field runs on a worker when two threads are allowed.
#pragma once

#include "qv_basic/CVideoCodecBase.h"
#include "qv_ksxd/qv_ksxd_field_worker.h"

namespace QuovantSoftware {

class CKSXUDecoder : public CVideoDecoderBase {
public:
    CKSXUDecoder() = default;
    virtual ~CKSXUDecoder();
    CKSXUDecoder(const CKSXUDecoder&) = delete;
    CKSXUDecoder& operator=(const CKSXUDecoder&) = delete;

    eQvStatus IsDecodingPossible(const QV_VIDEO_STREAM_INFO& stream, const IMAGE_FORMAT* pDestination) const override;
    eQvStatus Initialize(const QV_VIDEO_STREAM_INFO& stream, const VIDEO_DECODER_PARAMETERS* pParameters) override;
    eQvStatus Decode(IVideoSample* pDestination, IMediaSample* pSource) override;

    uint32_t Threads() const { return m_decParams.numThreads; }

private:
    void Close();
    eQvStatus ParseSource(IMediaSample* pSource);
    eQvStatus DecodeSegment(uint32_t field);
    static void* KSXUDecodingThreadRoutine(void* pArg);

    VIDEO_DECODER_PARAMETERS m_decParams{};
    IMAGE m_srcImage[2]{};
    size_t m_requiredFieldSize = 0;
    IMAGE m_dstImage{};
    CKsxFieldWorker m_worker;
};

class CKSXUEncoder : public CVideoEncoderBase {
public:
    CKSXUEncoder() = default;
    virtual ~CKSXUEncoder();
    CKSXUEncoder(const CKSXUEncoder&) = delete;
    CKSXUEncoder& operator=(const CKSXUEncoder&) = delete;

    eQvStatus IsEncodingPossible(const IMAGE_FORMAT& source, const QV_VIDEO_STREAM_INFO* pStream) const override;
    eQvStatus IsEncodingPossible(const QV_VIDEO_STREAM_INFO& stream) const override;
    eQvStatus GetStreamFormat(QV_VIDEO_STREAM_INFO& out, const IMAGE_FORMAT& source) const override;
    eQvStatus Initialize(const QV_VIDEO_STREAM_INFO& stream, const VIDEO_ENCODER_PARAMETERS* pParameters) override;
    eQvStatus SetQuality(uint32_t) override { return QV_ERROR_UNSUPPORTED; }
    eQvStatus SetBitRate(uint32_t) override { return QV_ERROR_UNSUPPORTED; }
    eQvStatus Encode(IMediaSample* pDestination, IVideoSample* pSource) override;

    uint32_t Threads() const { return m_encParams.numThreads; }

private:
    void Close();
    eQvStatus PrepareDestination(IMediaSample* pDestination);
    eQvStatus EncodeSegment(uint32_t field);
    static void* KSXUEncodingThreadRoutine(void* pArg);

    VIDEO_ENCODER_PARAMETERS m_encParams{};
    IMAGE m_srcImage{};
    size_t m_requiredFieldSize = 0;
    IMAGE m_dstImage[2]{};
    CKsxFieldWorker m_worker;
};

} // namespace QuovantSoftware
