// The decoding core: parameter-set tables, the loader of one sample per call, the pools of frames,
// slices and slice memory, and the decoded picture buffer with its size rule and output order.
// Picture assembly, marking and the worker threads plug into the virtual steps below.
#pragma once

#include <array>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "qv_basic/IMediaSample.h"
#include "qv_basic/IVideoSample.h"
#include "qv_basic/qv_stream_types.h"
#include "qv_h264_decoder/CH264Frame.h"
#include "qv_h264_decoder/CH264ProcessingUnit.h"
#include "qv_h264_decoder/CH264Slice.h"

class CH264FusionCore {
public:
    // workers: the number of worker threads the DPB is sized for; 0 counts as 1.
    explicit CH264FusionCore(uint32_t workers = 1);
    virtual ~CH264FusionCore();
    CH264FusionCore(const CH264FusionCore&) = delete;
    CH264FusionCore& operator=(const CH264FusionCore&) = delete;

    // Workers, unit lists and empty parameter-set tables; QV_ERROR_ALLOCATION when a unit cannot be
    // made or initialised.
    eQvStatus Initialize(const QuovantSoftware::VIDEO_DECODER_PARAMETERS& params);
    // Loads one sample and, once the due frame is converted into destination, QV_STATUS_OK; a
    // null source drains the DPB (QV_ERROR_END_OF_STREAM at its end).
    eQvStatus DecodeFrame(QuovantSoftware::IVideoSample* destination, QuovantSoftware::IMediaSample* source);
    eQvStatus Reset(bool deleteHeaders);
    // The stream description of the first frame not yet shown; QV_STATUS_DATA_ISNT_ENOUGH when
    // there is none.
    eQvStatus GetInfo(QV_VIDEO_STREAM_INFO& info) const;
    void Close();
    CH264ProcessingUnitBase* GetTask(size_t threadIdx);

    // One sample: 0 loaded; 1 nothing usable (consumed); 2 call again with the same sample;
    // negative an error (the sample is consumed).
    eQvStatus LoadSource(QuovantSoftware::IMediaSample* pSource);
    eQvStatus ParseHeadersFindVLCData(H264_PARTIAL_SLICE_HEADER& partialSlcHeader, const uint8_t* pbSrc, size_t srcSize);
    eQvStatus ParseSequenceParamSet(const uint8_t* pbSrc, size_t srcSize);
    eQvStatus ParsePictureParamSet(const uint8_t* pbSrc, size_t srcSize);
    eQvStatus AddSeiMessageToPicture(const uint8_t* pbSrc, size_t srcSize);

    void SetDPBSize(const H264_SEQ_PARAM_SET_EXT& sps);
    eQvStatus PrepareDPB();
    eQvStatus SetDestination(QuovantSoftware::IVideoSample* destination, bool bNoMoreSourceData);

    CH264Frame* GetFreeFrame() { return m_freeFrames.empty() ? nullptr : m_freeFrames.front().get(); }
    CH264Slice* GetFreeSlice();
    std::list<std::unique_ptr<CH264Memory>>::iterator GetFreeMemoryPiece(size_t bytes);
    eQvStatus PurgeFrame(CH264Frame* frame);

    const H264_SEQ_PARAM_SET_EXT* SeqParamSet(size_t id) const { return id < m_seqParamSet.size() ? m_seqParamSet[id].get() : nullptr; }
    const H264_PIC_PARAM_SET_EXT* PicParamSet(size_t id) const { return id < m_picParamSet.size() ? m_picParamSet[id].get() : nullptr; }

    std::vector<std::list<std::unique_ptr<CH264ProcessingUnitBase>>> m_performers;
    CH264BreakProcessingUnit* m_pBreakUnit = nullptr;
    std::mutex m_guard;
    uint32_t m_numThreads;
    uint32_t m_ordinalFrameNum = 0;
    std::array<std::unique_ptr<H264_SEQ_PARAM_SET_EXT>, MAX_NUM_SEQ_PARAM_SETS> m_seqParamSet;
    std::array<std::unique_ptr<H264_PIC_PARAM_SET_EXT>, MAX_NUM_PIC_PARAM_SETS> m_picParamSet;
    std::list<std::unique_ptr<CH264Frame>> m_freeFrames;
    std::list<std::unique_ptr<CH264Slice>> m_freeSlices;
    std::list<std::unique_ptr<CH264Memory>> m_freeMemory;
    std::list<std::unique_ptr<CH264Frame>> m_dpb;
    uint32_t m_dpbSize = 1;
    uint32_t m_dpbExtra = 0;
    uint32_t m_dpbAllocated = 0;
    // Why an id holds no set: a set of a kind the decoder does not decode (-8) is remembered so
    // that its slices are refused as unsupported rather than as missing their headers.
    std::array<eQvStatus, MAX_NUM_SEQ_PARAM_SETS> m_seqRefusal{};
    std::array<eQvStatus, MAX_NUM_PIC_PARAM_SETS> m_picRefusal{};

protected:
    // The one factory of the unit lists: worker t's units in hand-out order. Worker 0's list must
    // hold the break unit. The core's own form gives worker 0 its break unit and nothing else;
    // the conversion, deblocking and row units join it here.
    virtual eQvStatus BuildUnits(size_t t, std::list<std::unique_ptr<CH264ProcessingUnitBase>>& units);
    // Worker 0's task loop on the caller's thread: until a unit ends it, or no unit has a job.
    void RunMainWorker();

    // Picture assembly and marking: PrepareFrame 0, 3 (a pending picture first) or an error;
    // the others 0 or an error. The core's own forms accept everything and assemble nothing.
    virtual eQvStatus PrepareFrame(const H264_PARTIAL_SLICE_HEADER& hdr);
    virtual eQvStatus AddSliceToPicture(const uint8_t* pbSrc, size_t srcSize);
    virtual eQvStatus FinalizePicture();
    virtual eQvStatus MarkReferences(const H264_SLICE_HEADER_INFO& info);

    // The picture the sample loads into: the frame, or its field being loaded.
    CH264Picture& TargetPicture(CH264Frame& frame);

private:
    bool OrdinalInUse(uint32_t n) const;
};

// The largest number of frames the DPB may hold beyond its size; the size plus the extra stays
// within 128 so that the 7-bit ordinals of live frames are distinct.
inline constexpr uint32_t H264_MAX_DPB_EXTRA_REFS = 32;
inline constexpr uint32_t H264_MAX_FRAMES = 128;
