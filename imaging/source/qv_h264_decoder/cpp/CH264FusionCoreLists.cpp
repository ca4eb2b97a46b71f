// Reference picture lists of a slice: picture numbers, the initial lists of P and B frames and
// fields, the modification commands, the field sets of MBAFF frames (ITU-T H.264 clause 8.2.4).
#include <algorithm>
#include <cstring>
#include <vector>

#include "qv_h264_decoder/CH264FusionCore.h"
#include "qv_h264_decoder/qv_h264_slice_header.h"

using namespace QuovantSoftware;

namespace {

constexpr uint32_t kListSize = 32;

// Frames inserted for a frame_num gap enter the initial lists and the lookups as short-term
// frames do, as the standard's non-existing frames do.
bool IsShortTerm(eH264ReferenceType t) { return t == SHORT_TERM_REFERENCE || t == SHORT_TERM_REFERENCE_ABSENT; }
bool IsLongTerm(eH264ReferenceType t) { return t == LONG_TERM_REFERENCE; }

bool HasSlices(const CH264Picture& p) { return !p.m_slices.empty() || !p.m_usedSlices.empty(); }

using Pictures = std::vector<CH264Picture*>;

// The candidates ordered by key, one picture per key value: of equal keys the first in the
// candidates' order, or the last with lastOfEqual.
template <typename Key>
Pictures Ordered(Pictures c, Key key, bool descending, bool lastOfEqual) {
    std::stable_sort(c.begin(), c.end(), [&](CH264Picture* a, CH264Picture* b) {
        return descending ? key(a) > key(b) : key(a) < key(b);
    });
    Pictures out;
    for (size_t i = 0; i < c.size();) {
        size_t j = i;
        while (j + 1 < c.size() && key(c[j + 1]) == key(c[i]))
            ++j;
        out.push_back(lastOfEqual ? c[j] : c[i]);
        i = j + 1;
    }
    return out;
}

int64_t PicNumOf(const CH264Picture* p) { return p->PicNum; }
int64_t LongTermPicNumOf(const CH264Picture* p) { return p->LongTermPicNum; }
int64_t LongTermFrameIdxOf(const CH264Picture* p) { return p->LongTermFrameIdx; }
int64_t PocOf(const CH264Picture* p) { return p->PicOrderCnt; }

uint32_t Append(CH264Picture* list[kListSize], uint32_t n, const Pictures& pics) {
    for (CH264Picture* p : pics) {
        if (n >= kListSize)
            break;  // surplus candidates of a damaged stream are dropped
        list[n++] = p;
    }
    return n;
}

// Same-parity fields at slots base, base + 2, ..., opposite-parity fields at base + 1, base + 3,
// ..., then packed: same parity first, alternating, the rest of the longer parity behind.
uint32_t Interleave(CH264Picture* list[kListSize], uint32_t base, const Pictures& same, const Pictures& opposite) {
    for (size_t i = 0; i < same.size() && base + 2 * i < kListSize; ++i)
        list[base + 2 * i] = same[i];
    for (size_t i = 0; i < opposite.size() && base + 1 + 2 * i < kListSize; ++i)
        list[base + 1 + 2 * i] = opposite[i];
    return PackRefPicList(list);
}

void Truncate(CH264Picture* list[kListSize], uint32_t count) {
    for (uint32_t i = count; i < kListSize; ++i)
        list[i] = nullptr;
}

}  // namespace

uint32_t PackRefPicList(CH264Picture* pRefPicList[32]) {
    uint32_t w = 0;
    while (w < kListSize && pRefPicList[w] != nullptr)
        ++w;
    for (uint32_t r = w + 1; r < kListSize; ++r) {
        if (pRefPicList[r] != nullptr) {
            pRefPicList[w++] = pRefPicList[r];
            pRefPicList[r] = nullptr;
        }
    }
    return w;
}

void CH264FusionCore::ResetDPBPicNumbers(int32_t frame_num, int32_t MaxFrameNum, unsigned bottom_field_flag) {
    const unsigned same = bottom_field_flag & 1;
    for (auto& f : m_dpb) {
        if (f->m_refType == UNUSED_FOR_REFERENCE && f->m_fields[0].m_refType == UNUSED_FOR_REFERENCE &&
            f->m_fields[1].m_refType == UNUSED_FOR_REFERENCE)
            continue;
        const int32_t wrap = f->FrameNum > frame_num ? f->FrameNum - MaxFrameNum : f->FrameNum;
        f->PicNum = wrap;
        f->LongTermPicNum = f->LongTermFrameIdx;
        CH264Picture& s = f->m_fields[same];
        CH264Picture& o = f->m_fields[same ^ 1];
        s.PicNum = 2 * wrap + 1;
        s.LongTermPicNum = 2 * s.LongTermFrameIdx + 1;
        o.PicNum = 2 * wrap;
        o.LongTermPicNum = 2 * o.LongTermFrameIdx;
    }
}

void CH264FusionCore::ResetDPBPicNumber(int32_t frame_num, unsigned bottom_field_flag) {
    CH264Frame* f = GetFreeFrame();
    if (f == nullptr)
        return;
    CH264Picture& first = f->m_fields[(bottom_field_flag & 1) ^ 1];
    if (!HasSlices(first))
        return;
    f->PicNum = frame_num;
    first.PicNum = 2 * frame_num;
    first.LongTermPicNum = 2 * first.LongTermFrameIdx;
}

eQvStatus CH264FusionCore::ReorderInitPFrame(CH264Slice* pSlice) {
    CH264Picture** list = pSlice->m_refs.pRefs[0];
    Truncate(list, 0);
    Pictures shorts, longs;
    for (auto& f : m_dpb) {
        if (IsShortTerm(f->m_refType))
            shorts.push_back(f.get());
        else if (IsLongTerm(f->m_refType))
            longs.push_back(f.get());
    }
    uint32_t n = Append(list, 0, Ordered(shorts, PicNumOf, true, false));
    n = Append(list, n, Ordered(longs, LongTermPicNumOf, false, false));
    Truncate(list, std::min<uint32_t>(n, pSlice->m_slcHeader.num_ref_idx_lx_active_minus1[0] + 1u));
    return n ? QV_STATUS_OK : QV_ERROR_FAILED;
}

eQvStatus CH264FusionCore::ReorderInitBFrame(CH264Slice* pSlice) {
    CH264Picture** l0 = pSlice->m_refs.pRefs[0];
    CH264Picture** l1 = pSlice->m_refs.pRefs[1];
    Truncate(l0, 0);
    Truncate(l1, 0);
    const int64_t poc = pSlice->m_pPic->PicOrderCnt;
    Pictures before, after, longs;
    for (auto& f : m_dpb) {
        if (IsShortTerm(f->m_refType)) {
            if (f->PicOrderCnt < poc)
                before.push_back(f.get());
            else if (f->PicOrderCnt > poc)
                after.push_back(f.get());
        } else if (IsLongTerm(f->m_refType)) {
            longs.push_back(f.get());
        }
    }
    const Pictures b = Ordered(before, PocOf, true, true);
    const Pictures a = Ordered(after, PocOf, false, true);
    const Pictures l = Ordered(longs, LongTermPicNumOf, false, false);
    const uint32_t n0 = Append(l0, Append(l0, Append(l0, 0, b), a), l);
    const uint32_t n1 = Append(l1, Append(l1, Append(l1, 0, a), b), l);
    if (n1 > 1 && n0 == n1 && std::equal(l0, l0 + n0, l1))
        std::swap(l1[0], l1[1]);
    const H264_SLICE_HEADER& h = pSlice->m_slcHeader;
    Truncate(l0, std::min<uint32_t>(n0, h.num_ref_idx_lx_active_minus1[0] + 1u));
    Truncate(l1, std::min<uint32_t>(n1, h.num_ref_idx_lx_active_minus1[1] + 1u));
    return n0 ? QV_STATUS_OK : QV_ERROR_FAILED;
}

eQvStatus CH264FusionCore::ReorderInitPField(CH264Slice* pSlice, eH264FieldIndex fieldParity) {
    CH264Picture** list = pSlice->m_refs.pRefs[0];
    Truncate(list, 0);
    const uint32_t p = fieldParity & 1;
    CH264Frame* cur = GetFreeFrame();
    // The first field of the frame being assembled takes part when this is the second field.
    CH264Picture* first = cur && &cur->m_fields[p] == pSlice->m_pPic && HasSlices(cur->m_fields[p ^ 1])
                              ? &cur->m_fields[p ^ 1]
                              : nullptr;
    Pictures sameShort, oppShort, sameLong, oppLong;
    if (first && IsShortTerm(first->m_refType))
        oppShort.push_back(first);
    if (first && IsLongTerm(first->m_refType))
        oppLong.push_back(first);
    for (auto& f : m_dpb) {
        for (uint32_t q = 0; q < 2; ++q) {
            CH264Picture* field = &f->m_fields[q];
            if (IsShortTerm(field->m_refType))
                (q == p ? sameShort : oppShort).push_back(field);
            else if (IsLongTerm(field->m_refType))
                (q == p ? sameLong : oppLong).push_back(field);
        }
    }
    uint32_t n = Interleave(list, 0, Ordered(sameShort, PicNumOf, true, false), Ordered(oppShort, PicNumOf, true, false));
    n = Interleave(list, n, Ordered(sameLong, LongTermFrameIdxOf, false, false),
                   Ordered(oppLong, LongTermFrameIdxOf, false, false));
    Truncate(list, std::min<uint32_t>(n, pSlice->m_slcHeader.num_ref_idx_lx_active_minus1[0] + 1u));
    return n ? QV_STATUS_OK : QV_ERROR_FAILED;
}

eQvStatus CH264FusionCore::ReorderInitBField(CH264Slice* pSlice, eH264FieldIndex fieldParity) {
    CH264Picture** l0 = pSlice->m_refs.pRefs[0];
    CH264Picture** l1 = pSlice->m_refs.pRefs[1];
    Truncate(l0, 0);
    Truncate(l1, 0);
    const uint32_t p = fieldParity & 1;
    CH264Frame* cur = GetFreeFrame();
    CH264Picture* first = cur && &cur->m_fields[p] == pSlice->m_pPic && HasSlices(cur->m_fields[p ^ 1])
                              ? &cur->m_fields[p ^ 1]
                              : nullptr;
    const int64_t poc = first ? cur->PicOrderCnt : pSlice->m_pPic->PicOrderCnt;

    // Frames (and the first field of this frame) ordered by count; each gives its short-term
    // field of each parity, in that order.
    Pictures before, after, sameLong, oppLong;
    for (auto& f : m_dpb) {
        if (IsShortTerm(f->m_fields[0].m_refType) || IsShortTerm(f->m_fields[1].m_refType))
            (f->PicOrderCnt <= poc ? before : after).push_back(f.get());
        for (uint32_t q = 0; q < 2; ++q) {
            CH264Picture* field = &f->m_fields[q];
            if (IsLongTerm(field->m_refType))
                (q == p ? sameLong : oppLong).push_back(field);
        }
    }
    if (first && IsLongTerm(first->m_refType))
        oppLong.insert(oppLong.begin(), first);
    const bool firstShort = first && IsShortTerm(first->m_refType);
    const bool firstBefore = firstShort && first->PicOrderCnt <= poc;
    const bool firstAfter = firstShort && !firstBefore;
    const Pictures b = Ordered(before, PocOf, true, true);
    const Pictures a = Ordered(after, PocOf, false, true);
    auto build = [&](CH264Picture** list, const Pictures& part0, bool first0, const Pictures& part1, bool first1) {
        Pictures same, opp;
        auto take = [&](const Pictures& frames) {
            for (CH264Picture* fp : frames) {
                CH264Frame* f = const_cast<CH264Frame*>(fp->GetOwningFrame());
                if (IsShortTerm(f->m_fields[p].m_refType))
                    same.push_back(&f->m_fields[p]);
                if (IsShortTerm(f->m_fields[p ^ 1].m_refType))
                    opp.push_back(&f->m_fields[p ^ 1]);
            }
        };
        if (first0)
            opp.push_back(first);
        take(part0);
        if (first1)
            opp.push_back(first);
        take(part1);
        const uint32_t n = Interleave(list, 0, same, opp);
        return Interleave(list, n, Ordered(sameLong, LongTermFrameIdxOf, false, false),
                          Ordered(oppLong, LongTermFrameIdxOf, false, false));
    };
    const uint32_t n0 = build(l0, b, firstBefore, a, firstAfter);
    const uint32_t n1 = build(l1, a, firstAfter, b, firstBefore);
    // Clause 8.2.4.2.4: list 1 identical to list 0 swaps its first two entries.
    if (n0 > 1 && n0 == n1 && std::equal(l0, l0 + n0, l1))
        std::swap(l1[0], l1[1]);
    const H264_SLICE_HEADER& h = pSlice->m_slcHeader;
    Truncate(l0, std::min<uint32_t>(n0, h.num_ref_idx_lx_active_minus1[0] + 1u));
    Truncate(l1, std::min<uint32_t>(n1, h.num_ref_idx_lx_active_minus1[1] + 1u));
    return n0 ? QV_STATUS_OK : QV_ERROR_FAILED;
}

CH264Picture* CH264FusionCore::ReorderGetReference(int64_t refNum, eH264ReferenceType refType, unsigned field_pic_flag) {
    auto match = [&](const CH264Picture& p) {
        if (refType == SHORT_TERM_REFERENCE)
            return IsShortTerm(p.m_refType) && p.PicNum == refNum;
        if (refType == LONG_TERM_REFERENCE)
            return IsLongTerm(p.m_refType) && p.LongTermPicNum == refNum;
        return false;
    };
    if (!field_pic_flag) {
        for (auto& f : m_dpb)
            if (match(*f))
                return f.get();
        return nullptr;
    }
    for (auto& f : m_dpb)
        for (CH264Picture& field : f->m_fields)
            if (match(field))
                return &field;
    if (CH264Frame* cur = GetFreeFrame())
        for (CH264Picture& field : cur->m_fields)
            if (HasSlices(field) && match(field))
                return &field;
    return nullptr;
}

eQvStatus CH264FusionCore::ReorderReferenceList(CH264Slice* pSlice, unsigned listNum) {
    H264_REFERENCE_SET& refs = pSlice->m_refs;
    CH264Picture** list = refs.pRefs[listNum];
    CH264Picture* def = list[0] ? list[0] : refs.pRefs[0][0];
    const H264_SLICE_HEADER& h = pSlice->m_slcHeader;
    const uint32_t n = h.num_ref_idx_lx_active_minus1[listNum];
    H264_BIT_STREAM& bs = pSlice->m_bitStreamForReordering;
    try {
        if (GetBits(bs, 1)) {
            const bool field = h.field_pic_flag != 0;
            const int64_t maxFrameNum = int64_t(1) << (pSlice->m_pPic->m_seqParamSet.log2_max_frame_num_minus4 + 4);
            const int64_t currPicNum = field ? 2 * int64_t(h.frame_num) + 1 : int64_t(h.frame_num);
            const int64_t maxPicNum = field ? 2 * maxFrameNum : maxFrameNum;
            int64_t picNumPred = currPicNum;
            CH264Picture* initial[kListSize];
            std::copy(list, list + kListSize, initial);
            CH264Picture* placed[kListSize] = {};
            uint32_t i = 0;
            // The header reader has walked these commands already: at most n + 2 of them, up
            // to the closing 3, which is read here too so that list 1's commands follow.
            for (uint32_t commands = 0; commands <= n + 2; ++commands) {
                const uint32_t idc = GetUExpGolombCode(bs);
                CH264Picture* pic = nullptr;
                bool isLong = false;
                int64_t number = 0;
                if (idc == 0 || idc == 1) {
                    const int64_t diff = int64_t(GetUExpGolombCode(bs)) + 1;
                    int64_t noWrap;
                    if (idc == 0) {
                        noWrap = picNumPred - diff;
                        if (noWrap < 0)
                            noWrap += maxPicNum;
                    } else {
                        noWrap = picNumPred + diff;
                        if (noWrap >= maxPicNum)
                            noWrap -= maxPicNum;
                    }
                    picNumPred = noWrap;
                    number = noWrap > currPicNum ? noWrap - maxPicNum : noWrap;
                    pic = ReorderGetReference(number, SHORT_TERM_REFERENCE, field);
                } else if (idc == 2) {
                    number = GetUExpGolombCode(bs);
                    isLong = true;
                    pic = ReorderGetReference(number, LONG_TERM_REFERENCE, field);
                } else if (idc == 4 || idc == 5) {
                    GetUExpGolombCode(bs);  // inter-view commands: nothing to place
                    continue;
                } else {
                    break;
                }
                if (pic == nullptr || i > n)
                    continue;
                placed[i++] = pic;
                for (uint32_t k = 0; k <= n && k < kListSize; ++k) {
                    CH264Picture* e = initial[k];
                    if (e == nullptr)
                        continue;
                    if (isLong ? IsLongTerm(e->m_refType) && e->LongTermPicNum == number
                               : IsShortTerm(e->m_refType) && e->PicNum == number)
                        initial[k] = nullptr;
                }
            }
            for (uint32_t k = 0; k <= n && k < kListSize && i <= n; ++k)
                if (initial[k] != nullptr)
                    placed[i++] = initial[k];
            std::copy(placed, placed + kListSize, list);
            Truncate(list, n + 1);
        }
    } catch (int) {
        // A reader error leaves the entries built so far; the gaps take the default picture.
    }
    for (uint32_t k = 0; k < kListSize; ++k) {
        if (list[k] == nullptr)
            list[k] = def;
        refs.refTypes[listNum][k] = list[k] ? list[k]->m_refType : UNUSED_FOR_REFERENCE;
    }
    FillFieldSets(pSlice, listNum);
    return QV_STATUS_OK;
}

void CH264FusionCore::FillFieldSets(CH264Slice* pSlice, unsigned listNum) {
    if (!pSlice->m_slcHeader.mbaff_pic_flag)
        return;
    const H264_REFERENCE_SET& refs = pSlice->m_refs;
    for (uint32_t i = 0; i < kListSize / 2; ++i) {
        CH264Picture* entry = refs.pRefs[listNum][i];
        if (entry == nullptr)
            continue;
        CH264Frame* f = const_cast<CH264Frame*>(entry->GetOwningFrame());
        for (uint32_t set = 0; set < 2; ++set) {
            H264_REFERENCE_SET& fr = pSlice->m_fieldRefs[set];
            fr.pRefs[listNum][2 * i] = &f->m_fields[set];
            fr.pRefs[listNum][2 * i + 1] = &f->m_fields[set ^ 1];
            fr.refTypes[listNum][2 * i] = fr.refTypes[listNum][2 * i + 1] = refs.refTypes[listNum][i];
        }
    }
}

eQvStatus CH264FusionCore::ReorderSetReferences(CH264Slice* pSlice) {
    const H264_SLICE_HEADER& h = pSlice->m_slcHeader;
    const H264_SEQ_PARAM_SET& sps = pSlice->m_pPic->m_seqParamSet;
    const int32_t maxFrameNum = int32_t(1) << (sps.log2_max_frame_num_minus4 + 4);
    const unsigned bottom = h.field_pic_flag ? h.bottom_field_flag : 0;
    ResetDPBPicNumbers(int32_t(h.frame_num), maxFrameNum, bottom);
    if (h.field_pic_flag)
        ResetDPBPicNumber(int32_t(h.frame_num), bottom);
    const eH264FieldIndex parity = bottom ? H264_BOTTOM_FIELD : H264_TOP_FIELD;
    if (IsPSlice(h.slice_type)) {
        const eQvStatus r = h.field_pic_flag ? ReorderInitPField(pSlice, parity) : ReorderInitPFrame(pSlice);
        if (r != QV_STATUS_OK)
            return r;
        return ReorderReferenceList(pSlice, 0);
    }
    if (IsBSlice(h.slice_type)) {
        const eQvStatus r = h.field_pic_flag ? ReorderInitBField(pSlice, parity) : ReorderInitBFrame(pSlice);
        if (r != QV_STATUS_OK)
            return r;
        ReorderReferenceList(pSlice, 0);
        ReorderReferenceList(pSlice, 1);
        pSlice->SetMVDistScaleFactor();
        return QV_STATUS_OK;
    }
    std::memset(pSlice->m_refs.pRefs, 0, sizeof(pSlice->m_refs.pRefs));
    std::memset(pSlice->m_refs.refTypes, 0, sizeof(pSlice->m_refs.refTypes));
    return QV_STATUS_OK;
}
