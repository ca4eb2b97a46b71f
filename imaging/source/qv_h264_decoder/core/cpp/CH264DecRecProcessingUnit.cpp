// The decoding-and-reconstruction unit and the deblocking unit.
#include "qv_h264_decoder/core/CH264DecRecProcessingUnit.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_h264_decoder/core/CH264DebProcessingUnit.h"
#include "qv_h264_decoder/pictures/CH264Frame.h"
#include "qv_h264_decoder/macroblock/qv_h264_decompressor.h"

using namespace QuovantSoftware;

namespace {

// Frame pictures once, a field pair as its first field and then its second.
template <typename F>
bool ForEachPicture(const H264FrameList& dpb, F&& visit) {
    for (const auto& f : dpb) {
        if (f->m_picStructure == H264_PIC_FRAME) {
            if (visit(*f, *f, false))
                return true;
        } else {
            const uint32_t first = f->m_firstFieldIdx;
            if (visit(*f, f->m_fields[first], true) || visit(*f, f->m_fields[1 - first], true))
                return true;
        }
    }
    return false;
}

// Whether every list entry the slice can name is a picture of the slice's own geometry: motion
// compensation reads any of them with the current picture's sizes and sample type.
bool ReferencesFit(const CH264Slice& s) {
    const CH264Picture& pic = *s.m_pPic;
    const uint32_t lists = s.m_slcHeader.slice_type == B_SLICE ? 2 : 1;
    for (uint32_t l = 0; l < lists; ++l)
        for (uint32_t i = 0; i <= s.m_slcHeader.num_ref_idx_lx_active_minus1[l] && i < 32; ++i) {
            const CH264Picture* r = s.m_refs.pRefs[l][i];
            if (r == nullptr || r->m_lumaDim.width != pic.m_lumaDim.width ||
                r->m_lumaDim.height != pic.m_lumaDim.height || r->m_chromaDim.width != pic.m_chromaDim.width ||
                r->m_chromaDim.height != pic.m_chromaDim.height ||
                r->m_seqParamSet.chroma_format_idc != pic.m_seqParamSet.chroma_format_idc ||
                r->m_seqParamSet.bit_depth_luma_minus8 != pic.m_seqParamSet.bit_depth_luma_minus8 ||
                r->m_seqParamSet.bit_depth_chroma_minus8 != pic.m_seqParamSet.bit_depth_chroma_minus8)
                return false;
        }
    return true;
}

// Slices are complete once their last stage reaches the end: reconstruction without deblocking,
// else deblocking.
void CompleteSliceIfDone(CH264Slice& s) {
    const bool noDeblocking = s.m_slcHeader.disable_deblocking_filter_idc == 1;
    const H264_BASE_CONTEXT& last = noDeblocking ? static_cast<const H264_BASE_CONTEXT&>(s.m_recCtx) : s.m_debCtx;
    if (last.mbAddr >= last.mbLast && s.m_bDecVacant && s.m_bRecVacant && s.m_bDebVacant) {
        s.DecRefCounters();
        s.m_pPic->MarkSliceAsDone(s);
        // Under the lock, before any output unit can take the frame.
        const CH264Frame* frame = s.m_pPic->GetOwningFrame();
        if (frame && frame->m_isLoneField && frame->IsReady())
            frame->FillLoneFieldLines();
    }
}

// A worker goes on with the slices whose last row it decoded, whose row above, records and
// processor state its own caches still hold, before it takes up a slice another worker ran: given
// to whichever worker asked first, the rows of the pictures in flight moved between the workers
// from row to row.
bool RanElsewhere(const CH264Slice& s, size_t worker) {
    return s.m_lastWorker != worker && s.m_lastWorker != CH264Slice::kNoWorker;
}

// A processor that names no instance never will; one that failed to be made twice is taken as
// impossible too, so that its slice cannot hold up the picture for ever.
bool ProcessorFailureIsFinal(eQvStatus r, uint32_t& failures) {
    return r == QV_ERROR_NOT_IMPLEMENTED || ++failures >= 2;
}

// A context put at the slice's end.
void MoveToEnd(H264_BASE_CONTEXT& ctx) {
    ctx.mbAddr = ctx.mbLast;
    ctx.mbX = ctx.mbLast % ctx.mbWidth;
    ctx.mbY = ctx.mbLast / ctx.mbWidth;
}

// Whether a slice has a row parsed ahead or a stage of such rows at work: its rows go on in two
// stages until none is left.
bool SplitInProgress(const CH264Slice& s) {
    return !s.m_bRecVacant || s.m_recCtx.mbAddr < s.m_parsedEnd;
}

}  // namespace

// Slots from the last down to the first.
CH264DecRecProcessingUnit::~CH264DecRecProcessingUnit() {
    for (size_t i = m_processors.size(); i-- > 0;)
        m_processors[i].reset();
}

IH264Processor* CH264DecRecProcessingUnit::CreateProcessor(uint32_t index) { return qvCreateH264Processor(index, nullptr); }

eQvStatus CH264DecRecProcessingUnit::SetProcessor(const CH264Slice& slice) {
    const uint32_t index = H264DecodingProcessorIndex(*slice.m_pPic);
    bool named = false;
    if (index < NUMBER_OF_DECODING_PROCESSORS) {
        if (IH264Processor* p = m_processors[index].get()) {
            m_pProcessor = p;
            return QV_STATUS_OK;
        }
        named = H264DecodingProcessorNamed(index);
    }
    if (!named)
        return QV_ERROR_NOT_IMPLEMENTED;
    std::unique_ptr<IH264Processor> p(CreateProcessor(index));
    if (!p)
        return QV_ERROR_ALLOCATION;
    if (p->Initialize() != QV_STATUS_OK)
        return QV_ERROR_FAILED;
    m_processors[index] = std::move(p);
    m_pProcessor = m_processors[index].get();
    return QV_STATUS_OK;
}

void CH264DecRecProcessingUnit::AbandonSlice(CH264Slice& s) {
    H264_DECODING_CONTEXT& dec = s.m_decCtx;
    const CH264Picture& pic = *s.m_pPic;
    const uint32_t width = dec.mbWidth;
    for (uint32_t a = dec.mbAddr; a < dec.mbLast; ++a) {
        const uint32_t x = a % width;
        const uint32_t y = a / width;
        // In an MBAFF frame an address of an even row stands for a pair.
        if (dec.mbUnit == 2 && (y & 1))
            continue;
        for (uint32_t k = 0; k < dec.mbUnit; ++k) {
            H264_MB_INFO& mb = pic.m_pMbInfo[pic.m_mbInfoStride * ptrdiff_t(y + k) + x];
            std::memset(&mb, 0, sizeof(mb));
            mb.QPy = dec.QPyPrev;
            CH264Decompressor::FillSkipIMacroBlock(mb);
        }
    }
    dec.error = H264_ERROR_EXCEPTION;
    MoveToEnd(dec);
    // Rows parsed before still get their samples; the reconstruction ends the slice once it
    // reaches their end.
    if (!SplitInProgress(s))
        MoveToEnd(s.m_recCtx);
    s.m_bDecVacant = true;
    CompleteSliceIfDone(s);
    SettleRowStore(s);
}

bool CH264DecRecProcessingUnit::Eligible(const CH264Slice& s, uint32_t& granted) const {
    if (!s.m_bDecVacant || s.m_decCtx.mbAddr >= s.m_decCtx.mbLast)
        return false;
    const uint32_t ahead = s.m_recCtx.mbAddr - s.m_debCtx.mbAddr;
    if (ahead > s.m_recCtx.mbWidth * s.m_recCtx.mbUnit * m_mbRowDecodeAhead)
        return false;
    granted = 0xFFFFFFFFu;
    if (s.m_slcHeader.slice_type == I_SLICE)
        return true;
    // A row sent back waits for the rows it found missing.
    if (s.m_pAwaitedReference != nullptr && H264ReferenceReadiness(*s.m_pAwaitedReference) < s.m_awaitedReferenceRows)
        return false;
    // The rows its vectors read the row checks itself as it goes, against what its lists' pictures
    // have final now. Until they have the row's own rows (what a still macroblock reads) a row
    // would only go back at its first predicted macroblock: it is not started.
    const uint32_t lists = s.m_slcHeader.slice_type == B_SLICE ? 2 : 1;
    for (uint32_t l = 0; l < lists; ++l)
        for (uint32_t i = 0; i <= s.m_slcHeader.num_ref_idx_lx_active_minus1[l] && i < 32; ++i)
            if (const CH264Picture* r = s.m_refs.pRefs[l][i])
                granted = std::min(granted, H264ReferenceReadiness(*r));
    if (uint64_t(granted) < uint64_t(16) * (s.m_decCtx.mbY + 1))
        return false;
    if (s.m_slcHeader.slice_type != B_SLICE)
        return true;
    // Direct prediction reads the records of list 1's first picture over the row's place: the
    // frame rows of a frame's row (of both macroblocks of a pair, and of the field macroblock
    // over them), a field's row, or the two frame rows over a field's row.
    const CH264Picture* col = s.m_refs.pRefs[1][0];
    if (col == nullptr)
        return true;  // the row fails at its start and is concealed
    const uint64_t rows = uint64_t(16) * (s.m_decCtx.mbY + (s.m_slcHeader.field_pic_flag ? 1 : 2));
    return H264ReferenceReadiness(*col) >= rows;
}

bool CH264DecRecProcessingUnit::ReferencesReady(const CH264Slice& s, uint32_t mbY, uint32_t& granted) const {
    const uint32_t ahead = s.m_recCtx.mbAddr - s.m_debCtx.mbAddr;
    if (ahead > s.m_recCtx.mbWidth * s.m_recCtx.mbUnit * m_mbRowDecodeAhead)
        return false;
    if (s.m_pAwaitedReference != nullptr && H264ReferenceReadiness(*s.m_pAwaitedReference) < s.m_awaitedReferenceRows)
        return false;
    granted = 0xFFFFFFFFu;
    const uint32_t lists = s.m_slcHeader.slice_type == B_SLICE ? 2 : 1;
    for (uint32_t l = 0; l < lists; ++l)
        for (uint32_t i = 0; i <= s.m_slcHeader.num_ref_idx_lx_active_minus1[l] && i < 32; ++i)
            if (const CH264Picture* r = s.m_refs.pRefs[l][i])
                granted = std::min(granted, H264ReferenceReadiness(*r));
    return uint64_t(granted) >= uint64_t(16) * (mbY + 1);
}

bool CH264DecRecProcessingUnit::ParseReady(const CH264Slice& s) {
    const H264_DECODING_CONTEXT& dec = s.m_decCtx;
    if (s.m_rowSlots == 0 || (dec.mbY - s.m_recCtx.mbY) / dec.mbUnit >= s.m_rowSlots)
        return false;
    return ParseInputsReady(s);
}

bool CH264DecRecProcessingUnit::ParseInputsReady(const CH264Slice& s) {
    const H264_DECODING_CONTEXT& dec = s.m_decCtx;
    if (!s.m_bDecVacant || dec.mbAddr >= dec.mbLast)
        return false;
    if (s.m_slcHeader.slice_type != B_SLICE)
        return true;
    // Direct prediction reads the records of list 1's first picture, as in the one-pass row,
    // but only its records: they are final once its rows are parsed.
    const CH264Picture* col = s.m_refs.pRefs[1][0];
    if (col == nullptr)
        return true;
    const uint64_t rows = uint64_t(16) * (dec.mbY + (s.m_slcHeader.field_pic_flag ? 1 : 2));
    return H264ReferenceParsedRows(*col) >= rows;
}

bool CH264DecRecProcessingUnit::PrepareRowStore(CH264Slice& s) {
    const H264_DECODING_CONTEXT& dec = s.m_decCtx;
    const size_t bytes = m_pProcessor->RowStoreBytes(dec.mbWidth);
    if (bytes == 0)
        return false;
    // In rows of the walk: macroblock rows, or pair rows of an MBAFF frame.
    const uint32_t rows = ((dec.mbLast - 1) / dec.mbWidth - dec.mbFirst / dec.mbWidth) / dec.mbUnit + 1;
    const uint32_t slots = std::min(CH264Slice::kRowsAhead, rows);
    if (s.m_rowStore && s.m_rowSlots == slots && s.m_rowStoreBytes == bytes)
        return true;
    // Only while no row is parsed ahead: the store may move.
    if (SplitInProgress(s))
        return false;
    m_pRowStores->Give(std::move(s.m_rowStore));
    s.m_rowStore = m_pRowStores->Take(size_t(slots) * bytes);
    if (!s.m_rowStore) {
        s.m_rowSlots = 0;
        return false;
    }
    s.m_rowSlots = slots;
    s.m_rowStoreBytes = bytes;
    return true;
}

void CH264DecRecProcessingUnit::SettleRowStore(CH264Slice& s) {
    if (s.m_rowStore && s.m_bDecVacant && !SplitInProgress(s)) {
        m_pRowStores->Give(std::move(s.m_rowStore));
        s.m_rowSlots = 0;
        s.m_rowStoreBytes = 0;
    }
}

void* CH264DecRecProcessingUnit::RowSlot(const CH264Slice& s, uint32_t mbY) const {
    return s.m_rowStore->get() + size_t(mbY / s.m_decCtx.mbUnit % s.m_rowSlots) * s.m_rowStoreBytes;
}

bool CH264DecRecProcessingUnit::LoadSplitJob(CH264Slice& s, bool parse, bool construct, uint32_t granted) {
    m_splitJob = true;
    m_parseJob = parse;
    m_constructJob = construct;
    // The walk of a pair row binds the reconstructing context's planes as it parses too.
    m_pProcessor->SetReconstructingContext(s.m_recCtx);
    // The slots are found under the lock: the other stage rewrites the contexts meanwhile.
    m_parseSlot = parse ? RowSlot(s, s.m_decCtx.mbY) : nullptr;
    m_constructSlot = construct ? RowSlot(s, s.m_recCtx.mbY) : nullptr;
    if (construct) {
        s.m_grantedReferenceRows = granted;
        s.m_pCoreGuard = &m_guard;
        s.m_pReadyReference[0] = s.m_pReadyReference[1] = nullptr;
        s.m_bRecVacant = false;
    }
    if (parse) {
        m_pProcessor->SetDecodingContext(s.m_decCtx);
        s.m_bDecVacant = false;
    }
    s.m_lastWorker = m_threadIndex;
    m_pSlice = &s;
    return true;
}

bool CH264DecRecProcessingUnit::LoadJob(const H264FrameList& dpb) {
    // The mid-grey first: no row of its frame is handed out before it is filled.
    for (const auto& f : dpb) {
        if (f->m_greyBandsUnclaimed == 0)
            continue;
        m_pGreyFrame = f.get();
        m_greyBand = CH264Frame::kGreyBands - f->m_greyBandsUnclaimed--;
        return true;
    }
    if (LoadSliceJob(dpb, false, false) || LoadSliceJob(dpb, true, false))
        return true;
    // Parsing ahead is what a worker does when nothing can be constructed, and only in the unit
    // that lets reconstruction run free: the worker's units before it (deblocking among them)
    // come first.
    return m_mbRowDecodeAhead >= kRunsFree && (LoadSliceJob(dpb, false, true) || LoadSliceJob(dpb, true, true));
}

bool CH264DecRecProcessingUnit::LoadSliceJob(const H264FrameList& dpb, bool ranElsewhere, bool parseAhead) {
    return ForEachPicture(dpb, [&](const CH264Frame& f, CH264Picture& p, bool) {
        if (f.m_greyBandsUnfilled != 0)
            return false;
        for (auto it = p.m_slices.begin(); it != p.m_slices.end();) {
            CH264Slice& s = **it++;  // an abandoned slice may leave the list
            uint32_t granted;
            if (RanElsewhere(s, m_threadIndex) != ranElsewhere)
                continue;
            const bool inter = s.m_slcHeader.slice_type != I_SLICE;
            if (inter && SplitInProgress(s)) {
                // A row parsed ahead stands or a stage is at work: the other stage may run, the
                // construction first, as the pictures waiting for this one wait for it.
                const bool construct = !parseAhead && s.m_bRecVacant && s.m_recCtx.mbAddr < s.m_parsedEnd &&
                                       ReferencesReady(s, s.m_recCtx.mbY, granted);
                const bool parse = parseAhead && ParseReady(s);
                if ((!construct && !parse) || SetProcessor(s) != QV_STATUS_OK)
                    continue;
                return LoadSplitJob(s, parse, construct, granted);
            }
            const bool eligible = !parseAhead && Eligible(s, granted);
            // Rows the references do not have yet are parsed meanwhile.
            const bool ahead = parseAhead && inter && s.m_bDecVacant && s.m_decCtx.mbAddr < s.m_decCtx.mbLast &&
                               !Eligible(s, granted);
            if (!eligible) {
                // Only with a processor this worker has made already, and the checks that give
                // a slice up left to the row the references are ready for: which slices fail,
                // and in what order processors are made, stay as without parsing ahead.
                if (!ahead || !ReferencesFit(s))
                    continue;
                const uint32_t index = H264DecodingProcessorIndex(*s.m_pPic);
                if (index >= NUMBER_OF_DECODING_PROCESSORS || !m_processors[index])
                    continue;
                m_pProcessor = m_processors[index].get();
                // The inputs first: a store is not taken by a slice that cannot use it yet.
                if (ParseInputsReady(s) && PrepareRowStore(s) && ParseReady(s))
                    return LoadSplitJob(s, true, false, granted);
                continue;
            }
            if (s.m_slcHeader.slice_type != I_SLICE && !ReferencesFit(s)) {
                AbandonSlice(s);
                m_stateChanged = true;
                continue;
            }
            if (const eQvStatus r = SetProcessor(s); r != QV_STATUS_OK) {
                if (ProcessorFailureIsFinal(r, s.m_decProcessorFailures))
                    AbandonSlice(s);
                // A failure that is not final yet is tried again on the next pass: without the
                // change a lone worker finds nothing else to do and stops, the slice vacant and
                // its picture's conversion never run.
                m_stateChanged = true;
                continue;
            }
            if (inter && PrepareRowStore(s))
                return LoadSplitJob(s, true, true, granted);
            m_splitJob = false;
            s.m_grantedReferenceRows = granted;
            s.m_pCoreGuard = &m_guard;
            s.m_pReadyReference[0] = s.m_pReadyReference[1] = nullptr;
            m_pProcessor->SetDecodingContext(s.m_decCtx);
            m_pProcessor->SetReconstructingContext(s.m_recCtx);
            s.m_bDecVacant = false;
            s.m_lastWorker = m_threadIndex;
            m_pSlice = &s;
            return true;
        }
        return false;
    });
}

int CH264DecRecProcessingUnit::DoJob() {
    if (m_pGreyFrame != nullptr) {
        m_pGreyFrame->FillGreyBand(m_greyBand);
        std::lock_guard<std::mutex> lock(m_guard);
        --m_pGreyFrame->m_greyBandsUnfilled;
        m_pGreyFrame = nullptr;
        return 1;  // the frame's rows may be open now
    }
    if (m_splitJob)
        return DoSplitJob();
    const CH264Slice& s = *m_pProcessor->GetDecodingContext().pSlice;
    const bool cabac = s.m_pPic->m_picParamSet.entropy_coding_mode_flag != 0;
    try {
        switch (s.m_slcHeader.slice_type) {
            case P_SLICE:
                cabac ? m_pProcessor->DecompressPMacroBlocksRowCABAC() : m_pProcessor->DecompressPMacroBlocksRow();
                break;
            case I_SLICE:
                cabac ? m_pProcessor->DecompressIMacroBlocksRowCABAC() : m_pProcessor->DecompressIMacroBlocksRow();
                break;
            default:
                cabac ? m_pProcessor->DecompressBMacroBlocksRowCABAC() : m_pProcessor->DecompressBMacroBlocksRow();
                break;
        }
    } catch (const H264ReferenceRowsPending& pending) {
        qvResetCpuState();
        DeferJob(pending);
        // Nothing became final: no other worker has more to do for it.
        return 2;
    }
    qvResetCpuState();
    UnloadJob();
    return 1;
}

int CH264DecRecProcessingUnit::DoSplitJob() {
    CH264Slice& s = *m_pSlice;
    const bool bSlice = s.m_slcHeader.slice_type == B_SLICE;
    const bool parsed = m_parseJob;
    if (m_parseJob) {
        // A syntax fault throws to HandleError with the slice's contexts at the row's start.
        m_pProcessor->ParseInterMacroBlocksRow(bSlice, m_parseSlot);
        qvResetCpuState();
        std::lock_guard<std::mutex> lock(m_guard);
        CommitParse();
        if (!m_constructJob) {
            m_pSlice = nullptr;
            CompleteSliceIfDone(s);
            SettleRowStore(s);
            return 1;
        }
    }
    try {
        // From the slice's own context: a pair row's parse moves the processor's as it walks.
        m_pProcessor->SetReconstructingContext(s.m_recCtx);
        m_pProcessor->ConstructInterMacroBlocksRow(bSlice, m_constructSlot);
    } catch (const H264ReferenceRowsPending& pending) {
        qvResetCpuState();
        std::lock_guard<std::mutex> lock(m_guard);
        // The row stays parsed: its construction runs again from its start once the picture
        // has the rows.
        s.m_pAwaitedReference = pending.picture;
        s.m_awaitedReferenceRows = pending.rows;
        s.m_bRecVacant = true;
        m_constructJob = false;
        m_pSlice = nullptr;
        ++m_deferredRows;
        // A row parsed in the same job is new work for the others.
        return parsed ? 1 : 2;
    }
    qvResetCpuState();
    std::lock_guard<std::mutex> lock(m_guard);
    CommitConstruct();
    SettleRowStore(s);
    m_pSlice = nullptr;
    return 1;
}

void CH264DecRecProcessingUnit::CommitParse() {
    CH264Slice& s = *m_pSlice;
    s.m_decCtx = m_pProcessor->GetDecodingContext();
    s.m_parsedEnd = s.m_decCtx.mbAddr;
    s.m_bDecVacant = true;
    m_parseJob = false;
    // A reconstruction that failed meanwhile ended the slice's samples: its records end too.
    if (s.m_recCtx.mbAddr >= s.m_recCtx.mbLast && s.m_decCtx.mbAddr < s.m_decCtx.mbLast)
        AbandonSlice(s);
}

void CH264DecRecProcessingUnit::CommitConstruct() {
    CH264Slice& s = *m_pSlice;
    s.m_recCtx = m_pProcessor->GetReconstructingContext();
    s.m_pAwaitedReference = nullptr;
    s.m_bRecVacant = true;
    m_constructJob = false;
    // A slice given up behind its parsed rows has no samples beyond them.
    if (s.m_recCtx.mbAddr >= s.m_parsedEnd && s.m_decCtx.mbAddr >= s.m_decCtx.mbLast)
        MoveToEnd(s.m_recCtx);
    CompleteSliceIfDone(s);
}

void CH264DecRecProcessingUnit::DeferJob(const H264ReferenceRowsPending& pending) {
    std::lock_guard<std::mutex> lock(m_guard);
    // The slice's contexts still stand at the row's start: the row runs again from there, as
    // if it had not been handed out.
    m_pSlice->m_pAwaitedReference = pending.picture;
    m_pSlice->m_awaitedReferenceRows = pending.rows;
    m_pSlice->m_bDecVacant = true;
    m_pSlice = nullptr;
    ++m_deferredRows;
}

void CH264DecRecProcessingUnit::HandleError() {
    qvResetCpuState();
    std::lock_guard<std::mutex> lock(m_guard);
    if (m_pSlice == nullptr)
        return;
    if (m_splitJob && !m_parseJob) {
        // The construction of a parsed row fails only where parsing checked it would not: the
        // slice keeps its samples as they stand.
        CH264Slice& s = *m_pSlice;
        m_pSlice = nullptr;
        m_constructJob = false;
        MoveToEnd(s.m_recCtx);
        s.m_bRecVacant = true;
        if (s.m_bDecVacant && s.m_decCtx.mbAddr < s.m_decCtx.mbLast)
            AbandonSlice(s);
        else
            CompleteSliceIfDone(s);
        SettleRowStore(s);
        return;
    }
    if (m_splitJob && m_constructJob) {
        // Parse and construction taken together: the row is parsed again, on its own.
        m_pSlice->m_bRecVacant = true;
        m_constructJob = false;
    }
    m_parseJob = false;
    // The rest of a P or B slice decodes as skipped macroblocks; I rows see the error and fill
    // placeholder records.
    const eH264SliceType type = m_pSlice->m_slcHeader.slice_type;
    if (type == P_SLICE)
        m_pProcessor->SkipRestOfSlicePSlice();
    else if (type != I_SLICE)
        m_pProcessor->SkipRestOfSliceBSlice();
    // A row that fails again where it failed before would be handed out for ever: the slice
    // is finished as it stands.
    if (m_pSlice->m_failedRowStart == m_pSlice->m_decCtx.mbAddr) {
        CH264Slice& s = *m_pSlice;
        m_pSlice = nullptr;
        AbandonSlice(s);
        return;
    }
    m_pSlice->m_failedRowStart = m_pSlice->m_decCtx.mbAddr;
    // The saved position still stands at the failed row's start: it runs again, concealed.
    const H264_DECODING_CONTEXT& ctx = m_pProcessor->GetDecodingContext();
    m_pSlice->m_decCtx.bitStream = ctx.bitStream;
    m_pSlice->m_decCtx.mb_skip_run = ctx.mb_skip_run;
    m_pSlice->m_decCtx.error = H264_ERROR_EXCEPTION;
    m_pSlice->m_bDecVacant = true;
    SettleRowStore(*m_pSlice);
    m_pSlice = nullptr;
}

void CH264DecRecProcessingUnit::UnloadJob() {
    std::lock_guard<std::mutex> lock(m_guard);
    m_pSlice->m_decCtx = m_pProcessor->GetDecodingContext();
    m_pSlice->m_recCtx = m_pProcessor->GetReconstructingContext();
    m_pSlice->m_parsedEnd = m_pSlice->m_decCtx.mbAddr;
    m_pSlice->m_pAwaitedReference = nullptr;
    m_pSlice->m_bDecVacant = true;
    CompleteSliceIfDone(*m_pSlice);
    m_pSlice = nullptr;
}

// Slots in ascending order.
CH264DebProcessingUnit::~CH264DebProcessingUnit() {
    for (auto& p : m_processors)
        p.reset();
}

eQvStatus CH264DebProcessingUnit::Initialize() {
    try {
        m_processors.resize(deblocking::NUMBER_OF_DEBLOCKING_PROCESSORS);
    } catch (const std::bad_alloc&) {
        return QV_ERROR_ALLOCATION;
    }
    return QV_STATUS_OK;
}

IH264DeblockingProcessor* CH264DebProcessingUnit::CreateProcessor(uint32_t index) {
    return qvCreateH264DeblockingProcessor(index, nullptr);
}

eQvStatus CH264DebProcessingUnit::SetProcessor(const CH264Slice& slice) {
    const uint32_t index = H264DeblockingProcessorIndex(*slice.m_pPic);
    if (index >= m_processors.size())
        return QV_ERROR_NOT_IMPLEMENTED;
    if (IH264DeblockingProcessor* p = m_processors[index].get()) {
        m_pProcessor = p;
        return QV_STATUS_OK;
    }
    if (!H264DeblockingProcessorNamed(index))
        return QV_ERROR_NOT_IMPLEMENTED;
    std::unique_ptr<IH264DeblockingProcessor> p(CreateProcessor(index));
    if (!p)
        return QV_ERROR_ALLOCATION;
    m_processors[index] = std::move(p);
    m_pProcessor = m_processors[index].get();
    return QV_STATUS_OK;
}

bool CH264DebProcessingUnit::LoadJob(const H264FrameList& dpb) {
    return ForEachPicture(dpb, [&](const CH264Frame&, CH264Picture& p, bool) {
        bool first = true;
        for (auto it = p.m_slices.begin(); it != p.m_slices.end();) {
            const std::unique_ptr<CH264Slice>& s = *it++;  // a finished slice may leave the list
            const uint32_t idc = s->m_slcHeader.disable_deblocking_filter_idc;
            const bool allowed = s->m_bDebVacant && ((idc == 0 && first) || idc == 2);
            first = false;
            if (!allowed || s->m_debCtx.mbAddr >= s->m_debCtx.mbLast)
                continue;
            const uint32_t ahead = s->m_recCtx.mbAddr - s->m_debCtx.mbAddr;
            const bool reconstructed = s->m_recCtx.mbAddr >= s->m_recCtx.mbLast;
            if (reconstructed || ahead > s->m_recCtx.mbWidth * s->m_recCtx.mbUnit * m_mbRowDecodeAhead) {
                if (const eQvStatus r = SetProcessor(*s); r != QV_STATUS_OK) {
                    // Without a deblocker the slice stays as reconstructed.
                    if (ProcessorFailureIsFinal(r, s->m_debProcessorFailures)) {
                        s->m_debCtx.mbAddr = s->m_debCtx.mbLast;
                        CompleteSliceIfDone(*s);
                        m_stateChanged = true;
                    }
                    continue;
                }
                m_pProcessor->SetDeblockingContext(s->m_debCtx);
                s->m_bDebVacant = false;
                m_pSlice = s.get();
                return true;
            }
        }
        return false;
    });
}

int CH264DebProcessingUnit::DoJob() {
    const eH264SliceType type = m_pSlice->m_slcHeader.slice_type;
    if (type == P_SLICE)
        m_pProcessor->DeblockPMacroBlocksRow();
    else if (type == I_SLICE)
        m_pProcessor->DeblockIMacroBlocksRow();
    else
        m_pProcessor->DeblockBMacroBlocksRow();
    UnloadJob();
    return 1;
}

void CH264DebProcessingUnit::HandleError() {
    std::lock_guard<std::mutex> lock(m_guard);
    if (m_pSlice != nullptr)
        m_pSlice->m_bDebVacant = true;
    m_pSlice = nullptr;
}

void CH264DebProcessingUnit::UnloadJob() {
    std::lock_guard<std::mutex> lock(m_guard);
    m_pSlice->m_debCtx = m_pProcessor->GetDeblockingContext();
    m_pSlice->m_bDebVacant = true;
    CompleteSliceIfDone(*m_pSlice);
    m_pSlice = nullptr;
}
