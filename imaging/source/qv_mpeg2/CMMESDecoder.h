// The MMES decoder: one MPEG-2 intra sample into the caller's picture, the
// slice data cut into byte ranges at start codes, one range per thread.
#pragma once

#include "qv_basic/CVideoCodecBase.h"
#include "qv_mpeg2/CMMESImage.h"
#include "qv_mpeg2/mmes_syntax.h"
#include "qv_vm/TCodecWorkers.h"
#include "qv_vm/automatic_memory.h"

#include <atomic>
#include <memory>
#include <vector>

namespace QuovantSoftware {

class CMMESDecoder final : public CVideoDecoderBase {
public:
    using workers_t = TCodecWorkers<CMMESDecoder, int16_t, QV_MMES_DECODER_MAX_THREADS>;

    CMMESDecoder();

    virtual ~CMMESDecoder();

    eQvStatus IsDecodingPossible(const QV_VIDEO_STREAM_INFO& source, const IMAGE_FORMAT* pDestination) const override;
    eQvStatus Initialize(const QV_VIDEO_STREAM_INFO& source, const VIDEO_DECODER_PARAMETERS* pParameters) override;
    eQvStatus Decode(IVideoSample* pDestination, IMediaSample* pSource) override;

    // Blocks, the inverse-quantising matrix and the reordering space of
    // one macroblock.
    static constexpr size_t kScratchCoefficients = 576 + 512;

private:
    void Close();
    eQvStatus DecodeHeaders(const uint8_t*& pbSrc, size_t& size);
    eQvStatus ParseSource(IMediaSample* pSource);
    eQvStatus StartNewSlice(CBitStreamReader& reader, const uint8_t* pbSlice, size_t sliceSize,
                            MPEG2_SLICE_HEADER& header) const;
    eQvStatus DecodeMb(CBitStreamReader& reader, MPEG2_MACROBLOCK_HEADER& header, int32_t* predictors,
                       int16_t* psBlocks, uint32_t* pNumLevels) const;
    eQvStatus DecodeSegment(uint32_t t);
    eQvStatus DecodeSlice(uint32_t t, const uint8_t* pbSlice, size_t sliceSize, const int16_t* psUserMatrix,
                          uint32_t& previousScale);
    static void* MMESDecodingThreadRoutine(void* pContext);

    VIDEO_DECODER_PARAMETERS m_decParams{};
    IMAGE m_dstImage{};
    MPEG2_SEQUENCE_HEADER m_seqHeader{};
    MPEG2_SEQUENCE_EXTENSION m_seqExtension{};
    MPEG2_PICTURE_HEADER m_picHeader{};
    MPEG2_PICTURE_CODING_EXTENSION m_picCodExtension{};
    uint32_t m_mbWidth = 0;
    uint32_t m_mbHeight = 0;
    uint32_t m_numBlocksInMCU = 0;
    automatic_memory<int16_t> m_psPrivateQuantisingMatrix;
    std::vector<std::unique_ptr<CMMESImageWriter>> m_imageWriters;
    std::vector<const uint8_t*> m_pbSrc;
    std::vector<size_t> m_srcSize;
    workers_t m_threadCtx;
    int32_t m_lastPriority = 0;

    // The sample's bytes followed by zero bytes, so a corrupt macroblock
    // never reads outside them; slices are ranges of this copy.
    std::vector<uint8_t> m_sample;
    // One flag per macroblock row a slice may address: the first slice
    // claims it, so two threads never write one row.
    std::unique_ptr<std::atomic<uint8_t>[]> m_rowClaims;
    uint32_t m_rowClaimsSize = 0;
    uint32_t m_slicesRows = 0; // rows a slice may address
    uint32_t m_activeThreads = 0;
};

} // namespace QuovantSoftware

