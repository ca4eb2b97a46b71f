// The MMES encoder: one picture into one MPEG-2 intra sample. Macroblock
// rows are segments that the threads claim one after another; coded
// segments reach the output strictly in order.
#pragma once

#include "qv_basic/CVideoCodecBase.h"
#include "qv_mpeg2/CMMESImage.h"
#include "qv_mpeg2/mmes_syntax.h"
#include "qv_vm/TCodecWorkers.h"
#include "qv_vm/automatic_memory.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace QuovantSoftware {

// The encoder follows the processor count; the pool's records are held
// up to this many.
inline constexpr uint32_t QV_MMES_ENCODER_MAX_THREADS = 64;

struct MPEG2_SCALES {
    uint8_t q_scale_type;
    uint8_t quantiser_scale_code;
    uint16_t quantiser_scale;
};
extern const MPEG2_SCALES EncQuantiserScales[42];
extern const uint32_t Mpeg2DefaultQuantTables[2][64];
extern const uint32_t Mpeg2InitialQuantTables[2][64];

class CMMESEncoder final : public CVideoEncoderBase {
public:
    using workers_t = TCodecWorkers<CMMESEncoder, int16_t, QV_MMES_ENCODER_MAX_THREADS>;

    struct SEGMENT {
        uint32_t idx;
        uint32_t startSliceIdx;
        uint32_t numSlices;
        uint32_t size;
    };

    CMMESEncoder();

    virtual ~CMMESEncoder();

    eQvStatus IsEncodingPossible(const IMAGE_FORMAT& source, const QV_VIDEO_STREAM_INFO* pDestination) const override;
    eQvStatus IsEncodingPossible(const QV_VIDEO_STREAM_INFO& destination) const override;
    eQvStatus GetStreamFormat(QV_VIDEO_STREAM_INFO& out, const IMAGE_FORMAT& source) const override;
    eQvStatus Initialize(const QV_VIDEO_STREAM_INFO& destination, const VIDEO_ENCODER_PARAMETERS* pParameters) override;
    eQvStatus SetQuality(uint32_t quality) override;
    eQvStatus SetBitRate(uint32_t bitrate) override;
    eQvStatus Encode(IMediaSample* pDestination, IVideoSample* pSource) override;
    virtual eQvStatus PrepareDestination(IMediaSample* pDestination);

    // Header writers; each starts with its start code and ends byte-aligned
    // (the slice header ends unaligned).
    void WriteSequenceHeader(CBitStreamWriter& w) const;
    void WriteSequenceExtension(CBitStreamWriter& w) const;
    void WriteGroupOfPictureHeader(CBitStreamWriter& w) const;
    void WritePictureHeader(CBitStreamWriter& w) const;
    void WritePictureCodingExtension(CBitStreamWriter& w) const;
    void WriteUserData(CBitStreamWriter& w) const;
    void WriteSequenceDisplayExtension(CBitStreamWriter& w) const;
    void WriteExtensionData(CBitStreamWriter& w, uint32_t n) const;
    void WriteExtensionAndUserData(CBitStreamWriter& w, uint32_t n) const;
    void WriteSliceHeader(CBitStreamWriter& w, const MPEG2_SLICE_HEADER& header,
                          const QV_VIDEO_STREAM_INFO& info) const;

    // What the tests look at.
    const MPEG2_PICTURE_CODING_EXTENSION& PictureCodingExtension() const { return m_picCodExtension; }
    const MPEG2_SLICE_HEADER& SliceTemplate() const { return m_slcHeader; }
    const int16_t* QuantisingMatrix() const { return m_psQuantisingMatrix.get(); }
    const int16_t* InverseQuantisingMatrix() const { return m_psInverseQuantisingMatrix.get(); }
    uint32_t Threads() const { return m_threadCtx.Threads(); }

private:
    void Close();
    void InitializeHeaders();
    size_t HeaderBytes() const;
    eQvStatus IsThereEnoughEmptySpace(CBitStreamWriter& writer, uint32_t segment);
    eQvStatus EncodeMb(CBitStreamWriter& writer, int32_t* predictors, const MPEG2_MACROBLOCK_HEADER& header,
                       const int16_t* psBlocks, const uint32_t* pNumLevels) const;
    SEGMENT GetSegmentToEncode();
    void CompleteSegmentEncoding(const SEGMENT& segment);
    eQvStatus EncodeSegment(uint32_t t);
    static void* MMESEncodingThreadRoutine(void* pContext);

    VIDEO_ENCODER_PARAMETERS m_encParams{};
    IMAGE m_srcImage{};
    MPEG2_SEQUENCE_HEADER m_seqHeader{};
    MPEG2_SEQUENCE_EXTENSION m_seqExtension{};
    MPEG2_PICTURE_HEADER m_picHeader{};
    MPEG2_PICTURE_CODING_EXTENSION m_picCodExtension{};
    MPEG2_SLICE_HEADER m_slcHeader{};
    uint32_t m_mbWidth = 0;
    uint32_t m_mbHeight = 0;
    uint32_t m_numBlocksInMCU = 0;
    automatic_memory<int16_t> m_psQuantisingMatrix;
    automatic_memory<int16_t> m_psInverseQuantisingMatrix;
    uint32_t m_lastQuality = 0xFFFFFFFF;
    std::vector<std::unique_ptr<CMMESImageReader>> m_imageReaders;
    std::vector<std::vector<uint8_t>> m_dstBuffers;
    uint32_t m_frameTempRef = 0;
    CBitStreamWriter m_writer;
    std::mutex m_guard;
    uint32_t m_numSlicesPerSegment = 1;
    std::atomic<uint32_t> m_segIdxToEncode{0};
    uint32_t m_segIdxToWrite = 0;
    std::vector<uint32_t> m_completeSegments;
    workers_t m_threadCtx;
    int32_t m_lastPriority = 0;

    uint32_t m_numSegments = 0;
    eQvStatus m_appendStatus = QV_STATUS_OK; // a segment that no longer fitted the output
};

} // namespace QuovantSoftware
