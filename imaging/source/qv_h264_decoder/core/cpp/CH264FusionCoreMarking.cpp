// Reference picture marking of the picture just loaded: IDR marking, the sliding window and the
// memory management control operations 1 to 6 (ITU-T H.264 clause 8.2.5).
#include <algorithm>

#include "qv_h264_decoder/core/CH264FusionCore.h"
#include "qv_h264_decoder/headers/qv_h264_bit_stream.h"

using namespace QuovantSoftware;

namespace {

// Decides which frames and fields stay available for prediction after a reference picture is
// loaded. MarkReferences first marks the picture short-term, then takes the IDR, adaptive or
// sliding window route, and lastly caps the number of marked frames. Each frame carries three
// marks, its own and one per field, and changing a single field also corrects the frame's own
// mark. The frames in m_dpb and the current frame from GetFreeFrame are handled separately.
// MaxLongTermFrameIdx carries the permitted long-term range from one picture to the next.
constexpr int64_t MAX_PIC_NUM = 2147483647;

bool HasSlices(const CH264Picture& p) { return !p.m_slices.empty() || !p.m_usedSlices.empty(); }
bool IsMarked(const CH264Frame& f) {
    return f.m_refType != UNUSED_FOR_REFERENCE || f.m_fields[0].m_refType != UNUSED_FOR_REFERENCE ||
           f.m_fields[1].m_refType != UNUSED_FOR_REFERENCE;
}
// A frame with one short-term and one long-term field passes both this test and HasLongTerm. The
// counting loops ask this one first and the other in an else branch, so such a frame counts once.
bool HasShortTerm(const CH264Frame& f) {
    return (f.m_refType & 1) || (f.m_fields[0].m_refType & 1) || (f.m_fields[1].m_refType & 1);
}
bool HasLongTerm(const CH264Frame& f) {
    return f.m_refType == LONG_TERM_REFERENCE || f.m_fields[0].m_refType == LONG_TERM_REFERENCE ||
           f.m_fields[1].m_refType == LONG_TERM_REFERENCE;
}
void Unmark(CH264Frame& f) {
    f.m_refType = f.m_fields[0].m_refType = f.m_fields[1].m_refType = UNUSED_FOR_REFERENCE;
}
void MarkWhole(CH264Frame& f, eH264ReferenceType t) { f.m_refType = f.m_fields[0].m_refType = f.m_fields[1].m_refType = t; }
void SetLongTermIdx(CH264Frame& f, int32_t idx) {
    f.LongTermFrameIdx = f.m_fields[0].LongTermFrameIdx = f.m_fields[1].LongTermFrameIdx = idx;
}
// A frame whose fields carry different markings is no reference frame as a whole.
void SettleFrameMarking(CH264Frame& f) {
    // Clears the frame's mark on a mismatch but never raises it: when the fields agree, the caller
    // must set the frame's mark itself.
    if (f.m_fields[0].m_refType != f.m_fields[1].m_refType)
        f.m_refType = UNUSED_FOR_REFERENCE;
}

// A long-term index of the stream, held to the range the lists can address.
int32_t LongTermIdx(uint32_t v) { return v > uint32_t(H264_MAX_LONG_TERM_FRAME_IDX) ? -1 : int32_t(v); }

}  // namespace

eQvStatus CH264FusionCore::MarkReferences(const H264_SLICE_HEADER_INFO& info) {
    CH264Frame* f = GetFreeFrame();
    if (f == nullptr || info.nal_ref_idc == 0)
        return QV_STATUS_OK;
    // Stored before the marking runs because operation 5 resets it to 0; storing it afterwards
    // would undo that reset.
    PrevRefFrameNum = info.frame_num;
    CH264Picture& p = info.field_pic_flag ? f->m_fields[info.bottom_field_flag & 1] : *f;
    if (info.field_pic_flag) {
        p.m_refType = SHORT_TERM_REFERENCE;
        if (f->m_fields[(info.bottom_field_flag & 1) ^ 1].m_refType == SHORT_TERM_REFERENCE)
            f->m_refType = SHORT_TERM_REFERENCE;
    } else {
        MarkWhole(*f, HasSlices(*f) || !f->m_memPieces.empty() ? SHORT_TERM_REFERENCE : SHORT_TERM_REFERENCE_ABSENT);
    }
    if (info.IdrPicFlag) {
        MarkReferencesIDR(info);
    } else if (info.adaptive_ref_pic_marking_mode_flag) {
        MarkReferencesAdaptiveMarking(info);
        // The explicit operations come first because they may release enough; the sliding window
        // is called only when the DPB still counts as full.
        if (!IsThereFreeBuffer(info))
            MarkReferencesSlidingWindow(info);
    } else {
        MarkReferencesSlidingWindow(info);
    }
    BoundReferenceFrames(p.m_seqParamSet);
    return QV_STATUS_OK;
}

// Releases the references in the DPB, then marks the current picture. A long-term IDR picture
// takes index 0, the sole index then permitted; otherwise MaxLongTermFrameIdx becomes -1, and
// long-term assignments are dropped until it is raised again.
void CH264FusionCore::MarkReferencesIDR(const H264_SLICE_HEADER_INFO& info) {
    CH264Frame* f = GetFreeFrame();
    if (f == nullptr)
        return;
    MarkAllAsUnused();
    const eH264ReferenceType t = info.long_term_reference_flag ? LONG_TERM_REFERENCE : SHORT_TERM_REFERENCE;
    MaxLongTermFrameIdx = info.long_term_reference_flag ? 0 : -1;
    if (!info.field_pic_flag) {
        MarkWhole(*f, t);
        SetLongTermIdx(*f, 0);
        return;
    }
    const uint32_t b = info.bottom_field_flag & 1;
    f->m_fields[b].m_refType = t;
    f->m_fields[b].LongTermFrameIdx = 0;
    if (f->m_fields[b ^ 1].m_refType == t) {
        f->m_refType = t;
        f->LongTermFrameIdx = 0;
    } else {
        SettleFrameMarking(*f);
    }
}

bool CH264FusionCore::IsThereFreeBuffer(const H264_SLICE_HEADER_INFO& info) const {
    if (info.nal_ref_idc == 0)
        return true;
    const CH264Frame* f = m_freeFrames.empty() ? nullptr : m_freeFrames.front().get();
    if (info.field_pic_flag && f && !HasSlices(f->m_fields[(info.bottom_field_flag & 1) ^ 1]))
        return true;
    uint32_t numShort = 0, numLong = 0;
    for (const auto& d : m_dpb) {
        if (HasShortTerm(*d))
            ++numShort;
        else if (HasLongTerm(*d))
            ++numLong;
    }
    return numShort + numLong < m_dpbSize;
}

// Releases at most one frame, the short-term one with the lowest PicNum. Long-term frames take up
// places in the count but are not chosen, so if there are no others nothing changes.
void CH264FusionCore::MarkReferencesSlidingWindow(const H264_SLICE_HEADER_INFO& info) {
    CH264Frame* f = GetFreeFrame();
    if (f == nullptr || info.nal_ref_idc == 0)
        return;
    if (info.field_pic_flag && HasSlices(f->m_fields[(info.bottom_field_flag & 1) ^ 1]))
        return;  // the second field of a pair: its frame is counted already
    const CH264Picture& p = info.field_pic_flag ? f->m_fields[info.bottom_field_flag & 1] : *f;
    const uint32_t numRefFrames = std::max<uint32_t>(p.m_seqParamSet.num_ref_frames, 1);
    uint32_t numShort = 0, numLong = 0;
    CH264Frame* oldest = nullptr;
    for (auto& d : m_dpb) {
        if (HasShortTerm(*d)) {
            ++numShort;
            if (oldest == nullptr || d->PicNum < oldest->PicNum)
                oldest = d.get();
        } else if (HasLongTerm(*d)) {
            ++numLong;
        }
    }
    // The test is >= because the current frame is not in the count. With num_ref_frames 4, three
    // short-term frames and one long-term, 4 >= 4 releases the oldest short-term frame, and the
    // current one makes 4 again.
    if (numShort + numLong >= numRefFrames && oldest != nullptr)
        Unmark(*oldest);
}

// Carries out the operations of the first slice's header in stream order, each one seeing the
// marks and the MaxLongTermFrameIdx left by those before it.
void CH264FusionCore::MarkReferencesAdaptiveMarking(const H264_SLICE_HEADER_INFO& info) {
    CH264Frame* f = GetFreeFrame();
    if (f == nullptr)
        return;
    const unsigned field = info.field_pic_flag;
    const unsigned bottom = info.bottom_field_flag & 1;
    CH264Picture& p = field ? f->m_fields[bottom] : *f;
    // The picture is not handed to the workers yet: its first slice is the front of m_slices.
    if (p.m_slices.empty())
        return;
    H264_BIT_STREAM bs = p.m_slices.front()->m_bitStreamForPicMarking;
    // With frame_num 5 this is 5 for a frame and 11 for a field, so a difference code of 0 names
    // picture 4 or 10. In 64 bits even the largest 32-bit code cannot overflow the later
    // subtraction.
    const int64_t currPicNum = field ? 2 * int64_t(info.frame_num) + 1 : int64_t(info.frame_num);
    // A read that throws an int ends the walk quietly: operations done by then stay in force and
    // MarkReferences carries on.
    try {
        // The header reader walked these operations to their 0 within the data and padding.
        for (;;) {
            const uint32_t op = GetUExpGolombCode(bs);
            if (op == REF_MARKING_FINISH)
                break;
            switch (op) {
                case REF_MARKING_SHORT_AS_UNUSED:
                    MarkShortRefAsUnused(currPicNum - (int64_t(GetUExpGolombCode(bs)) + 1), field);
                    break;
                case REF_MARKING_LONG_AS_UNUSED:
                    MarkLongRefAsUnused(int64_t(GetUExpGolombCode(bs)), field);
                    break;
                case REF_MARKING_SHORT_AS_LONG: {
                    const int64_t picNumX = currPicNum - (int64_t(GetUExpGolombCode(bs)) + 1);
                    // Both operands are read before the index is checked, so a dropped request
                    // still leaves the reader at the next operation. With MaxLongTermFrameIdx at
                    // -1 no index passes.
                    const int32_t idx = LongTermIdx(GetUExpGolombCode(bs));
                    if (idx >= 0 && idx <= MaxLongTermFrameIdx)
                        MarkShortRefAsLong(picNumX, idx, field, bottom);
                    break;
                }
                case REF_MARKING_DISCARD_LONGS: {
                    // The code is the highest permitted index plus one: 3 keeps indices 0 to 2,
                    // and 0 gives -1, which permits none. Taking the minimum before the cast keeps
                    // a huge code from turning negative.
                    const uint32_t plus1 = GetUExpGolombCode(bs);
                    const int32_t max =
                        plus1 == 0 ? -1 : int32_t(std::min<uint32_t>(plus1 - 1, H264_MAX_LONG_TERM_FRAME_IDX));
                    MarkLongRefsAsUnused(max);
                    MaxLongTermFrameIdx = max;
                    break;
                }
                case REF_MARKING_ALL_AS_UNUSED: {
                    MarkAllAsUnused();
                    MaxLongTermFrameIdx = -1;
                    // The picture counts from 0 again: its counts are rebased, and the next
                    // picture's type 0 count starts from the rebased top count (clause 8.2.1).
                    if (field) {
                        p.PicOrderCnt = 0;
                        if (bottom)
                            BottomFieldOrderCnt = 0;
                        else
                            TopFieldOrderCnt = 0;
                        f->PicOrderCnt = std::min(f->m_fields[0].PicOrderCnt, f->m_fields[1].PicOrderCnt);
                    } else {
                        // The lower count is subtracted from both fields: top 21 and bottom 20
                        // become 1 and 0, and the frame's count becomes 0. Unsigned arithmetic
                        // lets widely spread counts wrap instead of overflowing a signed integer.
                        const int32_t low = std::min(f->m_fields[0].PicOrderCnt, f->m_fields[1].PicOrderCnt);
                        for (CH264Picture& fp : f->m_fields)
                            fp.PicOrderCnt = int32_t(uint32_t(fp.PicOrderCnt) - uint32_t(low));
                        f->PicOrderCnt = std::min(f->m_fields[0].PicOrderCnt, f->m_fields[1].PicOrderCnt);
                        TopFieldOrderCnt = f->m_fields[0].PicOrderCnt;
                        BottomFieldOrderCnt = f->m_fields[1].PicOrderCnt;
                    }
                    PicOrderCnt = p.PicOrderCnt;
                    prevPicOrderCntMsb = 0;
                    prevPicOrderCntLsb = field && bottom ? 0 : uint32_t(field ? 0 : TopFieldOrderCnt);
                    prevFrameNumOffset = 0;
                    prevFrameNum = 0;
                    PrevRefFrameNum = 0;
                    f->FrameNum = 0;
                    f->PicNum = f->m_fields[0].PicNum = f->m_fields[1].PicNum = 0;
                    f->m_isIDR = 1;
                    break;
                }
                case REF_MARKING_CURR_AS_LONG: {
                    const int32_t idx = LongTermIdx(GetUExpGolombCode(bs));
                    // The limit is the one in force at this point of the list: an earlier
                    // operation 4 in the same header may have changed it, and an operation 5 has
                    // set it to -1.
                    if (idx >= 0 && idx <= MaxLongTermFrameIdx)
                        MarkCurrAsLong(idx, field, bottom);
                    break;
                }
                default:
                    break;  // no such operation: nothing read, nothing done
            }
        }
    } catch (int) {
    }
}

// Searches the DPB first, then the current frame; a number found in neither changes nothing. In
// field mode one field is released: its sibling keeps its mark, but the frame's own mark is
// cleared, as it is no longer a complete reference.
void CH264FusionCore::MarkShortRefAsUnused(int64_t picNum, unsigned field_mode_flag) {
    CH264Frame* cur = GetFreeFrame();
    if (!field_mode_flag) {
        for (auto& d : m_dpb) {
            if ((d->m_refType & 1) && d->PicNum == picNum) {
                Unmark(*d);
                return;
            }
        }
        if (cur && cur->m_refType == SHORT_TERM_REFERENCE && cur->PicNum == picNum)
            Unmark(*cur);
        return;
    }
    for (auto& d : m_dpb) {
        for (CH264Picture& fp : d->m_fields) {
            if ((fp.m_refType & 1) && fp.PicNum == picNum) {
                fp.m_refType = UNUSED_FOR_REFERENCE;
                d->m_refType = UNUSED_FOR_REFERENCE;
                return;
            }
        }
    }
    if (cur == nullptr)
        return;
    for (CH264Picture& fp : cur->m_fields) {
        // Lets a second field release the first field of its own frame. A field without slices is
        // passed over, whatever its mark says.
        if (HasSlices(fp) && fp.m_refType == SHORT_TERM_REFERENCE && fp.PicNum == picNum) {
            fp.m_refType = UNUSED_FOR_REFERENCE;
            cur->m_refType = UNUSED_FOR_REFERENCE;
            return;
        }
    }
}

// Follows the same search as MarkShortRefAsUnused, but matches LongTermPicNum and requires the
// long-term mark.
void CH264FusionCore::MarkLongRefAsUnused(int64_t longTermPicNum, unsigned field_mode_flag) {
    CH264Frame* cur = GetFreeFrame();
    if (!field_mode_flag) {
        for (auto& d : m_dpb) {
            if (d->m_refType == LONG_TERM_REFERENCE && d->LongTermPicNum == longTermPicNum) {
                Unmark(*d);
                return;
            }
        }
        if (cur && cur->m_refType == LONG_TERM_REFERENCE && cur->LongTermPicNum == longTermPicNum)
            Unmark(*cur);
        return;
    }
    for (auto& d : m_dpb) {
        for (CH264Picture& fp : d->m_fields) {
            if (fp.m_refType == LONG_TERM_REFERENCE && fp.LongTermPicNum == longTermPicNum) {
                fp.m_refType = UNUSED_FOR_REFERENCE;
                d->m_refType = UNUSED_FOR_REFERENCE;
                return;
            }
        }
    }
    if (cur == nullptr)
        return;
    for (CH264Picture& fp : cur->m_fields) {
        if (HasSlices(fp) && fp.m_refType == LONG_TERM_REFERENCE && fp.LongTermPicNum == longTermPicNum) {
            fp.m_refType = UNUSED_FOR_REFERENCE;
            cur->m_refType = UNUSED_FOR_REFERENCE;
            return;
        }
    }
}

// Frees a long-term index before another picture takes it. In field mode picNum names the picture
// about to receive the index, and a holder whose sibling has that number is spared, since both
// fields of a frame share one index. If a top field holds index 0 and its bottom field has PicNum
// 10, picNum 10 spares the top field and another number releases it.
void CH264FusionCore::MarkLongRefAsUnused(int64_t picNum, int32_t longTermFrameIdx, unsigned field_mode_flag) {
    if (!field_mode_flag) {
        for (auto& d : m_dpb) {
            if (d->m_refType == LONG_TERM_REFERENCE && d->LongTermFrameIdx == longTermFrameIdx) {
                Unmark(*d);
                return;
            }
        }
        return;
    }
    for (auto& d : m_dpb) {
        CH264Picture& top = d->m_fields[H264_TOP_FIELD];
        CH264Picture& bot = d->m_fields[H264_BOTTOM_FIELD];
        const bool topHas = top.m_refType == LONG_TERM_REFERENCE && top.LongTermFrameIdx == longTermFrameIdx;
        const bool botHas = bot.m_refType == LONG_TERM_REFERENCE && bot.LongTermFrameIdx == longTermFrameIdx;
        if (!topHas && !botHas)
            continue;
        // The index stays with the field whose sibling the operation names: the two form a pair.
        if (topHas && bot.PicNum != picNum) {
            top.m_refType = UNUSED_FOR_REFERENCE;
            d->m_refType = UNUSED_FOR_REFERENCE;
        }
        if (botHas && top.PicNum != picNum) {
            bot.m_refType = UNUSED_FOR_REFERENCE;
            d->m_refType = UNUSED_FOR_REFERENCE;
        }
        return;
    }
}

void CH264FusionCore::MarkShortRefAsLong(int64_t picNum, int32_t longTermFrameIdx, unsigned field_mode_flag,
                                         unsigned bottom_field_flag) {
    // The index must be freed before the target takes it; in the opposite order a frame just
    // converted would be found as the holder and released.
    MarkLongRefAsUnused(picNum, longTermFrameIdx, field_mode_flag);
    CH264Frame* cur = GetFreeFrame();
    if (!field_mode_flag) {
        CH264Frame* target = nullptr;
        for (auto& d : m_dpb) {
            if (d->m_refType == SHORT_TERM_REFERENCE && d->PicNum == picNum) {
                target = d.get();
                break;
            }
        }
        if (target == nullptr && cur && cur->m_refType == SHORT_TERM_REFERENCE && cur->PicNum == picNum)
            target = cur;
        if (target) {
            MarkWhole(*target, LONG_TERM_REFERENCE);
            SetLongTermIdx(*target, longTermFrameIdx);
            target->LongTermPicNum = target->m_fields[0].LongTermPicNum = target->m_fields[1].LongTermPicNum =
                longTermFrameIdx;
        }
        return;
    }
    auto convert = [&](CH264Frame& d, uint32_t q) {
        CH264Picture& fp = d.m_fields[q];
        CH264Picture& other = d.m_fields[q ^ 1];
        fp.m_refType = LONG_TERM_REFERENCE;
        fp.LongTermFrameIdx = longTermFrameIdx;
        // A field of the current field's parity gets 2 * index + 1, the opposite one 2 * index.
        // With index 3 and a current bottom field, the top field gets 6 + 1 - 1 = 6 and the bottom
        // field 6 + 1 = 7.
        fp.LongTermPicNum = q == H264_TOP_FIELD ? 2 * longTermFrameIdx + 1 - int32_t(bottom_field_flag & 1)
                                                : 2 * longTermFrameIdx + int32_t(bottom_field_flag & 1);
        // The frame becomes long-term as a whole once both fields are; until then
        // SettleFrameMarking clears its own mark.
        if (other.m_refType == LONG_TERM_REFERENCE) {
            d.m_refType = LONG_TERM_REFERENCE;
            d.LongTermFrameIdx = other.LongTermFrameIdx = longTermFrameIdx;
        } else {
            SettleFrameMarking(d);
        }
    };
    for (auto& d : m_dpb) {
        for (uint32_t q = 0; q < 2; ++q) {
            if (d->m_fields[q].m_refType == SHORT_TERM_REFERENCE && d->m_fields[q].PicNum == picNum) {
                convert(*d, q);
                return;
            }
        }
    }
    if (cur == nullptr)
        return;
    for (uint32_t q = 0; q < 2; ++q) {
        CH264Picture& fp = cur->m_fields[q];
        if (HasSlices(fp) && fp.m_refType == SHORT_TERM_REFERENCE && fp.PicNum == picNum) {
            convert(*cur, q);
            return;
        }
    }
}

// Discards long-term references whose index exceeds the maximum, so -1 leaves no index permitted.
// Frames not long-term as a whole are examined by field: with maximum 2, a top field at index 4 is
// released while a short-term bottom field stays.
void CH264FusionCore::MarkLongRefsAsUnused(int32_t maxLongTermFrameIdx) {
    auto discard = [&](CH264Frame& d, bool fieldsNeedSlices) {
        if (d.m_refType == LONG_TERM_REFERENCE && d.LongTermFrameIdx > maxLongTermFrameIdx) {
            Unmark(d);
            return;
        }
        for (CH264Picture& fp : d.m_fields) {
            if (fieldsNeedSlices && !HasSlices(fp))
                continue;
            if (fp.m_refType == LONG_TERM_REFERENCE && fp.LongTermFrameIdx > maxLongTermFrameIdx) {
                fp.m_refType = UNUSED_FOR_REFERENCE;
                d.m_refType = UNUSED_FOR_REFERENCE;
            }
        }
    };
    for (auto& d : m_dpb)
        discard(*d, false);
    if (CH264Frame* cur = GetFreeFrame())
        discard(*cur, true);
}

// Touches m_dpb alone, so after operation 5 the current picture is still marked as a reference.
void CH264FusionCore::MarkAllAsUnused() {
    for (auto& d : m_dpb)
        Unmark(*d);
}

void CH264FusionCore::MarkCurrAsLong(int32_t longTermFrameIdx, unsigned field_mode_flag, unsigned fieldNum) {
    // MAX_PIC_NUM matches no real picture, so no sibling in the DPB is spared: frame_num has at
    // most 16 bits, which keeps field numbers within 2 * 65535 + 1 = 131071. The current frame's
    // first field is untouched, as this overload searches only m_dpb.
    MarkLongRefAsUnused(MAX_PIC_NUM, longTermFrameIdx, field_mode_flag);
    CH264Frame* cur = GetFreeFrame();
    if (cur == nullptr)
        return;
    if (!field_mode_flag) {
        MarkWhole(*cur, LONG_TERM_REFERENCE);
        SetLongTermIdx(*cur, longTermFrameIdx);
        return;
    }
    CH264Picture& fp = cur->m_fields[fieldNum & 1];
    CH264Picture& other = cur->m_fields[(fieldNum & 1) ^ 1];
    fp.m_refType = LONG_TERM_REFERENCE;
    fp.LongTermFrameIdx = longTermFrameIdx;
    // A sibling without slices has not been loaded, so a mark it may carry does not make the frame
    // long-term.
    if (HasSlices(other) && other.m_refType == LONG_TERM_REFERENCE) {
        cur->m_refType = LONG_TERM_REFERENCE;
        cur->LongTermFrameIdx = other.LongTermFrameIdx = longTermFrameIdx;
    } else {
        SettleFrameMarking(*cur);
    }
}

void CH264FusionCore::BoundReferenceFrames(const H264_SEQ_PARAM_SET& sps) {
    // A damaged stream may hold more references than it declared, long-term ones above all;
    // the DPB could then recycle nothing. The frames beyond the limit are released, short-term
    // ones first (as the sliding window would), then the lowest long-term index.
    const uint32_t limit = std::clamp<uint32_t>(sps.num_ref_frames, 1, 32);
    // The current frame counts towards the limit but is never released, since victims come from
    // m_dpb.
    const CH264Frame* cur = GetFreeFrame();
    // Each pass recounts and releases one frame. With limit 2, the current frame and two long-term
    // frames at indices 0 and 3 count 3; index 0 is released, and the next pass counts 2 and
    // returns.
    for (;;) {
        uint32_t count = cur && IsMarked(*cur) ? 1 : 0;
        CH264Frame* oldestShort = nullptr;
        CH264Frame* lowestLong = nullptr;
        for (auto& d : m_dpb) {
            if (!IsMarked(*d))
                continue;
            ++count;
            if (HasShortTerm(*d)) {
                if (oldestShort == nullptr || d->PicNum < oldestShort->PicNum)
                    oldestShort = d.get();
            } else {
                // Only pictures marked long-term contribute, so a frame with a single long-term
                // field is ranked by that field's index alone.
                auto idx = [](const CH264Frame& f) {
                    int32_t v = INT32_MAX;
                    for (const CH264Picture* p : {static_cast<const CH264Picture*>(&f), &f.m_fields[0], &f.m_fields[1]})
                        if (p->m_refType == LONG_TERM_REFERENCE)
                            v = std::min(v, p->LongTermFrameIdx);
                    return v;
                };
                if (lowestLong == nullptr || idx(*d) < idx(*lowestLong))
                    lowestLong = d.get();
            }
        }
        if (count <= limit)
            return;
        CH264Frame* victim = oldestShort ? oldestShort : lowestLong;
        if (victim == nullptr)
            return;
        Unmark(*victim);
    }
}
