// Picture assembly: setting a frame or field up from the first slice's partial header, frames
// for frame_num gaps, picture order counts (ITU-T H.264 clause 8.2.1), slice storage and the
// hand-over of complete frames to the decoded picture buffer.
#include <algorithm>
#include <cstring>

#include "qv_h264_decoder/core/CH264FusionCore.h"
#include "qv_h264_decoder/headers/qv_h264_slice_header.h"

using namespace QuovantSoftware;

namespace {

// Counts are formed in 64 bits and kept, wrapping, in 32.
int32_t Wrap32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

void SetFramePicOrderCnt(CH264Frame& f) { f.PicOrderCnt = std::min(f.m_fields[0].PicOrderCnt, f.m_fields[1].PicOrderCnt); }

// Both fields of a pair must fit one frame buffer.
bool SameGeometry(const H264_SEQ_PARAM_SET& a, const H264_SEQ_PARAM_SET& b) {
    return a.pic_width_in_mbs_minus1 == b.pic_width_in_mbs_minus1 &&
           a.pic_height_in_map_units_minus1 == b.pic_height_in_map_units_minus1 &&
           a.frame_mbs_only_flag == b.frame_mbs_only_flag && a.chroma_format_idc == b.chroma_format_idc &&
           a.bit_depth_luma_minus8 == b.bit_depth_luma_minus8 && a.bit_depth_chroma_minus8 == b.bit_depth_chroma_minus8;
}

}  // namespace

void CH264FusionCore::ResetPictureOrderState() {
    prevPicOrderCntMsb = prevPicOrderCntLsb = prevFrameNumOffset = prevFrameNum = PrevRefFrameNum = 0;
    PicOrderCnt = TopFieldOrderCnt = BottomFieldOrderCnt = 0;
    MaxLongTermFrameIdx = H264_MAX_LONG_TERM_FRAME_IDX;
}

eQvStatus CH264FusionCore::PrepareFrame(H264_PARTIAL_SLICE_HEADER& hdr) {
    CH264Frame* f = GetFreeFrame();
    if (f == nullptr)
        return QV_STATUS_BUFFER_ISNT_ENOUGH;
    const H264_PIC_PARAM_SET_EXT* pps = PicParamSet(hdr.pic_parameter_set_id);
    const H264_SEQ_PARAM_SET_EXT* sps = pps ? SeqParamSet(pps->seq_parameter_set_id) : nullptr;
    if (pps == nullptr || sps == nullptr)
        return QV_ERROR_FAILED;
    const uint32_t b = hdr.bottom_field_flag & 1;
    if (f->m_picStructure == H264_PIC_FIELD_PAIR) {
        // Only the opposite field of the same frame_num and geometry completes the pair; anything
        // else completes the pending field alone first.
        const CH264Picture& first = f->m_fields[f->m_firstFieldIdx];
        if (!hdr.field_pic_flag || !f->m_fields[b].m_slices.empty() || b == uint32_t(f->m_firstFieldIdx) ||
            hdr.frame_num != uint32_t(f->FrameNum) || !SameGeometry(first.m_seqParamSet, *sps))
            return QV_STATUS_REPEAT_LAST;
        CH264Picture& target = f->m_fields[b];
        if (const eQvStatus r = target.SetPictureParameters(*sps, *pps, hdr); r != QV_STATUS_OK)
            return r;
    } else {
        const uint32_t maxFrameNum = 1u << (sps->log2_max_frame_num_minus4 + 4);
        if (!hdr.IdrPicFlag && sps->gaps_in_frame_num_value_allowed_flag && m_dpbAllocated > 1 &&
            hdr.frame_num != PrevRefFrameNum && hdr.frame_num != (PrevRefFrameNum + 1) % maxFrameNum) {
            // One frame per call for the most recent missing numbers, at most m_dpbSize - 1.
            const uint32_t gap = (hdr.frame_num - PrevRefFrameNum) % maxFrameNum;
            const uint32_t n = std::min(m_dpbSize, gap);
            hdr.frame_num = (hdr.frame_num + 1 - n) % maxFrameNum;
            hdr.field_pic_flag = 0;
            hdr.bottom_field_flag = 0;
            hdr.mbaff_pic_flag = 0;
            hdr.IdrPicFlag = 0;
            hdr.nal_ref_idc = 1;
            if (const eQvStatus r = f->SetPictureParameters(*sps, *pps, hdr); r != QV_STATUS_OK)
                return r;
            f->m_isShown = 1;  // never output
            f->FrameNum = int32_t(hdr.frame_num);
            if (sps->pic_order_cnt_type == 0) {
                f->PicOrderCnt = f->m_fields[0].PicOrderCnt = f->m_fields[1].PicOrderCnt = PicOrderCnt;
            } else if (sps->pic_order_cnt_type == 1) {
                DecodePicOrderCountType1(f, *sps, hdr);
            } else {
                DecodePicOrderCountType2(f, *sps, hdr);
            }
            ResetDPBPicNumbers(int32_t(hdr.frame_num), int32_t(maxFrameNum), 0);
            return QV_STATUS_REPEAT_LAST;
        }
        CH264Picture& target = hdr.field_pic_flag ? static_cast<CH264Picture&>(f->m_fields[b]) : *f;
        if (const eQvStatus r = target.SetPictureParameters(*sps, *pps, hdr); r != QV_STATUS_OK)
            return r;
        if (hdr.field_pic_flag && f->m_picStructure == H264_UNKNOWN_STRUCTURE) {
            f->m_picStructure = f->m_frameStructure = H264_PIC_FIELD_PAIR;
            f->m_firstFieldIdx = eH264FieldIndex(b);
            // A frame picture that refers to the pair checks the frame's own copies.
            f->m_seqParamSet = target.m_seqParamSet;
            f->m_picParamSet = target.m_picParamSet;
        }
    }
    if (f->m_numFields == 0 && hdr.IdrPicFlag)
        f->m_isIDR = 1;
    f->FrameNum = int32_t(hdr.frame_num);
    if (sps->pic_order_cnt_type == 0)
        DecodePicOrderCountType0(f, *sps, hdr);
    else if (sps->pic_order_cnt_type == 1)
        DecodePicOrderCountType1(f, *sps, hdr);
    else
        DecodePicOrderCountType2(f, *sps, hdr);
    return QV_STATUS_OK;
}

void CH264FusionCore::DecodePicOrderCountType0(CH264Frame* f, const H264_SEQ_PARAM_SET& sps,
                                               const H264_PARTIAL_SLICE_HEADER& hdr) {
    const int64_t maxLsb = int64_t(1) << (sps.log2_max_pic_order_cnt_lsb_minus4 + 4);
    if (hdr.IdrPicFlag)
        prevPicOrderCntMsb = prevPicOrderCntLsb = 0;
    const int64_t lsb = hdr.pic_order_cnt_lsb;
    const int64_t prevLsb = prevPicOrderCntLsb;
    const int64_t prevMsb = int32_t(prevPicOrderCntMsb);
    int64_t msb = prevMsb;
    if (lsb < prevLsb && prevLsb - lsb >= maxLsb / 2)
        msb = prevMsb + maxLsb;
    else if (lsb > prevLsb && lsb - prevLsb > maxLsb / 2)
        msb = prevMsb - maxLsb;
    if (!hdr.field_pic_flag || !hdr.bottom_field_flag) {
        const int32_t top = Wrap32(msb + lsb);
        f->m_fields[H264_TOP_FIELD].PicOrderCnt = top;
        PicOrderCnt = TopFieldOrderCnt = top;
        if (!hdr.field_pic_flag) {
            const int32_t bottom = Wrap32(int64_t(top) + hdr.delta_pic_order_cnt_bottom);
            f->m_fields[H264_BOTTOM_FIELD].PicOrderCnt = BottomFieldOrderCnt = bottom;
        }
    } else {
        const int32_t bottom = Wrap32(msb + lsb);
        f->m_fields[H264_BOTTOM_FIELD].PicOrderCnt = BottomFieldOrderCnt = bottom;
    }
    SetFramePicOrderCnt(*f);
    if (hdr.nal_ref_idc != 0) {
        prevPicOrderCntMsb = uint32_t(Wrap32(msb));
        prevPicOrderCntLsb = uint32_t(lsb);
    }
}

void CH264FusionCore::DecodePicOrderCountType1(CH264Frame* f, const H264_SEQ_PARAM_SET_EXT& sps,
                                               const H264_PARTIAL_SLICE_HEADER& hdr) {
    const int64_t maxFrameNum = int64_t(1) << (sps.log2_max_frame_num_minus4 + 4);
    int64_t frameNumOffset = 0;
    if (!hdr.IdrPicFlag)
        frameNumOffset = int64_t(prevFrameNumOffset) + (hdr.frame_num < prevFrameNum ? maxFrameNum : 0);
    const uint32_t cycle = std::min<uint32_t>(sps.num_ref_frames_in_pic_order_cnt_cycle, 256);
    // Only the low 32 bits are kept: the sums wrap in 64 unsigned bits, which leaves those bits
    // exact whatever a damaged SPS holds.
    uint64_t expected = 0;
    if (cycle != 0) {
        int64_t absFrameNum = frameNumOffset + hdr.frame_num;
        if (hdr.nal_ref_idc == 0 && absFrameNum > 0)
            --absFrameNum;
        if (absFrameNum > 0) {
            uint64_t perCycle = 0;
            for (uint32_t i = 0; i < cycle; ++i)
                perCycle += uint64_t(int64_t(sps.offset_for_ref_frame[i]));
            const uint64_t cycleCnt = uint64_t(absFrameNum - 1) / cycle;
            const uint64_t inCycle = uint64_t(absFrameNum - 1) % cycle;
            expected = cycleCnt * perCycle;
            for (uint64_t i = 0; i <= inCycle; ++i)
                expected += uint64_t(int64_t(sps.offset_for_ref_frame[i]));
        }
    }
    if (hdr.nal_ref_idc == 0)
        expected += uint64_t(int64_t(sps.offset_for_non_ref_pic));
    const int64_t base = Wrap32(int64_t(expected));
    if (!hdr.field_pic_flag) {
        const int32_t top = Wrap32(base + hdr.delta_pic_order_cnt[0]);
        const int32_t bottom = Wrap32(int64_t(top) + sps.offset_for_top_to_bottom_field + hdr.delta_pic_order_cnt[1]);
        f->m_fields[H264_TOP_FIELD].PicOrderCnt = TopFieldOrderCnt = top;
        f->m_fields[H264_BOTTOM_FIELD].PicOrderCnt = BottomFieldOrderCnt = bottom;
        PicOrderCnt = std::min(top, bottom);
    } else if (!hdr.bottom_field_flag) {
        const int32_t top = Wrap32(base + hdr.delta_pic_order_cnt[0]);
        f->m_fields[H264_TOP_FIELD].PicOrderCnt = PicOrderCnt = TopFieldOrderCnt = top;
    } else {
        const int32_t bottom = Wrap32(base + sps.offset_for_top_to_bottom_field + hdr.delta_pic_order_cnt[0]);
        f->m_fields[H264_BOTTOM_FIELD].PicOrderCnt = PicOrderCnt = BottomFieldOrderCnt = bottom;
    }
    SetFramePicOrderCnt(*f);
    prevFrameNumOffset = uint32_t(Wrap32(frameNumOffset));
    prevFrameNum = hdr.frame_num;
}

void CH264FusionCore::DecodePicOrderCountType2(CH264Frame* f, const H264_SEQ_PARAM_SET& sps,
                                               const H264_PARTIAL_SLICE_HEADER& hdr) {
    const int64_t maxFrameNum = int64_t(1) << (sps.log2_max_frame_num_minus4 + 4);
    int64_t frameNumOffset = 0;
    if (!hdr.IdrPicFlag)
        frameNumOffset = int64_t(prevFrameNumOffset) + (hdr.frame_num < prevFrameNum ? maxFrameNum : 0);
    int64_t count = 0;
    if (!hdr.IdrPicFlag)
        count = 2 * (frameNumOffset + hdr.frame_num) - (hdr.nal_ref_idc == 0 ? 1 : 0);
    const int32_t c = Wrap32(count);
    if (!hdr.field_pic_flag) {
        f->m_fields[0].PicOrderCnt = f->m_fields[1].PicOrderCnt = c;
    } else {
        f->m_fields[hdr.bottom_field_flag & 1].PicOrderCnt = c;
    }
    PicOrderCnt = TopFieldOrderCnt = BottomFieldOrderCnt = c;
    SetFramePicOrderCnt(*f);
    prevFrameNumOffset = uint32_t(Wrap32(frameNumOffset));
    prevFrameNum = hdr.frame_num;
}

eQvStatus CH264FusionCore::AddSliceToPicture(const uint8_t* pbSrc, size_t srcSize) {
    CH264Frame* f = GetFreeFrame();
    if (f == nullptr || f->m_picStructure == H264_UNKNOWN_STRUCTURE)
        return QV_ERROR_FAILED;
    auto piece = GetFreeMemoryPiece(srcSize + SOURCE_SAFE_GUARD);
    if (piece == m_freeMemory.end())
        return QV_ERROR_ALLOCATION;
    CH264Memory& mem = **piece;
    size_t size = 0;
    qvRemovePreventionBytes(mem.m_pbBuf, size, pbSrc, srcSize);
    mem.m_dataSize = size;
    std::memset(mem.m_pbBuf + size, 0xFF, SOURCE_SAFE_GUARD);

    H264_BIT_STREAM bs;
    InitializeBitStream(bs, mem.m_pbBuf, mem.m_pbBuf + size);
    const uint32_t ppsId = qvGetPicParamSetIndexOfSlice(bs);
    const H264_PIC_PARAM_SET_EXT* pps = PicParamSet(ppsId);
    // As for the sample's first slice: a later one naming a set not stored answers what that
    // slice would, which is what reaches the caller when no slice of the sample is kept.
    if (pps == nullptr || pps->pic_parameter_set_id != ppsId)
        return MissingPicParamSet(ppsId);
    const H264_SEQ_PARAM_SET_EXT* sps = SeqParamSet(pps->seq_parameter_set_id);
    if (sps == nullptr || sps->seq_parameter_set_id != pps->seq_parameter_set_id)
        return QV_ERROR_FAILED;
    // A redundant copy of a slice is never decoded: the primary slice stands, and where it is
    // missing its macroblocks stay concealed.
    if (pps->redundant_pic_cnt_present_flag) {
        H264_SLICE_HEADER header;
        H264_BIT_STREAM reordering, marking;
        InitializeBitStream(bs, mem.m_pbBuf, mem.m_pbBuf + size);
        if (qvDecodeH264SliceHeader(header, bs, reordering, marking, *sps, *pps) == QV_STATUS_OK &&
            header.redundant_pic_cnt != 0)
            return QV_STATUS_OK;
    }
    CH264Picture& target = TargetPicture(*f);
    // The picture's parameter sets decide its buffers, matrices and entropy coder.
    if (ppsId != target.m_picParamSet.pic_parameter_set_id)
        return QV_ERROR_FAILED;

    CH264Slice* slice = GetFreeSlice();
    if (slice == nullptr)
        return QV_ERROR_ALLOCATION;
    if (const eQvStatus r = slice->Initialize(mem.m_pbBuf, size, target.m_seqParamSet, target.m_picParamSet);
        r != QV_STATUS_OK)
        return r;
    const H264_SLICE_HEADER& h = slice->m_slcHeader;
    const H264_SLICE_HEADER_INFO& pic = target.m_slcHeaderInfo;
    // Every slice addresses the picture's macroblocks, each above the one before: no two slices
    // ever cover one macroblock.
    if (h.field_pic_flag != pic.field_pic_flag || h.bottom_field_flag != pic.bottom_field_flag ||
        h.mbaff_pic_flag != pic.mbaff_pic_flag || h.frame_num != pic.frame_num || h.IdrPicFlag != pic.IdrPicFlag)
        return QV_ERROR_FAILED;
    if (!target.m_slices.empty() && slice->m_decCtx.mbFirst <= target.m_slices.back()->m_decCtx.mbFirst)
        return QV_ERROR_FAILED;
    if (const eQvStatus r = CheckSliceDecodable(target, *slice); r != QV_STATUS_OK)
        return r;
    slice->SetOwningPicture(target);
    if (const eQvStatus r = ReorderSetReferences(slice); r != QV_STATUS_OK)
        return r;
    // A picture of another size, format or depth than its references (a new SPS taking effect
    // without an IDR picture) cannot be predicted from them: the slice stays concealed.
    const uint32_t lists = IsBSlice(h.slice_type) ? 2 : IsPSlice(h.slice_type) ? 1 : 0;
    for (uint32_t list = 0; list < lists; ++list)
        for (uint32_t i = 0; i <= h.num_ref_idx_lx_active_minus1[list]; ++i)
            if (const CH264Picture* ref = slice->m_refs.pRefs[list][i];
                ref != nullptr && !SameGeometry(ref->m_seqParamSet, target.m_seqParamSet))
                return QV_ERROR_FAILED;
    if (!target.m_slices.empty()) {
        CH264Slice& last = *target.m_slices.back();
        last.m_decCtx.mbLast = last.m_recCtx.mbLast = last.m_debCtx.mbLast = slice->m_decCtx.mbFirst;
    }
    target.m_slices.splice(target.m_slices.end(), m_freeSlices, m_freeSlices.begin());
    m_interSeen = m_interSeen || lists != 0;
    auto pos = std::find_if(f->m_memPieces.begin(), f->m_memPieces.end(),
                            [&](const auto& m) { return m->m_bufSize >= mem.m_bufSize; });
    f->m_memPieces.splice(pos, m_freeMemory, piece);
    return QV_STATUS_OK;
}

eQvStatus CH264FusionCore::FinalizePicture() {
    CH264Frame* f = GetFreeFrame();
    if (f == nullptr || f->m_picStructure == H264_UNKNOWN_STRUCTURE)
        return QV_STATUS_DATA_ISNT_ENOUGH;
    // With helpers the mid-grey is theirs to fill, and the loading thread goes on to the picture
    // due. A frame without slices (a frame_num gap) is final as it stands: it is filled here.
    f->m_greyLater = m_numThreads > 1 && !f->IsReady();
    if (f->Initialize() != QV_STATUS_OK) {
        PurgeFrame(f, false);
        return QV_STATUS_DATA_ISNT_ENOUGH;
    }
    {
        std::lock_guard<std::mutex> lock(m_guard);
        f->m_isLoneField = f->m_frameStructure == H264_PIC_FIELD_PAIR && f->m_numFields == 1;
        auto raise = [](CH264Picture& p) {
            for (auto& s : p.m_slices)
                s->IncRefCounters();
        };
        if (f->m_picStructure == H264_PIC_FRAME) {
            raise(*f);
        } else {
            raise(f->m_fields[0]);
            raise(f->m_fields[1]);
        }
        m_dpb.splice(m_dpb.end(), m_freeFrames, m_freeFrames.begin());
    }
    // The waking takes the lock itself.
    WakeUpThreads(MAIN_THREAD);
    return QV_STATUS_OK;
}

