// Test-only: a DPB of frames with chosen frame numbers, counts, markings and long-term indices,
// and a frame being assembled at the head of the free list, for the list, marking and assembly
// tables.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "h264_bit_writer.h"
#include "qv_h264_decoder/core/CH264FusionCore.h"
#include "qv_h264_decoder/headers/qv_h264_bit_stream.h"

namespace h264test {

// A DPB of frames with chosen numbers, counts and markings, and a frame being assembled at the
// head of the free list whose slice gets its lists built.
class Dpb {
public:
    explicit Dpb(uint32_t log2MaxFrameNumMinus4 = 0) : m_log2(log2MaxFrameNumMinus4) {
        NewCurrent();
        core.m_dpbSize = 16;
    }
    // A fresh frame being assembled at the head of the free list.
    void NewCurrent() {
        auto f = std::make_unique<CH264Frame>();
        cur = f.get();
        core.m_freeFrames.push_front(std::move(f));
    }
    // The frame being assembled goes to the DPB, as FinalizePicture hands it over.
    void Finish() {
        core.m_dpb.splice(core.m_dpb.end(), core.m_freeFrames, core.m_freeFrames.begin());
        NewCurrent();
    }
    // A slice on the current frame (field < 0) or field whose marking operations are `ops`
    // (each an operation and its arguments; the closing 0 is added).
    CH264Slice& MarkingSlice(int field, const std::vector<std::vector<uint32_t>>& ops) {
        CH264Picture& pic = field < 0 ? static_cast<CH264Picture&>(*cur) : cur->m_fields[field];
        pic.m_slices.push_back(std::make_unique<CH264Slice>());
        CH264Slice& s = *pic.m_slices.back();
        BitWriter w;
        for (const auto& op : ops)
            for (uint32_t v : op)
                w.UE(v);
        w.UE(0);
        w.TrailingBits();
        m_markingBits.push_back(w.Bytes());
        auto& bytes = m_markingBits.back();
        const size_t size = bytes.size();
        bytes.resize(size + SOURCE_SAFE_GUARD, 0xFF);
        QuovantSoftware::InitializeBitStream(s.m_bitStreamForPicMarking, bytes.data(), bytes.data() + size);
        return s;
    }
    // A buffered frame whose frame picture and fields all carry `type`.
    CH264Frame& Frame(int32_t frameNum, int32_t poc, eH264ReferenceType type = SHORT_TERM_REFERENCE, int32_t longIdx = 0) {
        auto f = std::make_unique<CH264Frame>();
        f->m_picStructure = f->m_frameStructure = H264_PIC_FRAME;
        f->FrameNum = frameNum;
        f->PicOrderCnt = f->m_fields[0].PicOrderCnt = f->m_fields[1].PicOrderCnt = poc;
        f->m_refType = f->m_fields[0].m_refType = f->m_fields[1].m_refType = type;
        f->LongTermFrameIdx = f->m_fields[0].LongTermFrameIdx = f->m_fields[1].LongTermFrameIdx = longIdx;
        f->m_isShown = 1;
        CH264Frame& r = *f;
        core.m_dpb.push_back(std::move(f));
        return r;
    }
    // The frame being assembled as a field pair whose first field has a slice.
    CH264Picture& FirstField(uint32_t parity, eH264ReferenceType type, int32_t poc) {
        cur->m_picStructure = cur->m_frameStructure = H264_PIC_FIELD_PAIR;
        cur->m_firstFieldIdx = eH264FieldIndex(parity);
        cur->m_numFields = 1;
        CH264Picture& first = cur->m_fields[parity];
        first.m_refType = type;
        first.PicOrderCnt = poc;
        first.m_slices.push_back(std::make_unique<CH264Slice>());
        return first;
    }
    // The slice being set up: on the frame (field < 0) or on field `field` of the current frame.
    CH264Slice& Slice(eH264SliceType type, uint32_t frameNum, int field, uint32_t n0, uint32_t n1 = 0,
                      const std::vector<std::pair<uint32_t, uint32_t>>& modification = {}) {
        slice = std::make_unique<CH264Slice>();
        CH264Picture& pic = field < 0 ? static_cast<CH264Picture&>(*cur) : cur->m_fields[field];
        pic.m_seqParamSet.log2_max_frame_num_minus4 = uint8_t(m_log2);
        pic.m_picParamSet.weighted_bipred_idc = uint8_t(weightedBipredIdc);
        H264_SLICE_HEADER& h = slice->m_slcHeader;
        h.slice_type = type;
        h.frame_num = frameNum;
        h.field_pic_flag = field >= 0;
        h.bottom_field_flag = field == 1;
        h.mbaff_pic_flag = mbaff;
        h.direct_spatial_mv_pred_flag = weightedBipredIdc == 2 ? 1 : 0;
        h.num_ref_idx_lx_active_minus1[0] = uint8_t(n0);
        h.num_ref_idx_lx_active_minus1[1] = uint8_t(n1);
        BitWriter w;
        w.Flag(!modification.empty());
        for (auto [idc, arg] : modification) {
            w.UE(idc);
            w.UE(arg);
        }
        if (!modification.empty())
            w.UE(3);
        w.Flag(false);  // list 1 as it stands
        w.TrailingBits();
        m_bits = w.Bytes();
        m_bits.resize(m_bits.size() + SOURCE_SAFE_GUARD, 0xFF);
        QuovantSoftware::InitializeBitStream(slice->m_bitStreamForReordering, m_bits.data(), m_bits.data() + w.Bytes().size());
        slice->SetOwningPicture(pic);
        return *slice;
    }

    CH264FusionCore core;
    CH264Frame* cur;
    std::unique_ptr<CH264Slice> slice;
    uint32_t weightedBipredIdc = 0;
    bool mbaff = false;

private:
    uint32_t m_log2;
    std::vector<uint8_t> m_bits;
    std::vector<std::vector<uint8_t>> m_markingBits;
};

}  // namespace h264test
