// The decoding core: parameter-set tables, the loader of one sample per call, picture assembly,
// reference marking and lists, the pools of frames, slices and slice memory, and the decoded
// picture buffer with its size rule and output order. The worker threads' units plug in through
// BuildUnits.
#pragma once

#include <array>
#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "qv_basic/IMediaSample.h"
#include "qv_basic/IVideoSample.h"
#include "qv_basic/qv_stream_types.h"
#include "qv_h264_decoder/pictures/CH264Frame.h"
#include "qv_h264_decoder/core/CH264ProcessingUnit.h"
#include "qv_h264_decoder/pictures/CH264Slice.h"
#include "qv_h264_decoder/core/CH264Thread.h"

// A long-term frame index never exceeds the largest number of reference frames less one; the
// indices of a damaged stream are held to the 32 list entries.
inline constexpr int32_t H264_MAX_LONG_TERM_FRAME_IDX = 31;

// What the pipeline did since the core was made: read by benchmarks and tests.
struct H264_PIPELINE_COUNTERS {
    uint64_t jobs = 0;               // jobs handed out to the units
    uint64_t picturesInFlight = 0;   // over those jobs, the sum of the DPB frames not yet complete
    uint32_t maxPicturesInFlight = 0;
    uint64_t idleNanoseconds = 0;    // time workers spent waiting to be woken
    uint64_t wakeUps = 0;            // idle workers woken
    uint64_t deferredRows = 0;       // rows that found a reference short of rows and went back
    // Stores of rows parsed ahead: those that exist now, their bytes, those slices hold now, and
    // the most they held at once.
    uint32_t rowStores = 0;
    uint64_t rowStoreBytes = 0;
    uint32_t rowStoresHeld = 0;
    uint32_t maxRowStoresHeld = 0;
};

class CH264FusionCore {
public:
    // workers: the number of worker threads the DPB is sized for; 0 counts as 1.
    explicit CH264FusionCore(uint32_t workers = 1);
    virtual ~CH264FusionCore();
    CH264FusionCore(const CH264FusionCore&) = delete;
    CH264FusionCore& operator=(const CH264FusionCore&) = delete;

    // Workers, unit lists and empty parameter-set tables; QV_ERROR_ALLOCATION when a unit cannot be
    // made or initialised. numThreads 0 leaves the count to the core: the processors this process
    // may use, and no more than the first picture's height can keep busy (a worker per
    // H264_ROWS_PER_WORKER macroblock rows), settled once the first slice names its sequence
    // parameter set and again after each Reset; the workers start only then. A count asked for is
    // held to the machine's processors.
    eQvStatus Initialize(const QuovantSoftware::VIDEO_DECODER_PARAMETERS& params);
    // Loads one sample and, once the due frame is converted into destination, QV_STATUS_OK; a
    // null source drains the DPB (QV_ERROR_END_OF_STREAM at its end).
    eQvStatus DecodeFrame(QuovantSoftware::IVideoSample* destination, QuovantSoftware::IMediaSample* source);
    eQvStatus Reset(bool deleteHeaders);
    // The stream description of the first frame not yet shown; QV_STATUS_DATA_ISNT_ENOUGH when
    // there is none.
    eQvStatus GetInfo(QV_VIDEO_STREAM_INFO& info) const;
    void Close();
    // The first unit of the worker's list that takes a job, or the job taken for it as it was
    // woken. A worker that finds none is counted idle until it is woken, so the decision and the
    // registration are one step under m_guard. afterJob: the worker has just finished a job,
    // which may have opened others; with its own next job taken, an idle helper is woken for
    // one more (a woken worker passes the wake on, so a change that opens several jobs reaches
    // as many workers and one that opens none wakes nobody), and worker 0 when a slice has been
    // completed since it began to wait.
    CH264ProcessingUnitBase* GetTask(size_t threadIdx, bool afterJob = false);
    // After a new picture: wakes an idle helper with a job taken for it, and worker 0 when a
    // slice has been completed since it began to wait. Takes m_guard.
    void WakeUpThreads(size_t threadIdx);
    // Counted by the workers around their waits.
    void AddIdleTime(uint64_t nanoseconds) { m_idleNanoseconds.fetch_add(nanoseconds, std::memory_order_relaxed); }
    H264_PIPELINE_COUNTERS GetPipelineCounters();
    // The workers decoding runs with; left to the core, the processors it may use until the first
    // slice settles the count.
    uint32_t WorkerCount() const { return m_numThreads; }

    // One sample: 0 loaded; 1 nothing usable (consumed); 2 call again with the same sample;
    // negative an error (the sample is consumed).
    eQvStatus LoadSource(QuovantSoftware::IMediaSample* pSource);
    eQvStatus ParseHeadersFindVLCData(H264_PARTIAL_SLICE_HEADER& partialSlcHeader, const uint8_t* pbSrc, size_t srcSize);
    eQvStatus ParseSequenceParamSet(const uint8_t* pbSrc, size_t srcSize);
    eQvStatus ParsePictureParamSet(const uint8_t* pbSrc, size_t srcSize);
    eQvStatus AddSeiMessageToPicture(const uint8_t* pbSrc, size_t srcSize);

    void SetDPBSize(const H264_SEQ_PARAM_SET_EXT& sps);
    // Pictures the output holds beyond what the stream's order needs while samples still come,
    // so that several decode at once: the workers besides the first, within the frames that may
    // exist; 0 with one worker, and when Initialize was not given a worker count.
    uint32_t OutputDelay() const;
    // Frames the output and the recycling inspect from the DPB's start while samples still come:
    // the DPB size, one more, and the delay, within the frames that may exist.
    uint32_t OutputWindow() const;
    eQvStatus PrepareDPB();
    eQvStatus SetDestination(QuovantSoftware::IVideoSample* destination, bool bNoMoreSourceData);

    CH264Frame* GetFreeFrame() { return m_freeFrames.empty() ? nullptr : m_freeFrames.front().get(); }
    CH264Slice* GetFreeSlice();
    std::list<std::unique_ptr<CH264Memory>>::iterator GetFreeMemoryPiece(size_t bytes);
    // Gives the frame's slices and payloads back to the pools and resets it; countersRaised says
    // whether its slices hold counts on their references (a frame that reached the DPB).
    eQvStatus PurgeFrame(CH264Frame* frame, bool countersRaised = true);

    const H264_SEQ_PARAM_SET_EXT* SeqParamSet(size_t id) const { return id < m_seqParamSet.size() ? m_seqParamSet[id].get() : nullptr; }
    const H264_PIC_PARAM_SET_EXT* PicParamSet(size_t id) const { return id < m_picParamSet.size() ? m_picParamSet[id].get() : nullptr; }
    // What a slice naming a picture parameter set that is not stored answers: the refusal its id
    // recorded (a set this decoder does not take), else a missing set.
    eQvStatus MissingPicParamSet(size_t id) const {
        return id < m_picRefusal.size() && m_picRefusal[id] != QV_STATUS_OK ? m_picRefusal[id] : QV_ERROR_FAILED;
    }

    std::vector<std::list<std::unique_ptr<CH264ProcessingUnitBase>>> m_performers;
    std::vector<std::unique_ptr<CH264Thread>> m_threads;
    CH264BreakProcessingUnit* m_pBreakUnit = nullptr;
    std::mutex m_guard;
    uint32_t m_numThreads;
    uint32_t m_ordinalFrameNum = 0;
    std::array<std::unique_ptr<H264_SEQ_PARAM_SET_EXT>, MAX_NUM_SEQ_PARAM_SETS> m_seqParamSet;
    std::array<std::unique_ptr<H264_PIC_PARAM_SET_EXT>, MAX_NUM_PIC_PARAM_SETS> m_picParamSet;
    std::list<std::unique_ptr<CH264Frame>> m_freeFrames;
    std::list<std::unique_ptr<CH264Slice>> m_freeSlices;
    std::list<std::unique_ptr<CH264Memory>> m_freeMemory;
    // Shared by the decoding units; kRowStoresPerWorker for each worker at most.
    H264RowStores m_rowStores;
    static constexpr uint32_t kRowStoresPerWorker = 2;
    std::list<std::unique_ptr<CH264Frame>> m_dpb;
    uint32_t m_dpbSize = 1;
    uint32_t m_dpbExtra = 0;
    uint32_t m_dpbAllocated = 0;
    // The SPS the last loaded slice named, MAX_NUM_SEQ_PARAM_SETS before any: a set of another id
    // stored meanwhile waits for a slice to name it before its buffer size counts.
    uint32_t m_activeSeqParamSetId = MAX_NUM_SEQ_PARAM_SETS;
    // Why an id holds no set: a set of a kind the decoder does not decode (-8) is remembered so
    // that its slices are refused as unsupported rather than as missing their headers.
    std::array<eQvStatus, MAX_NUM_SEQ_PARAM_SETS> m_seqRefusal{};
    std::array<eQvStatus, MAX_NUM_PIC_PARAM_SETS> m_picRefusal{};

    // Picture assembly (the frame being assembled is the head of m_freeFrames).
    // PrepareFrame: 0 the picture is set up; 3 a pending picture must be completed first (an
    // unpaired first field, or a frame it set up for a frame_num gap, hdr rewritten to it); or
    // the failure of SetPictureParameters.
    virtual eQvStatus PrepareFrame(H264_PARTIAL_SLICE_HEADER& hdr);
    // Stores one slice unit and sets the slice up with its reference lists: 0; -7 no memory or
    // slice object; -17 its PPS or SPS is not stored; -1 a slice that names another PPS than the
    // picture's, another structure, or does not start above the previous slice; or the failure
    // of the slice header or of its lists.
    virtual eQvStatus AddSliceToPicture(const uint8_t* pbSrc, size_t srcSize);
    // Whether a processor exists for the slice's picture: 0, or -8 for a kind not decoded yet.
    virtual eQvStatus CheckSliceDecodable(const CH264Picture& picture, const CH264Slice& slice) const;
    // Hands the complete frame to the DPB: 0; 1 nothing to complete, or its buffers could not be
    // made (the frame is purged).
    virtual eQvStatus FinalizePicture();
    void DecodePicOrderCountType0(CH264Frame* pFrame, const H264_SEQ_PARAM_SET& sps, const H264_PARTIAL_SLICE_HEADER& hdr);
    void DecodePicOrderCountType1(CH264Frame* pFrame, const H264_SEQ_PARAM_SET_EXT& sps, const H264_PARTIAL_SLICE_HEADER& hdr);
    void DecodePicOrderCountType2(CH264Frame* pFrame, const H264_SEQ_PARAM_SET& sps, const H264_PARTIAL_SLICE_HEADER& hdr);

    // Reference marking of the picture just loaded (clause 8.2.5); always 0.
    virtual eQvStatus MarkReferences(const H264_SLICE_HEADER_INFO& info);
    void MarkReferencesIDR(const H264_SLICE_HEADER_INFO& info);
    void MarkReferencesSlidingWindow(const H264_SLICE_HEADER_INFO& info);
    void MarkReferencesAdaptiveMarking(const H264_SLICE_HEADER_INFO& info);
    bool IsThereFreeBuffer(const H264_SLICE_HEADER_INFO& info) const;
    void MarkShortRefAsUnused(int64_t picNum, unsigned field_mode_flag);
    void MarkLongRefAsUnused(int64_t longTermPicNum, unsigned field_mode_flag);
    void MarkLongRefAsUnused(int64_t picNum, int32_t longTermFrameIdx, unsigned field_mode_flag);
    void MarkShortRefAsLong(int64_t picNum, int32_t longTermFrameIdx, unsigned field_mode_flag, unsigned bottom_field_flag);
    void MarkLongRefsAsUnused(int32_t maxLongTermFrameIdx);
    void MarkAllAsUnused();
    void MarkCurrAsLong(int32_t longTermFrameIdx, unsigned field_mode_flag, unsigned fieldNum);

    // Reference lists of one slice (clause 8.2.4): 0, or -1 when a P or B slice has no
    // reference picture at all.
    eQvStatus ReorderSetReferences(CH264Slice* pSlice);
    void ResetDPBPicNumbers(int32_t frame_num, int32_t MaxFrameNum, unsigned bottom_field_flag);
    void ResetDPBPicNumber(int32_t frame_num, unsigned bottom_field_flag);
    eQvStatus ReorderInitPFrame(CH264Slice* pSlice);
    eQvStatus ReorderInitBFrame(CH264Slice* pSlice);
    eQvStatus ReorderInitPField(CH264Slice* pSlice, eH264FieldIndex fieldParity);
    eQvStatus ReorderInitBField(CH264Slice* pSlice, eH264FieldIndex fieldParity);
    // Fill steps of the initial lists, from the frames of m_dpb (one picture per number or
    // count; nothing written beyond entry 31). Frames: the short-term frames in descending
    // PicNum below maxPicNum, or by count beyond lastPicOrderCnt (ascending: above it; else
    // below it, descending), or the long-term frames in ascending LongTermPicNum above
    // minLongTermPicNum; each returns the next write index. Fields: same-parity fields at
    // idxSameParity, idxSameParity + 2, ..., opposite-parity fields at idxOppositeParity, ...;
    // short-term by descending PicNum (P) or by their frames' count (B, cursors carried on),
    // long-term by ascending LongTermFrameIdx.
    uint32_t ReorderFillShortRefFramesList(CH264Picture** pRefPicList, uint32_t writeIdx, int64_t maxPicNum);
    uint32_t ReorderFillShortRefFramesList(CH264Picture** pRefPicList, uint32_t writeIdx, bool bAscending,
                                           int64_t lastPicOrderCnt);
    uint32_t ReorderFillLongRefFramesList(CH264Picture** pRefPicList, uint32_t writeIdx, int64_t minLongTermPicNum);
    void ReorderFillShortRefFieldsList(CH264Picture** pRefPicList, uint32_t idxSameParity, uint32_t idxOppositeParity,
                                       eH264FieldIndex fieldParity);
    void ReorderFillShortRefFieldsList(CH264Picture** pRefPicList, uint32_t& idxSameParity, uint32_t& idxOppositeParity,
                                       eH264FieldIndex fieldParity, bool bAscending, int64_t lastPicOrderCnt);
    void ReorderFillLongRefFieldsList(CH264Picture** pRefPicList, uint32_t idxSameParity, uint32_t idxOppositeParity,
                                      eH264FieldIndex fieldParity);
    eQvStatus ReorderReferenceList(CH264Slice* pSlice, unsigned listNum);
    // The buffered picture with that number and exact marking (1 also finds frames inserted for
    // gaps); null when there is none.
    CH264Picture* ReorderGetReference(int64_t refNum, eH264ReferenceType refType, unsigned field_pic_flag);

    // The picture the sample loads into: the frame, or its field being loaded.
    CH264Picture& TargetPicture(CH264Frame& frame);

    // Picture order count and frame_num state (clause 8.2.1), and the counts last computed.
    uint32_t prevPicOrderCntMsb = 0;
    uint32_t prevPicOrderCntLsb = 0;
    uint32_t prevFrameNumOffset = 0;
    uint32_t prevFrameNum = 0;
    uint32_t PrevRefFrameNum = 0;
    int32_t PicOrderCnt = 0;
    int32_t TopFieldOrderCnt = 0;
    int32_t BottomFieldOrderCnt = 0;
    // The largest long-term frame index operations 3 and 6 may give; -1 none.
    int32_t MaxLongTermFrameIdx = H264_MAX_LONG_TERM_FRAME_IDX;

protected:
    // The one factory of the unit lists: worker t's units in hand-out order. Worker 0's list must
    // hold the break unit. The core's own form gives worker 0 its break unit and nothing else;
    // the conversion, deblocking and row units join it here.
    virtual eQvStatus BuildUnits(size_t t, std::list<std::unique_ptr<CH264ProcessingUnitBase>>& units);
    // Worker 0's task loop on the caller's thread: until a unit ends it, or no unit has a job.
    void RunMainWorker();
    // Workers 1 and up: started once the units exist, stopped before anything they may touch
    // changes hands (Reset, Close, destruction).
    eQvStatus AllocateThreads();
    void StopThreads();

private:
    // Under m_guard.
    // The first unit of worker t's list that takes a job, counted; changed: a unit gave a slice
    // up while looking.
    CH264ProcessingUnitBase* ClaimLocked(size_t t, bool& changed);
    void WakeOneLocked(size_t except);
    void WakeMainIfDueLocked();
    size_t PendingSlicesLocked() const;

    // Idle workers, under m_guard: 1 while a worker waits for a job; m_woken marks a worker woken
    // to look for one. m_mainIdlePending is the number of pending slices when worker 0 began to
    // wait: its break and conversion units only change their answer once a slice completes.
    std::vector<uint8_t> m_idle;
    std::vector<uint8_t> m_woken;
    // The job taken for an idle helper as it was woken, which its next GetTask returns.
    std::vector<CH264ProcessingUnitBase*> m_handed;
    size_t m_mainIdlePending = 0;
    bool m_holdForWorkers = false;  // the caller named more than one worker
    // A P or B slice was kept since Initialize or Reset: with the count left to choose, pictures
    // are held for the workers from then on.
    bool m_interSeen = false;
    // The count is the core's to choose (numThreads 0), and m_chooseWorkers while the picture size
    // it depends on is not known yet.
    bool m_leftToChoose = false;
    bool m_chooseWorkers = false;
    // The unit lists of m_numThreads workers in place of the current ones, which stay when a unit
    // cannot be made.
    eQvStatus BuildPerformers();
    // With the count left to choose and no worker running: the workers the picture of that SPS can
    // use, the unit lists rebuilt when the count changes.
    void ChooseWorkers(const H264_SEQ_PARAM_SET& sps);
    H264_PIPELINE_COUNTERS m_counters;  // under m_guard, but for the idle time
    std::atomic<uint64_t> m_idleNanoseconds{0};

    bool OrdinalInUse(uint32_t n) const;
    // Moves the first shown frame of the DPB window that is unused for reference and
    // unreferenced to the free list; false when there is none.
    bool RecycleShownFrame();
    void ResetPictureOrderState();
    // Releases buffered frames while more frames are references than the SPS allows.
    void BoundReferenceFrames(const H264_SEQ_PARAM_SET& sps);
    void FillFieldSets(CH264Slice* pSlice, unsigned listNum);
};

// Macroblock rows of a picture's height per worker, when the core chooses the count: rows of a
// picture decode as a wavefront, and workers beyond a third of them mostly wait for the rows
// above theirs.
inline constexpr uint32_t H264_ROWS_PER_WORKER = 3;

// The largest number of frames the DPB may hold beyond its size; the size plus the extra stays
// within 128 so that the 7-bit ordinals of live frames are distinct.
inline constexpr uint32_t H264_MAX_DPB_EXTRA_REFS = 32;
inline constexpr uint32_t H264_MAX_FRAMES = 128;
