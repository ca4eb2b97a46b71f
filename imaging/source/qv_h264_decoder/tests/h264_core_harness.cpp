// Test-only core harness: stand-in row and conversion units around the real core.
#include "h264_core_harness.h"

#include <algorithm>

#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_h264_decoder/headers/qv_h264_bit_stream.h"

using namespace QuovantSoftware;

namespace h264test {

namespace {

// Marks every slice of a picture done, giving back the counts it held on its references.
class DoneUnit : public CH264ProcessingUnit {
public:
    using CH264ProcessingUnit::CH264ProcessingUnit;
    // Takes the first picture with slices still waiting, looking at the frame before its two
    // fields, because the slices of a field picture hang on m_fields and not on the frame.
    // UnloadJob relies on the m_pic left here.
    bool LoadJob(const H264FrameList& dpb) override {
        for (const auto& f : dpb) {
            for (CH264Picture* p : {static_cast<CH264Picture*>(f.get()), &f->m_fields[0], &f->m_fields[1]}) {
                if (!p->m_slices.empty()) {
                    m_pic = p;
                    return true;
                }
            }
        }
        return false;
    }
    int DoJob() override {
        UnloadJob();
        return 1;
    }
    void UnloadJob() override {
        std::lock_guard<std::mutex> lock(m_guard);
        // The loop ends only because MarkSliceAsDone takes the slice out of m_slices, so the
        // counters are given back first, while s is still the front slice.
        while (!m_pic->m_slices.empty()) {
            CH264Slice& s = *m_pic->m_slices.front();
            s.DecRefCounters();
            m_pic->MarkSliceAsDone(s);
        }
    }

private:
    CH264Picture* m_pic = nullptr;
};

class RecordingConversionUnit : public CH264ProcessingUnit {
public:
    RecordingConversionUnit(std::mutex& guard, size_t t, CoreHarness& core) : CH264ProcessingUnit(guard, t), m_core(core) {}
    bool LoadJob(const H264FrameList& dpb) override {
        for (const auto& f : dpb) {
            if (f->m_cnvCtx.pPicDst && f->IsReady()) {
                m_frame = f.get();
                return true;
            }
        }
        return false;
    }
    int DoJob() override {
        UnloadJob();
        return 0;  // the due picture is in the destination: worker 0's loop ends
    }
    void UnloadJob() override {
        std::lock_guard<std::mutex> lock(m_guard);
        // The index comes from the map that FinalizePicture fills; -2 records a frame that never
        // went through it, as real indices start at 0.
        const auto it = m_core.decodeIndex.find(m_frame);
        m_core.converted.push_back({it == m_core.decodeIndex.end() ? -2 : it->second, m_frame->FrameNum, m_frame->PicOrderCnt});
        // Clearing the context drops pPicDst, without which LoadJob would pick the same frame
        // again.
        m_frame->m_cnvCtx = {};
        m_frame->m_isShown = 1;
    }

private:
    CoreHarness& m_core;
    CH264Frame* m_frame = nullptr;
};

bool HasSlices(const CH264Picture& p) { return !p.m_slices.empty() || !p.m_usedSlices.empty(); }

}  // namespace

eQvStatus CoreHarness::BuildUnits(size_t t, std::list<std::unique_ptr<CH264ProcessingUnitBase>>& units) {
    if (t == MAIN_THREAD) {
        units.push_back(std::make_unique<RecordingConversionUnit>(m_guard, t, *this));
        units.push_back(std::make_unique<CH264BreakProcessingUnit>(m_guard, t));
    }
    units.push_back(std::make_unique<DoneUnit>(m_guard, t));
    return QV_STATUS_OK;
}

eQvStatus CoreHarness::Start() {
    VIDEO_DECODER_PARAMETERS params{};
    params.numThreads = 1;
    return Initialize(params);
}

// Feeds the sample until it is empty, a negative status comes back or 40 calls are spent, so a
// core that stops consuming cannot hang the test. Statuses of 0 and above keep the loop going, and
// the last one is returned. With size 0 no call is made and the result is QV_STATUS_OK.
eQvStatus CoreHarness::Decode(const uint8_t* data, size_t size, size_t* left) {
    CMediaSample sample;
    sample.SetBufferPointer(const_cast<uint8_t*>(data), size);
    sample.IncreaseDataSize(size);
    CVideoSample destination;
    eQvStatus r = QV_STATUS_OK;
    // A sample meets at most a pending field and the frames of one frame_num gap (at most 16).
    for (int call = 0; call < 40 && sample.GetDataSize() != 0; ++call) {
        r = DecodeFrame(&destination, &sample);
        if (r < 0)
            break;
    }
    if (left)
        *left = sample.GetDataSize();
    return r;
}

// Stops at the first status other than QV_STATUS_OK, which includes the end of the stream. Getting
// QV_STATUS_OK back therefore means that 200 calls did not reach the end.
eQvStatus CoreHarness::Drain() {
    CVideoSample destination;
    eQvStatus r = QV_STATUS_OK;
    for (int call = 0; call < 200; ++call) {
        r = DecodeFrame(&destination, nullptr);
        if (r != QV_STATUS_OK)
            return r;
    }
    return r;
}

// Numbers the current frame before the base class finishes it. The map is keyed by address, so a
// frame object that comes round again has its old number overwritten. A frame picture without
// slices, in itself or its fields, counts as a gap frame.
eQvStatus CoreHarness::FinalizePicture() {
    if (CH264Frame* f = GetFreeFrame()) {
        const bool coded = HasSlices(*f) || HasSlices(f->m_fields[0]) || HasSlices(f->m_fields[1]);
        decodeIndex[f] = decoded++;
        if (!coded && f->m_picStructure == H264_PIC_FRAME)
            gapFrames.push_back(f->FrameNum);
    }
    return CH264FusionCore::FinalizePicture();
}

// Records what the base class's marking did: the operations are read and the marked frames counted
// before the base call, and the resulting lists are collected after it.
eQvStatus CoreHarness::MarkReferences(const H264_SLICE_HEADER_INFO& info) {
    MarkingState state;
    CH264Frame* cur = GetFreeFrame();
    if (cur && info.nal_ref_idc && !info.IdrPicFlag && info.adaptive_ref_pic_marking_mode_flag) {
        CH264Picture& p = info.field_pic_flag ? cur->m_fields[info.bottom_field_flag & 1] : *cur;
        if (!p.m_slices.empty()) {
            // A copy is parsed, so the slice's own reader keeps its position. Operands are skipped
            // and 0 ends the list: the codes 1, 0, 3, 2, 1, 0 give operations {1, 3}. If reading
            // throws an int, the operations read so far are kept.
            H264_BIT_STREAM bs = p.m_slices.front()->m_bitStreamForPicMarking;
            try {
                for (uint32_t op; (op = GetUExpGolombCode(bs)) != 0;) {
                    state.operations.push_back(op);
                    if (op == 1 || op == 2 || op == 4 || op == 6)
                        GetUExpGolombCode(bs);
                    else if (op == 3)
                        GetUExpGolombCode(bs), GetUExpGolombCode(bs);
                }
            } catch (int) {
            }
        }
    }
    // Counts a frame once, even when both of its fields are marked.
    auto marked = [this]() {
        size_t n = 0;
        for (const auto& f : m_dpb)
            n += f->m_refType || f->m_fields[0].m_refType || f->m_fields[1].m_refType;
        return n;
    };
    const size_t before = marked();
    const eQvStatus r = CH264FusionCore::MarkReferences(info);
    // Frames set up for a gap are marked unseen; ffmpeg reports its own list after the picture.
    if (info.nal_ref_idc == 0 || (cur && !HasSlices(*cur) && !HasSlices(cur->m_fields[0]) && !HasSlices(cur->m_fields[1])))
        return r;
    // Without explicit operations, a drop in the count shows that the sliding window released a
    // frame: 4 marked before and 3 after gives operations {1}.
    if (!info.IdrPicFlag && state.operations.empty() && marked() < before)
        state.operations.push_back(REF_MARKING_SHORT_AS_UNUSED);
    if (info.IdrPicFlag && info.long_term_reference_flag)
        state.operations.push_back(REF_MARKING_CURR_AS_LONG);
    auto add = [&](const CH264Frame& f) {
        bool isShort = false, isLong = false;
        int32_t idx = 0;
        for (const CH264Picture* p : {static_cast<const CH264Picture*>(&f), &f.m_fields[0], &f.m_fields[1]}) {
            isShort = isShort || (p->m_refType & 1);
            if (p->m_refType == LONG_TERM_REFERENCE) {
                isLong = true;
                idx = p->LongTermFrameIdx;
            }
        }
        // A frame with a long-term field counts as long-term, as ffmpeg keeps a picture in
        // one list only.
        if (isLong)
            state.longTerm.push_back({idx, f.FrameNum, f.PicOrderCnt});
        else if (isShort)
            state.shortTerm.emplace_back(f.FrameNum, f.PicOrderCnt);
    };
    for (const auto& f : m_dpb)
        add(*f);
    if (cur)
        add(*cur);
    // Sorting makes the comparison of two states independent of the order of frames in m_dpb.
    std::sort(state.shortTerm.begin(), state.shortTerm.end());
    std::sort(state.longTerm.begin(), state.longTerm.end());
    markings.push_back(std::move(state));
    return r;
}

// The fields share bits of choice, so they are not independent. Bit 3 selects field coding and
// also feeds num_ref_frames, which is 1 or 2 for frame-only streams and 3 or 4 otherwise. For
// example, 45 gives POC type 0, 4 reference frames, frame_mbs_only_flag 0, no MBAFF, gaps allowed,
// level_idc 30 and entropy_coding_mode_flag 0. Changing a mapping changes what existing fuzz
// inputs mean.
void CoreFuzzParameterSets(uint8_t choice, SpsFields& sps, PpsFields& pps) {
    sps = {};
    pps = {};
    sps.pic_order_cnt_type = choice % 3;
    sps.log2_max_pic_order_cnt_lsb_minus4 = 0;
    sps.num_ref_frames = 1 + (choice >> 2) % 4;
    sps.frame_mbs_only_flag = (choice & 8) == 0;
    sps.mb_adaptive_frame_field_flag = (choice & 16) != 0;
    // A map unit spans two macroblock rows when frame_mbs_only_flag is 0, so these five units make
    // ten rows.
    if (!sps.frame_mbs_only_flag)
        sps.pic_height_in_map_units_minus1 = 4;
    sps.gaps_in_frame_num_value_allowed_flag = (choice & 32) != 0;
    sps.level_idc = (choice & 64) ? 10 : 30;
    pps.entropy_coding_mode_flag = (choice & 128) != 0;
    pps.pic_order_present_flag = true;
    pps.num_ref_idx_l0_default_active_minus1 = choice % 5;
    pps.weighted_bipred_idc = choice % 3;
}

}  // namespace h264test
