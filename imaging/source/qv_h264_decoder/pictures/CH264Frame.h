// A decoded frame: the sample buffer, the macroblock records, the frame picture itself and its two
// field views, and the slice data it holds.
#pragma once

#include "qv_h264_decoder/pictures/CH264Memory.h"
#include "qv_h264_decoder/pictures/CH264Picture.h"

class CH264Frame : public CH264Picture {
public:
    CH264Frame();
    ~CH264Frame() override;

    eQvStatus SetPictureParameters(const H264_SEQ_PARAM_SET_EXT& sps, const H264_PIC_PARAM_SET_EXT& pps,
                                   const H264_PARTIAL_SLICE_HEADER& hdr) override;
    eQvStatus UpdateHeaderInfo(const H264_SLICE_HEADER& hdr) override;
    void SetMbInfoPointer(H264_MB_INFO* p, ptrdiff_t stride) override;
    uint32_t GetReadiness() const override;
    uint32_t GetParsedRows() const override;
    // Buffers and bindings of a complete frame.
    virtual eQvStatus Initialize();

    // Whether every slice is done and the mid-grey in place: only then is the frame final.
    bool IsReady() const;
    // The mid-grey of one of kGreyBands equal parts of the samples (Initialize's layout).
    void FillGreyBand(uint32_t band) const;
    // A lone field's frame: the missing field's lines become copies of the neighbouring lines of
    // the present field, so that the frame shows no stale or grey lines. The samples change, not
    // the frame's state.
    void FillLoneFieldLines() const;
    void Reset();
    void SetOrdinalNumber(uint32_t n);
    eQvStatus AllocateFrameBuffer(size_t bytes);
    eQvStatus AllocateMbInfo(size_t count);

    // Plane stride in samples for a width: an odd multiple of 64.
    static uint32_t PlaneStride(uint32_t width) { return ((width + 63) & ~63u) | 64u; }

    std::list<std::unique_ptr<CH264Memory>> m_memPieces;
    CH264Picture m_fields[2];
    eH264FieldIndex m_firstFieldIdx = H264_TOP_FIELD;
    uint32_t m_numFields = 0;
    uint32_t m_isShown = 0;
    uint32_t m_isIDR = 0;
    uint32_t m_isLoneField = 0;  // a first field whose second field never came
    qvTimePeriod m_dPicTime{-1.0, -1.0};
    QuovantSoftware::automatic_memory<uint8_t> m_pBuffer;
    QuovantSoftware::automatic_memory<H264_MB_INFO> m_pMbInfoAllocated;
    int32_t FrameNum = 0;
    size_t m_bufferBytes = 0;  // bytes of the current layout

    // Set before Initialize: the mid-grey is left to the workers, a band a job, so that the thread
    // loading the samples goes on at once (the picture due decodes meanwhile). Until every band
    // is filled no slice of the frame is handed out and none of its rows is final. The counts
    // change under the core's lock once the frame is in the DPB.
    static constexpr uint32_t kGreyBands = 16;
    bool m_greyLater = false;
    uint32_t m_greyBandsUnclaimed = 0;
    uint32_t m_greyBandsUnfilled = 0;

private:
    size_t m_greySamples = 0;       // samples of the layout, luma first
    size_t m_greyLumaSamples = 0;
    uint16_t m_greyLuma = 128;
    uint16_t m_greyChroma = 128;
    bool m_greyWide = false;         // 16-bit samples
};

// Luma rows of a picture as a slice that names it reads them (a frame's, or a field view's own
// rows) that are final. Under the core's lock.
uint32_t H264ReferenceReadiness(const CH264Picture& picture);
// The same for the rows whose records are final, which direct prediction reads.
uint32_t H264ReferenceParsedRows(const CH264Picture& picture);

// The record of a macroblock no slice has written: intra, no references, zero vectors.
void ResetMacroBlockRecord(H264_MB_INFO& mb);
