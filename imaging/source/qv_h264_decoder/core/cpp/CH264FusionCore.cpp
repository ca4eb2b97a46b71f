// The loader, the parameter-set tables, the pools and the decoded picture buffer.
#include "qv_h264_decoder/core/CH264FusionCore.h"


#include <algorithm>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "qv_basic/qv_basic_find_start_code.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_h264_decoder/headers/qv_h264_param_sets.h"
#include "qv_h264_decoder/headers/qv_h264_sei.h"
#include "qv_h264_decoder/headers/qv_h264_slice_header.h"
#include "qv_h264_decoder/headers/qv_h264_stream_info.h"

using namespace QuovantSoftware;

namespace {

// A header unit copied without emulation prevention, with guard bytes behind it.
struct HeaderCopy {
    eQvStatus Make(const uint8_t* pbSrc, size_t srcSize, uint8_t guard) {
        try {
            buf.assign(srcSize + SOURCE_SAFE_GUARD, guard);
        } catch (const std::bad_alloc&) {
            return QV_ERROR_ALLOCATION;
        }
        qvRemovePreventionBytes(buf.data(), size, pbSrc, srcSize);
        std::memset(buf.data() + size, guard, buf.size() - size);
        return QV_STATUS_OK;
    }
    std::vector<uint8_t> buf;
    size_t size = 0;
};

// Records why a parameter set was refused under the id it carries (an Exp-Golomb code idOffset
// bytes into the copy), unless a set of that id is already stored: that one stays in place, and
// slices of an id never stored answer the refusal rather than a missing set. False when the id
// cannot be read.
template <class Sets, class Refusals>
bool RecordRefusal(const HeaderCopy& copy, size_t idOffset, const Sets& sets, Refusals& refusals, eQvStatus refusal) {
    if (copy.size <= idOffset)
        return false;
    H264_BIT_STREAM bs;
    InitializeBitStream(bs, copy.buf.data() + idOffset, copy.buf.data() + copy.size);
    try {
        const uint32_t id = GetUExpGolombCode(bs);
        if (id < refusals.size() && !sets[id])
            refusals[id] = refusal;
        return true;
    } catch (int) {
        return false;
    }
}

struct UnitCursor {
    const uint8_t* p;
    size_t left;
    // The next unit from a start code to the next one (or the end).
    bool Next(const uint8_t*& unit, size_t& unitSize) {
        if (left < 4)
            return false;
        const uint8_t* next = p + 3;
        size_t nextLeft = left - 3;
        qvFindStartCode(&next, &nextLeft);
        unit = p;
        unitSize = size_t(next - p);
        p = next;
        left = nextLeft;
        return true;
    }
};

uint32_t NalType(const uint8_t* unit) { return unit[3] & 0x1F; }
bool Forbidden(const uint8_t* unit) { return (unit[3] & 0x80) != 0; }

}  // namespace

CH264FusionCore::CH264FusionCore(uint32_t workers) : m_numThreads(workers == 0 ? 1 : workers) {}

CH264FusionCore::~CH264FusionCore() { StopThreads(); }

eQvStatus CH264FusionCore::AllocateThreads() {
    if (!m_threads.empty())
        return QV_STATUS_OK;
    try {
        for (size_t t = 0; t < m_numThreads; ++t)
            m_threads.push_back(std::make_unique<CH264Thread>(*this, t));
    } catch (const std::bad_alloc&) {
        m_threads.clear();
        return QV_ERROR_ALLOCATION;
    }
    for (auto& t : m_threads) {
        if (t->Initialize() != QV_STATUS_OK) {
            StopThreads();
            return QV_ERROR_ALLOCATION;
        }
    }
    return QV_STATUS_OK;
}

void CH264FusionCore::StopThreads() {
    for (auto& t : m_threads)
        t->Close();
    m_threads.clear();
    // A job taken for a worker that was stopped before it woke is run here, so that no slice
    // is left with a row taken and never done.
    std::vector<CH264ProcessingUnitBase*> handed;
    {
        std::lock_guard<std::mutex> lock(m_guard);
        handed.swap(m_handed);
        m_idle.clear();
        m_woken.clear();
    }
    for (CH264ProcessingUnitBase* u : handed) {
        if (u == nullptr)
            continue;
        try {
            u->DoJob();
        } catch (...) {
            u->HandleError();
        }
    }
}

size_t CH264FusionCore::PendingSlicesLocked() const {
    size_t n = 0;
    for (const auto& f : m_dpb)
        n += f->m_slices.size() + f->m_fields[0].m_slices.size() + f->m_fields[1].m_slices.size();
    return n;
}

void CH264FusionCore::WakeOneLocked(size_t except) {
    // Helpers first, each woken with the job it is to run already taken for it, so that no
    // helper wakes to find nothing: on a virtual machine a processor that went idle and is
    // woken again costs far more than the look. Worker 0 is woken for its own units by
    // WakeMainIfDueLocked, and here only when no helper is idle.
    const size_t n = std::min(m_idle.size(), m_threads.size());
    bool helperIdle = false;
    for (size_t t = 1; t < n; ++t) {
        if (t == except || !m_idle[t])
            continue;
        helperIdle = true;
        bool changed = false;
        CH264ProcessingUnitBase* job = ClaimLocked(t, changed);
        if (changed)
            WakeMainIfDueLocked();
        if (job == nullptr)
            return;  // the helpers' lists are alike: none of them would find one
        m_handed[t] = job;
        m_idle[t] = 0;
        m_woken[t] = 1;
        m_threads[t]->WakeUp();
        ++m_counters.wakeUps;
        return;
    }
    if (!helperIdle && n > 0 && except != MAIN_THREAD && m_idle[MAIN_THREAD]) {
        m_idle[MAIN_THREAD] = 0;
        m_woken[MAIN_THREAD] = 1;
        m_threads[MAIN_THREAD]->WakeUp();
        ++m_counters.wakeUps;
    }
}

void CH264FusionCore::WakeMainIfDueLocked() {
    if (m_idle.empty() || !m_idle[MAIN_THREAD] || PendingSlicesLocked() >= m_mainIdlePending)
        return;
    m_idle[MAIN_THREAD] = 0;
    m_woken[MAIN_THREAD] = 1;
    m_threads[MAIN_THREAD]->WakeUp();
    ++m_counters.wakeUps;
}

H264_PIPELINE_COUNTERS CH264FusionCore::GetPipelineCounters() {
    std::lock_guard<std::mutex> lock(m_guard);
    H264_PIPELINE_COUNTERS c = m_counters;
    c.idleNanoseconds = m_idleNanoseconds.load(std::memory_order_relaxed);
    for (const auto& units : m_performers)
        for (const auto& u : units)
            c.deferredRows += u->DeferredRows();
    c.rowStores = m_rowStores.Count();
    c.rowStoreBytes = m_rowStores.Bytes();
    c.rowStoresHeld = m_rowStores.Held();
    c.maxRowStoresHeld = m_rowStores.MaxHeld();
    return c;
}

void CH264FusionCore::WakeUpThreads(size_t threadIdx) {
    std::lock_guard<std::mutex> lock(m_guard);
    if (m_threads.size() < 2)
        return;
    WakeOneLocked(threadIdx);
    WakeMainIfDueLocked();
}

eQvStatus CH264FusionCore::Initialize(const VIDEO_DECODER_PARAMETERS& params) {
    Close();
    m_leftToChoose = params.numThreads == 0;
    m_chooseWorkers = m_leftToChoose;
    // A count asked for is held to the machine's processors, not to the process's: a caller may
    // know better than the mask it runs under.
    m_numThreads = m_leftToChoose ? std::max(1u, qvGetNumberOfUsableProcessors())
                                  : std::min(params.numThreads, std::max(1u, std::thread::hardware_concurrency()));
    // A caller that leaves the count to the decoder keeps the output of one worker while the
    // stream is intra: call k + 1 gives picture k whatever the machine. Its pictures' rows wait
    // on nothing but their own, and more pictures in flight gained nothing.
    m_holdForWorkers = params.numThreads > 1;
    m_interSeen = false;
    return BuildPerformers();
}

eQvStatus CH264FusionCore::BuildPerformers() {
    std::vector<std::list<std::unique_ptr<CH264ProcessingUnitBase>>> performers;
    CH264BreakProcessingUnit* breakUnit = nullptr;
    try {
        performers.resize(m_numThreads);
        for (size_t t = 0; t < m_numThreads; ++t) {
            auto& units = performers[t];
            if (BuildUnits(t, units) != QV_STATUS_OK)
                return QV_ERROR_ALLOCATION;
            for (auto& u : units) {
                if (u->Initialize() != QV_STATUS_OK)
                    return QV_ERROR_ALLOCATION;
                u->ShareRowStores(m_rowStores);
                if (t == MAIN_THREAD && breakUnit == nullptr)
                    breakUnit = dynamic_cast<CH264BreakProcessingUnit*>(u.get());
            }
        }
    } catch (const std::bad_alloc&) {
        return QV_ERROR_ALLOCATION;
    }
    if (breakUnit == nullptr)
        return QV_ERROR_NOT_INITIALIZED;
    m_performers.swap(performers);
    m_pBreakUnit = breakUnit;
    m_rowStores.SetLimit(kRowStoresPerWorker * m_numThreads);
    return QV_STATUS_OK;
}

void CH264FusionCore::ChooseWorkers(const H264_SEQ_PARAM_SET& sps) {
    if (!m_chooseWorkers || !m_threads.empty())
        return;
    m_chooseWorkers = false;
    // Asked again: a Reset may come long after Initialize, under another mask or quota.
    const uint32_t usable = std::max(1u, qvGetNumberOfUsableProcessors());
    const uint64_t rows = (uint64_t(sps.pic_height_in_map_units_minus1) + 1) * (2 - sps.frame_mbs_only_flag);
    const uint32_t workers = uint32_t(std::clamp<uint64_t>(rows / H264_ROWS_PER_WORKER, 1, usable));
    if (workers == m_numThreads)
        return;
    const uint32_t before = m_numThreads;
    m_numThreads = workers;
    // Without the units of the new count the core goes on with those it has.
    if (BuildPerformers() != QV_STATUS_OK)
        m_numThreads = before;
}

void CH264FusionCore::Close() {
    StopThreads();
    m_performers.clear();
    m_pBreakUnit = nullptr;
    while (!m_dpb.empty()) {
        PurgeFrame(m_dpb.front().get());
        m_freeFrames.splice(m_freeFrames.begin(), m_dpb, m_dpb.begin());
    }
    for (auto& s : m_seqParamSet) s.reset();
    for (auto& p : m_picParamSet) p.reset();
    m_seqRefusal.fill(QV_STATUS_OK);
    m_picRefusal.fill(QV_STATUS_OK);
    m_freeFrames.clear();
    m_freeSlices.clear();
    m_freeMemory.clear();
    m_rowStores.Clear();
    m_dpbSize = 1;
    m_dpbExtra = 0;
    m_dpbAllocated = 0;
    m_activeSeqParamSetId = MAX_NUM_SEQ_PARAM_SETS;
    m_ordinalFrameNum = 0;
    ResetPictureOrderState();
}

eQvStatus CH264FusionCore::Reset(bool deleteHeaders) {
    // No worker may hold a job of a frame that is purged; the next DecodeFrame starts them again.
    StopThreads();
    std::list<std::unique_ptr<CH264Frame>> frames;
    while (!m_dpb.empty()) {
        PurgeFrame(m_dpb.front().get());
        frames.splice(frames.end(), m_dpb, m_dpb.begin());
    }
    m_freeFrames.splice(m_freeFrames.begin(), frames);
    // The next stream's rows may be of another size.
    m_rowStores.Clear();
    if (deleteHeaders) {
        for (auto& s : m_seqParamSet) s.reset();
        for (auto& p : m_picParamSet) p.reset();
        m_seqRefusal.fill(QV_STATUS_OK);
        m_picRefusal.fill(QV_STATUS_OK);
    }
    m_activeSeqParamSetId = MAX_NUM_SEQ_PARAM_SETS;
    m_ordinalFrameNum = 0;
    ResetPictureOrderState();
    // The next stream's pictures may be of another size, and may be intra.
    m_chooseWorkers = m_leftToChoose;
    m_interSeen = false;
    return QV_STATUS_OK;
}

eQvStatus CH264FusionCore::GetInfo(QV_VIDEO_STREAM_INFO& info) const {
    for (const auto& f : m_dpb) {
        if (f->m_isShown)
            continue;
        // A frame object once used for a frame picture keeps that picture's copies: a field
        // pair is described by its first field's.
        const CH264Picture& source = f->m_picStructure == H264_PIC_FRAME ? *f : f->m_fields[f->m_firstFieldIdx];
        return qvFillH264VideoStreamInfo(info, source.m_seqParamSet, source.m_picParamSet);
    }
    return QV_STATUS_DATA_ISNT_ENOUGH;
}

CH264ProcessingUnitBase* CH264FusionCore::ClaimLocked(size_t t, bool& changed) {
    CH264ProcessingUnitBase* found = nullptr;
    // A unit that gives a slice up while looking (no processor, references that do not fit) may
    // have opened a job for a unit earlier in the list: the list is offered again.
    for (int pass = 0; pass < 4 && found == nullptr; ++pass) {
        bool changedNow = false;
        for (auto& u : m_performers[t]) {
            const bool accepted = u->LoadJob(m_dpb);
            changedNow = u->TakeStateChange() || changedNow;
            if (accepted) {
                found = u.get();
                break;
            }
        }
        changed = changed || changedNow;
        if (!changedNow)
            break;
    }
    if (found != nullptr) {
        uint32_t inFlight = 0;
        for (const auto& f : m_dpb)
            inFlight += f->IsReady() ? 0 : 1;
        ++m_counters.jobs;
        m_counters.picturesInFlight += inFlight;
        m_counters.maxPicturesInFlight = std::max(m_counters.maxPicturesInFlight, inFlight);
    }
    return found;
}

CH264ProcessingUnitBase* CH264FusionCore::GetTask(size_t threadIdx, bool afterJob) {
    std::lock_guard<std::mutex> lock(m_guard);
    if (threadIdx >= m_performers.size())
        return nullptr;
    if (m_idle.size() != m_threads.size()) {
        m_idle.assign(m_threads.size(), 0);
        m_woken.assign(m_threads.size(), 0);
        m_handed.assign(m_threads.size(), nullptr);
    }
    const bool helpers = m_threads.size() > 1 && threadIdx < m_threads.size();
    const bool woken = helpers && m_woken[threadIdx];
    bool changed = false;
    CH264ProcessingUnitBase* found = nullptr;
    if (helpers) {
        m_woken[threadIdx] = 0;
        found = m_handed[threadIdx];
        m_handed[threadIdx] = nullptr;
    }
    if (found == nullptr)
        found = ClaimLocked(threadIdx, changed);
    if (!helpers)
        return found;
    if (found == nullptr) {
        m_idle[threadIdx] = 1;
        if (threadIdx == MAIN_THREAD)
            m_mainIdlePending = PendingSlicesLocked();
    }
    // The worker's own next job comes first: what a finished job opened beyond it goes to an
    // idle worker, and a worker that found nothing proves there is nothing for the others.
    if (changed || (found != nullptr && (woken || afterJob)))
        WakeOneLocked(threadIdx);
    if (changed || afterJob)
        WakeMainIfDueLocked();
    return found;
}

void CH264FusionCore::RunMainWorker() {
    // Worker 0 runs on the caller's thread until a unit ends its loop; alone, it also ends when
    // no unit has a job, since nothing else could make one.
    if (!m_threads.empty())
        m_threads[MAIN_THREAD]->DoJob();
}

eQvStatus CH264FusionCore::DecodeFrame(IVideoSample* destination, IMediaSample* source) {
    if (m_performers.empty() || m_pBreakUnit == nullptr)
        return QV_ERROR_NOT_INITIALIZED;
    // A count still to be chosen waits for the first slice; until then the DPB holds nothing to
    // work on.
    if (!m_chooseWorkers && AllocateThreads() != QV_STATUS_OK)
        return QV_ERROR_ALLOCATION;
    if (PrepareDPB() == QV_ERROR_RESOURCE_LOCKED) {
        m_pBreakUnit->SetCondition(BREAK_AT_FREE_FRAME);
        RunMainWorker();
        // No frame to be had yet (a DPB shrunk by a new SPS still holds frames due for output)
        // is answered as on the first try: the loader asks for the sample again.
        if (const eQvStatus r = PrepareDPB(); r != QV_STATUS_OK && r != QV_ERROR_ALLOCATION)
            return r;
    }
    eQvStatus r = LoadSource(source);
    while (r == QV_STATUS_DATA_ISNT_ENOUGH && source != nullptr && source->GetDataSize() != 0)
        r = LoadSource(source);
    if (r != QV_STATUS_OK && r != QV_STATUS_DATA_ISNT_ENOUGH && r != QV_STATUS_BUFFER_ISNT_ENOUGH)
        return r;
    // A frame in the DPB is decoded with the count there is, chosen or not.
    if (!m_dpb.empty())
        m_chooseWorkers = false;
    if (!m_chooseWorkers && AllocateThreads() != QV_STATUS_OK)
        return QV_ERROR_ALLOCATION;
    const eQvStatus out = SetDestination(destination, source == nullptr);
    if (m_numThreads > 1 && out != QV_STATUS_OK)
        return out;
    m_pBreakUnit->SetCondition(BREAK_AT_NOTHING_TO_DO);
    RunMainWorker();
    // A conversion that failed gave its frame up; the caller learns why.
    for (auto& u : m_performers[MAIN_THREAD])
        if (const eQvStatus c = u->TakeStatus(); c != QV_STATUS_OK && out == QV_STATUS_OK)
            return c;
    if (out == QV_STATUS_OK) {
        // The conversion unit clears the job once the picture is in the destination; a job
        // still standing means nothing converted it, which must not read as success.
        for (auto& f : m_dpb) {
            if (f->m_cnvCtx.pPicDst == destination) {
                f->m_cnvCtx = {};
                return QV_ERROR_NOT_IMPLEMENTED;
            }
        }
    }
    return out;
}

CH264Picture& CH264FusionCore::TargetPicture(CH264Frame& frame) {
    if (frame.m_frameStructure == H264_PIC_FIELD_PAIR)
        return frame.m_fields[uint32_t(frame.m_firstFieldIdx) ^ (frame.m_numFields & 1)];
    return frame;
}

eQvStatus CH264FusionCore::ParseSequenceParamSet(const uint8_t* pbSrc, size_t srcSize) {
    HeaderCopy copy;
    if (const eQvStatus r = copy.Make(pbSrc, srcSize, 0xFF); r != QV_STATUS_OK)
        return r;
    auto sps = std::unique_ptr<H264_SEQ_PARAM_SET_EXT>(new (std::nothrow) H264_SEQ_PARAM_SET_EXT);
    if (!sps)
        return QV_ERROR_ALLOCATION;
    eQvStatus r = qvDecodeH264SequenceParamSet(sps.get(), copy.buf.data(), copy.size);
    if (r == QV_STATUS_OK && (sps->profile_idc == H264_CAVLC_444 || sps->profile_idc == H264_HIGH_444))
        r = QV_ERROR_UNSUPPORTED;
    if (r != QV_STATUS_OK) {
        // The id is the fourth field, after the unit header and three bytes.
        if (r == QV_ERROR_UNSUPPORTED)
            RecordRefusal(copy, 7, m_seqParamSet, m_seqRefusal, r);
        return r;
    }
    m_seqRefusal[sps->seq_parameter_set_id] = QV_STATUS_OK;
    auto& slot = m_seqParamSet[sps->seq_parameter_set_id];
    if (slot)
        *slot = *sps;
    else
        slot = std::move(sps);
    if (m_activeSeqParamSetId == MAX_NUM_SEQ_PARAM_SETS || m_activeSeqParamSetId == slot->seq_parameter_set_id)
        SetDPBSize(*slot);
    return QV_STATUS_OK;
}

eQvStatus CH264FusionCore::ParsePictureParamSet(const uint8_t* pbSrc, size_t srcSize) {
    HeaderCopy copy;
    if (const eQvStatus r = copy.Make(pbSrc, srcSize, 0xFF); r != QV_STATUS_OK)
        return r;
    // The id is the first field, after the unit header.
    auto refuse = [&](eQvStatus refusal) { return RecordRefusal(copy, 4, m_picParamSet, m_picRefusal, refusal); };
    const uint32_t spsId = qvGetSeqParamSetIndexOfPicParamSet(copy.buf.data(), copy.size);
    const H264_SEQ_PARAM_SET_EXT* sps = SeqParamSet(spsId);
    if (sps == nullptr || sps->seq_parameter_set_id != spsId) {
        if (spsId < MAX_NUM_SEQ_PARAM_SETS && m_seqRefusal[spsId] != QV_STATUS_OK && refuse(m_seqRefusal[spsId]))
            return m_seqRefusal[spsId];
        return QV_ERROR_FAILED;
    }
    auto pps = std::unique_ptr<H264_PIC_PARAM_SET_EXT>(new (std::nothrow) H264_PIC_PARAM_SET_EXT);
    if (!pps)
        return QV_ERROR_ALLOCATION;
    if (const eQvStatus r = qvDecodeH264PictureParamSet(pps.get(), copy.buf.data(), copy.size, sps); r != QV_STATUS_OK) {
        // Slice groups and the like: a set this decoder does not take, not a damaged one.
        if (r == QV_ERROR_UNSUPPORTED)
            refuse(r);
        return r;
    }
    m_picRefusal[pps->pic_parameter_set_id] = QV_STATUS_OK;
    auto& slot = m_picParamSet[pps->pic_parameter_set_id];
    if (slot)
        *slot = *pps;
    else
        slot = std::move(pps);
    return QV_STATUS_OK;
}

eQvStatus CH264FusionCore::ParseHeadersFindVLCData(H264_PARTIAL_SLICE_HEADER& hdr, const uint8_t* pbSrc, size_t srcSize) {
    UnitCursor cursor{pbSrc, srcSize};
    if (qvFindStartCode(&cursor.p, &cursor.left) != QV_STATUS_OK)
        return QV_STATUS_DATA_ISNT_ENOUGH;
    const uint8_t* unit;
    size_t unitSize;
    while (cursor.Next(unit, unitSize)) {
        const uint32_t type = NalType(unit);
        if (type >= NAL_CODED_SLICE_NON_IDR && type <= NAL_CODED_SLICE_IDR) {
            if (unitSize <= 4)
                return QV_STATUS_DATA_ISNT_ENOUGH;
            if (type == NAL_CODED_SLICE_PART_A)
                return QV_ERROR_UNSUPPORTED;  // data partitions are not decoded
            if (type != NAL_CODED_SLICE_NON_IDR && type != NAL_CODED_SLICE_IDR)
                continue;
            // The front of the unit with guard bytes behind it: the partial header of a valid
            // slice ends well within it, and no read leaves the copy.
            HeaderCopy copy;
            if (const eQvStatus r = copy.Make(unit, std::min<size_t>(unitSize, 256), 0xFF); r != QV_STATUS_OK)
                return r;
            H264_BIT_STREAM bs;
            InitializeBitStream(bs, copy.buf.data(), copy.buf.data() + copy.size);
            const uint32_t ppsId = qvGetPicParamSetIndexOfSlice(bs);
            const H264_PIC_PARAM_SET_EXT* pps = PicParamSet(ppsId);
            if (pps == nullptr || pps->pic_parameter_set_id != ppsId)
                return MissingPicParamSet(ppsId);
            const H264_SEQ_PARAM_SET_EXT* sps = SeqParamSet(pps->seq_parameter_set_id);
            if (sps == nullptr || sps->seq_parameter_set_id != pps->seq_parameter_set_id)
                return QV_ERROR_FAILED;
            InitializeBitStream(bs, copy.buf.data(), copy.buf.data() + copy.size);
            const eQvStatus r = qvDecodeH264PartialSliceHeader(hdr, bs, *sps, *pps);
            if (r == QV_STATUS_OK) {
                m_activeSeqParamSetId = sps->seq_parameter_set_id;
                ChooseWorkers(*sps);  // before the DPB, whose extra frames follow the count
                SetDPBSize(*sps);  // the SPS in force, whichever was stored last
            }
            return r;
        }
        if (type == NAL_SEQ_PARAM_SET)
            ParseSequenceParamSet(unit, unitSize);
        else if (type == NAL_PIC_PARAM_SET)
            ParsePictureParamSet(unit, unitSize);
    }
    return QV_STATUS_DATA_ISNT_ENOUGH;
}

eQvStatus CH264FusionCore::AddSeiMessageToPicture(const uint8_t* pbSrc, size_t srcSize) {
    CH264Frame* frame = GetFreeFrame();
    if (frame == nullptr)
        return QV_STATUS_OK;
    HeaderCopy copy;
    if (copy.Make(pbSrc, srcSize, 0x00) != QV_STATUS_OK)
        return QV_STATUS_OK;
    CH264Picture& target = TargetPicture(*frame);
    qvWalkH264SEIMessages(target.m_seiPicTimig, copy.buf.data(), copy.size, target.m_seqParamSet);
    return QV_STATUS_OK;
}

eQvStatus CH264FusionCore::LoadSource(IMediaSample* pSource) {
    CH264Frame* frame = GetFreeFrame();
    if (frame == nullptr)
        return QV_STATUS_BUFFER_ISNT_ENOUGH;
    if (pSource == nullptr) {
        if (frame->m_frameStructure == H264_PIC_FIELD_PAIR && frame->m_numFields == 1)
            FinalizePicture();
        return QV_STATUS_BUFFER_ISNT_ENOUGH;
    }
    const size_t dataSize = pSource->GetDataSize();
    if (dataSize == 0)
        return QV_STATUS_DATA_ISNT_ENOUGH;
    const uint8_t* data = pSource->GetDataPointer();
    H264_PARTIAL_SLICE_HEADER hdr;
    if (const eQvStatus r = ParseHeadersFindVLCData(hdr, data, dataSize); r != QV_STATUS_OK) {
        pSource->MoveDataPointer(dataSize);
        return r;
    }
    const eQvStatus prepared = PrepareFrame(hdr);
    if (prepared != QV_STATUS_OK && prepared != QV_STATUS_REPEAT_LAST) {
        pSource->MoveDataPointer(dataSize);
        return prepared;
    }
    CH264Picture& target = TargetPicture(*frame);
    if (prepared == QV_STATUS_OK) {
        UnitCursor cursor{data, dataSize};
        qvFindStartCode(&cursor.p, &cursor.left);
        const uint8_t* unit;
        size_t unitSize;
        eQvStatus last = QV_STATUS_OK;
        const size_t slicesBefore = target.m_slices.size();
        while (cursor.Next(unit, unitSize)) {
            if (Forbidden(unit))
                continue;
            const uint32_t type = NalType(unit);
            if (type == NAL_CODED_SLICE_NON_IDR || type == NAL_CODED_SLICE_IDR) {
                last = AddSliceToPicture(unit, unitSize);
            } else if (type == NAL_CODED_SLICE_PART_A) {
                last = QV_ERROR_UNSUPPORTED;
            } else if (type == NAL_SEI) {
                last = AddSeiMessageToPicture(unit, unitSize);
            }
        }
        if (target.m_slices.size() == slicesBefore) {
            // A frame (or first field) this sample started stays unset, so that nothing of it
            // is taken for a picture later; so does one of redundant slices only.
            if (frame->m_numFields == 0) {
                frame->Reset();
            } else {
                // A second field that never came leaves the first field's count in force.
                target.PicOrderCnt = 2147483647;
                frame->PicOrderCnt = std::min(frame->m_fields[0].PicOrderCnt, frame->m_fields[1].PicOrderCnt);
            }
            pSource->MoveDataPointer(dataSize);
            return last;
        }
        if (hdr.field_pic_flag)
            ++frame->m_numFields;
        if (!target.m_slices.empty()) {
            if (const eQvStatus r = target.UpdateHeaderInfo(target.m_slices.front()->m_slcHeader); r != QV_STATUS_OK)
                return r;
        }
        frame->m_dPicTime = pSource->GetTime();
        if (const eQvStatus r = pSource->MoveDataPointer(dataSize); r != QV_STATUS_OK)
            return r;
        if (const eQvStatus r = MarkReferences(target.m_slcHeaderInfo); r != QV_STATUS_OK)
            return r;
    } else if (frame->m_picStructure == H264_PIC_FRAME) {
        // A frame set up for a frame_num gap is a reference like any other. A pending lone
        // field was marked when it was loaded: completing it marks nothing again.
        if (const eQvStatus r = MarkReferences(frame->m_slcHeaderInfo); r != QV_STATUS_OK)
            return r;
    }
    const bool complete = frame->m_frameStructure != H264_PIC_FIELD_PAIR || frame->m_numFields >= 2;
    if (complete || prepared == QV_STATUS_REPEAT_LAST) {
        if (const eQvStatus r = FinalizePicture(); r != QV_STATUS_OK)
            return r;
        return prepared == QV_STATUS_REPEAT_LAST ? QV_STATUS_BUFFER_ISNT_ENOUGH : QV_STATUS_OK;
    }
    return QV_STATUS_OK;
}

void CH264FusionCore::SetDPBSize(const H264_SEQ_PARAM_SET_EXT& sps) {
    uint32_t maxDpbMbs;
    const uint32_t p = sps.profile_idc;
    if ((p == 66 || p == 77 || p == 88) && sps.level_idc == 11) {
        maxDpbMbs = sps.constraint_set3_flag ? 396 : 900;
    } else {
        switch (sps.level_idc) {
            case 9: case 10: maxDpbMbs = 396; break;
            case 11: maxDpbMbs = 900; break;
            case 12: case 13: case 20: maxDpbMbs = 2376; break;
            case 21: maxDpbMbs = 4752; break;
            case 22: case 30: maxDpbMbs = 8100; break;
            case 31: maxDpbMbs = 18000; break;
            case 32: maxDpbMbs = 20480; break;
            case 40: case 41: maxDpbMbs = 32768; break;
            case 42: maxDpbMbs = 34816; break;
            case 50: maxDpbMbs = 110400; break;
            default: maxDpbMbs = 184320; break;
        }
    }
    // The SPS reader bounds the picture, so the product is never 0 and fits 32 bits.
    const uint64_t mbs = (uint64_t(sps.pic_width_in_mbs_minus1) + 1) * (2 - sps.frame_mbs_only_flag) *
                         (uint64_t(sps.pic_height_in_map_units_minus1) + 1);
    uint64_t size = std::min<uint64_t>(maxDpbMbs / std::max<uint64_t>(mbs, 1), 16);
    if (sps.vuiParam.bitstream_restriction_flag)
        size = std::min<uint64_t>(size, sps.vuiParam.max_dec_frame_buffering);
    if (size == 0)
        size = 1;
    if (sps.num_ref_frames > size && sps.num_ref_frames <= 16)
        size = sps.num_ref_frames;
    m_dpbSize = uint32_t(size);
    const int64_t refs = std::min<uint32_t>(sps.num_ref_frames, H264_MAX_DPB_EXTRA_REFS);
    int64_t extra = refs + int64_t(m_numThreads) - int64_t(m_dpbSize);
    extra = std::max<int64_t>(extra, 1);
    extra = std::min<int64_t>(extra, int64_t(H264_MAX_FRAMES) - m_dpbSize);
    m_dpbExtra = uint32_t(extra);
}

bool CH264FusionCore::RecycleShownFrame() {
    std::lock_guard<std::mutex> lock(m_guard);
    auto found = m_dpb.end();
    uint32_t inspected = 0;
    // The output window: frames the output holds back count too.
    const uint32_t window = OutputWindow();
    for (auto it = m_dpb.begin(); it != m_dpb.end() && inspected < window; ++it, ++inspected) {
        const CH264Frame& f = **it;
        if (f.m_isShown && f.m_refType == UNUSED_FOR_REFERENCE && f.m_fields[0].m_refType == UNUSED_FOR_REFERENCE &&
            f.m_fields[1].m_refType == UNUSED_FOR_REFERENCE) {
            found = it;
            break;
        }
    }
    if (found == m_dpb.end())
        return false;
    CH264Frame* f = found->get();
    if (f->m_numRefs || f->m_fields[0].m_numRefs || f->m_fields[1].m_numRefs)
        return false;  // a slice still reads it: a new frame does instead
    PurgeFrame(f);
    m_freeFrames.splice(m_freeFrames.begin(), m_dpb, found);
    f->Reset();
    return true;
}

bool CH264FusionCore::OrdinalInUse(uint32_t n) const {
    const uint32_t k = n % 128;
    for (const auto* list : {&m_freeFrames, &m_dpb})
        for (const auto& f : *list)
            if (f->m_ordinalFrameNum == k)
                return true;
    return false;
}

eQvStatus CH264FusionCore::PrepareDPB() {
    if (!m_freeFrames.empty())
        return QV_STATUS_OK;
    if (m_dpbAllocated < m_dpbSize + m_dpbExtra) {
        // A shown frame nothing refers to is taken back before another is made. While such a
        // frame stands in the DPB no picture is handed out (SetDestination waits for it to be
        // recycled), so making new frames first would hold every picture back until the pool
        // is full: an intra-only stream shorter than the DPB would leave nothing before its end.
        if (RecycleShownFrame())
            return QV_STATUS_OK;
        auto frame = std::unique_ptr<CH264Frame>(new (std::nothrow) CH264Frame);
        if (!frame)
            return QV_ERROR_ALLOCATION;
        // Deblocking and direct prediction tell pictures apart by ordinal: never reuse one that
        // a live frame holds. With at most 128 frames a free value always exists.
        for (uint32_t tries = 0; tries < 128 && OrdinalInUse(m_ordinalFrameNum); ++tries)
            ++m_ordinalFrameNum;
        frame->SetOrdinalNumber(m_ordinalFrameNum++);
        frame->Reset();
        m_freeFrames.push_front(std::move(frame));
        ++m_dpbAllocated;
        return QV_STATUS_OK;
    }
    std::lock_guard<std::mutex> lock(m_guard);
    for (;;) {
        auto it = m_dpb.begin();
        uint32_t inspected = 0;
        const uint32_t window = OutputWindow();
        for (; it != m_dpb.end() && inspected < window; ++it, ++inspected) {
            const CH264Frame& f = **it;
            if (f.m_isShown && f.m_refType == UNUSED_FOR_REFERENCE && f.m_fields[0].m_refType == UNUSED_FOR_REFERENCE &&
                f.m_fields[1].m_refType == UNUSED_FOR_REFERENCE)
                break;
        }
        if (it == m_dpb.end() || inspected == window)
            return QV_ERROR_ALLOCATION;  // no frame can be had: the sample cannot be decoded now
        CH264Frame* f = it->get();
        if (f->m_numRefs || f->m_fields[0].m_numRefs || f->m_fields[1].m_numRefs)
            return QV_ERROR_RESOURCE_LOCKED;
        PurgeFrame(f);
        if (m_dpbAllocated == m_dpbSize + m_dpbExtra) {
            m_freeFrames.splice(m_freeFrames.begin(), m_dpb, it);
            f->Reset();
            return QV_STATUS_OK;
        }
        m_dpb.erase(it);
        --m_dpbAllocated;
        if (m_dpbSize >= m_dpbAllocated)
            return QV_STATUS_OK;
    }
}

uint32_t CH264FusionCore::OutputDelay() const {
    // As many further pictures as there are workers besides the first, so that that many decode
    // at once, within the frames that may exist: one stays free for the next sample and one is
    // the picture due. The output window (SetDestination) bounds what is really held when
    // references fill the DPB. Left to choose its count, the decoder holds pictures once the
    // stream predicts between them: a P or B row waits for its references' rows, so that a
    // picture or two in flight left a third of the workers idle.
    const uint32_t frames = m_dpbSize + m_dpbExtra;
    const bool hold = m_holdForWorkers || (m_leftToChoose && m_interSeen);
    if (!hold || m_numThreads < 2 || frames < 3)
        return 0;
    return std::min(m_numThreads - 1, frames - 2);
}

uint32_t CH264FusionCore::OutputWindow() const {
    return std::min(m_dpbSize + 1 + OutputDelay(), std::max(m_dpbSize + m_dpbExtra, m_dpbSize + 1));
}

namespace {

// num_reorder_frames of the picture's sequence parameter set, or -1 when the set has none.
int64_t ReorderDepth(const CH264Frame& f) {
    const H264_SEQ_PARAM_SET& sps = f.m_picStructure == H264_PIC_FRAME ? f.m_seqParamSet : f.m_fields[f.m_firstFieldIdx].m_seqParamSet;
    if (!sps.vui_parameters_present_flag || !sps.vuiParam.bitstream_restriction_flag)
        return -1;
    return sps.vuiParam.num_reorder_frames;
}

}  // namespace

eQvStatus CH264FusionCore::SetDestination(IVideoSample* destination, bool bNoMoreSourceData) {
    if (destination == nullptr)
        return QV_ERROR_NULL_POINTER;
    const uint32_t delay = OutputDelay();
    const uint32_t limit = bNoMoreSourceData ? m_dpbAllocated : OutputWindow();
    const eQvStatus none = bNoMoreSourceData ? QV_ERROR_END_OF_STREAM : QV_STATUS_DATA_ISNT_ENOUGH;
    if (m_dpb.empty() || limit == 0)
        return none;
    CH264Frame* candidate = nullptr;
    int32_t best = INT32_MAX;
    uint32_t inspected = 0;
    uint32_t unshown = 0;
    bool full = false;
    bool boundary = false;
    for (auto it = m_dpb.begin(); it != m_dpb.end(); ++it) {
        CH264Frame& f = **it;
        if (candidate && f.m_isIDR) {
            boundary = true;
            break;
        }
        if (!f.m_isShown) {
            ++unshown;
            if (candidate == nullptr || f.PicOrderCnt < best) {
                candidate = &f;
                best = f.PicOrderCnt;
            }
        } else if (!bNoMoreSourceData && f.m_refType == UNUSED_FOR_REFERENCE &&
                   f.m_fields[0].m_refType == UNUSED_FOR_REFERENCE && f.m_fields[1].m_refType == UNUSED_FOR_REFERENCE) {
            return QV_STATUS_DATA_ISNT_ENOUGH;
        }
        if (++inspected >= limit) {
            full = true;
            break;
        }
    }
    if (candidate == nullptr)
        return none;
    if (!bNoMoreSourceData && !full) {
        // The order lets the candidate out once a later IDR picture (or memory operation 5)
        // separates it from what follows, or once a picture more waits behind it than the
        // stream reorders (so that, as with the IDR pictures, call k + 1 gives picture k of a
        // stream that reorders nothing); with helpers it is held until delay further pictures
        // are loaded for them to decode. Without a boundary the walk saw every frame, so
        // unshown counts all that wait.
        const int64_t reorder = ReorderDepth(*candidate);
        if (!boundary) {
            if (reorder < 0 || int64_t(unshown) <= reorder + 1 + int64_t(delay))
                return QV_STATUS_DATA_ISNT_ENOUGH;
        } else if (delay > 0) {
            uint32_t waiting = 0;
            for (const auto& f : m_dpb)
                waiting += f->m_isShown ? 0 : 1;
            if (waiting <= 1 + delay)
                return QV_STATUS_DATA_ISNT_ENOUGH;
        }
    }
    candidate->m_cnvCtx = {candidate, destination};
    return QV_STATUS_OK;
}

CH264Slice* CH264FusionCore::GetFreeSlice() {
    if (m_freeSlices.empty()) {
        auto s = std::unique_ptr<CH264Slice>(new (std::nothrow) CH264Slice);
        if (!s)
            return nullptr;
        m_freeSlices.push_front(std::move(s));
    }
    return m_freeSlices.front().get();
}

std::list<std::unique_ptr<CH264Memory>>::iterator CH264FusionCore::GetFreeMemoryPiece(size_t bytes) {
    auto grow = m_freeMemory.end();
    if (m_freeMemory.empty()) {
        auto m = std::unique_ptr<CH264Memory>(new (std::nothrow) CH264Memory);
        if (!m)
            return m_freeMemory.end();
        m_freeMemory.push_front(std::move(m));
        grow = m_freeMemory.begin();
    } else {
        for (auto it = m_freeMemory.begin(); it != m_freeMemory.end(); ++it)
            if ((*it)->m_bufSize >= bytes)
                return it;
        grow = m_freeMemory.begin();
    }
    size_t size = 512;
    while (size <= bytes)
        size *= 2;
    if ((*grow)->Init(size) != QV_STATUS_OK)
        return m_freeMemory.end();
    // Keep the pool in ascending order of size.
    auto piece = std::move(*grow);
    m_freeMemory.erase(grow);
    auto pos = std::find_if(m_freeMemory.begin(), m_freeMemory.end(),
                            [&](const auto& m) { return m->m_bufSize > piece->m_bufSize; });
    return m_freeMemory.insert(pos, std::move(piece));
}

eQvStatus CH264FusionCore::PurgeFrame(CH264Frame* frame, bool countersRaised) {
    auto purge = [this, countersRaised](CH264Picture& pic) {
        if (countersRaised)
            for (auto& s : pic.m_slices)
                s->DecRefCounters();
        // A slice purged with rows parsed ahead (its stream reset) gives its store back.
        for (auto* list : {&pic.m_usedSlices, &pic.m_slices})
            for (auto& s : *list) {
                m_rowStores.Give(std::move(s->m_rowStore));
                s->m_rowSlots = 0;
            }
        m_freeSlices.splice(m_freeSlices.begin(), pic.m_usedSlices);
        m_freeSlices.splice(m_freeSlices.begin(), pic.m_slices);
    };
    if (frame->m_picStructure == H264_PIC_FRAME) {
        purge(*frame);
    } else {
        purge(frame->m_fields[H264_TOP_FIELD]);
        purge(frame->m_fields[H264_BOTTOM_FIELD]);
    }
    while (!frame->m_memPieces.empty()) {
        auto piece = std::move(frame->m_memPieces.front());
        frame->m_memPieces.pop_front();
        auto pos = std::find_if(m_freeMemory.begin(), m_freeMemory.end(),
                                [&](const auto& m) { return m->m_bufSize > piece->m_bufSize; });
        m_freeMemory.insert(pos, std::move(piece));
    }
    frame->Reset();
    return QV_STATUS_OK;
}
