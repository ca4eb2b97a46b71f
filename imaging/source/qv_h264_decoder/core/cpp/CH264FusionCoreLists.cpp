// Reference picture lists of a slice: picture numbers, the initial lists of P and B frames and
// fields, the modification commands, the field sets of MBAFF frames (ITU-T H.264 clause 8.2.4).
#include <algorithm>
#include <cstring>
#include <vector>

#include "qv_h264_decoder/core/CH264FusionCore.h"
#include "qv_h264_decoder/headers/qv_h264_slice_header.h"

using namespace QuovantSoftware;

namespace {

// Both lists hold 32 entries, the bound that every write here is checked against. A frame slice
// uses one entry per frame and a field slice one per field, so 32 covers both fields of 16 frames.
constexpr uint32_t kListSize = 32;

// Frames inserted for a frame_num gap enter the initial lists and the lookups as short-term
// frames do, as the standard's non-existing frames do.
bool IsShortTerm(eH264ReferenceType t) { return t == SHORT_TERM_REFERENCE || t == SHORT_TERM_REFERENCE_ABSENT; }
bool IsLongTerm(eH264ReferenceType t) { return t == LONG_TERM_REFERENCE; }

// A picture counts as started once either container holds a slice. This is how the code tells a
// second field, whose partner already has slices, from a first field, whose partner has none.
bool HasSlices(const CH264Picture& p) { return !p.m_slices.empty() || !p.m_usedSlices.empty(); }

using Pictures = std::vector<CH264Picture*>;

// The candidates ordered by key, one picture per key value: of equal keys the first in the
// candidates' order, or the last with lastOfEqual.
template <typename Key>
Pictures Ordered(Pictures c, Key key, bool descending, bool lastOfEqual) {
    // The sort has to be stable: pictures with equal keys stay in candidate order in both
    // directions, and that is what gives "first" and "last" of a run a meaning below.
    std::stable_sort(c.begin(), c.end(), [&](CH264Picture* a, CH264Picture* b) {
        return descending ? key(a) > key(b) : key(a) < key(b);
    });
    Pictures out;
    for (size_t i = 0; i < c.size();) {
        size_t j = i;
        // The run i..j shares one key and yields one picture. With keys 8, 4, 4 sorted descending,
        // the output is the 8 and then the first 4, or the second 4 when lastOfEqual is set.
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

// Adds pics from slot n on and returns the new count, so the short-term and long-term fills can be
// chained by passing the result of one as the start of the next.
uint32_t Append(CH264Picture* list[kListSize], uint32_t n, const Pictures& pics) {
    for (CH264Picture* p : pics) {
        if (n >= kListSize)
            break;  // surplus candidates of a damaged stream are dropped
        list[n++] = p;
    }
    return n;
}

// Fields of one parity at every other slot from idx on. Packing the list afterwards gives the
// alternation of clause 8.2.4.2.5: same parity first, the rest of the longer parity behind.
void Place(CH264Picture** list, uint32_t idx, const Pictures& fields) {
    for (CH264Picture* f : fields) {
        if (idx >= kListSize)
            break;  // more than 16 fields of one parity: the surplus is dropped
        list[idx] = f;
        idx += 2;
    }
}

// Open bounds for the frame fills that take a limit. Those fills compare strictly, so passing
// these lets in any number between the two extremes, negative wrapped ones included.
constexpr int64_t MAX_PIC_NUM = 2147483647;
constexpr int64_t MIN_PIC_NUM = -2147483647 - 1;

// Nulls the entries from count on. A count of 0 clears the list, which the initialisation needs
// first: packing and the field insertion recognise free slots by null.
void Truncate(CH264Picture* list[kListSize], uint32_t count) {
    for (uint32_t i = count; i < kListSize; ++i)
        list[i] = nullptr;
}

}  // namespace

// Closes the gaps while keeping the order, and returns the number of entries: A, null, B, null, C
// becomes A, B, C with a result of 3. The write index w stays below the read index r, so no unread
// entry is overwritten.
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

// Derives the numbers that the initial lists and the modification commands compare. They depend on
// the current frame_num and parity, so they must be recomputed for each slice before any list is
// built.
void CH264FusionCore::ResetDPBPicNumbers(int32_t frame_num, int32_t MaxFrameNum, unsigned bottom_field_flag) {
    const unsigned same = bottom_field_flag & 1;
    for (auto& f : m_dpb) {
        // A frame is skipped only if neither it nor one of its fields is a reference. A frame with
        // a single marked field still needs numbers, because field slices can use that field.
        if (f->m_refType == UNUSED_FOR_REFERENCE && f->m_fields[0].m_refType == UNUSED_FOR_REFERENCE &&
            f->m_fields[1].m_refType == UNUSED_FOR_REFERENCE)
            continue;
        // A FrameNum above the current one was decoded before the counter wrapped, so it is made
        // negative to sort as older. With MaxFrameNum 16, frame_num 2 and FrameNum 14, the wrap is
        // -2.
        const int32_t wrap = f->FrameNum > frame_num ? f->FrameNum - MaxFrameNum : f->FrameNum;
        f->PicNum = wrap;
        f->LongTermPicNum = f->LongTermFrameIdx;
        CH264Picture& s = f->m_fields[same];
        CH264Picture& o = f->m_fields[same ^ 1];
        // Fields of the current parity get odd numbers, the others even ones, so a number alone
        // identifies the parity. A wrap of -2 gives -3 for the same parity and -4 for the opposite
        // one.
        s.PicNum = 2 * wrap + 1;
        s.LongTermPicNum = 2 * s.LongTermFrameIdx + 1;
        o.PicNum = 2 * wrap;
        o.LongTermPicNum = 2 * o.LongTermFrameIdx;
    }
}

// Numbers the first field of the frame still being assembled, which the second field may
// reference. It has the opposite parity to the current field, hence the even numbers: frame_num 5
// gives PicNum 10. Without slices in that field, the current one is itself the first and nothing
// is set.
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

// P frame order: descending PicNum, so the most recently numbered frame comes first and frames
// from before a frame_num wrap, being negative, come last.
uint32_t CH264FusionCore::ReorderFillShortRefFramesList(CH264Picture** pRefPicList, uint32_t writeIdx, int64_t maxPicNum) {
    Pictures c;
    for (auto& f : m_dpb)
        if (IsShortTerm(f->m_refType) && f->PicNum < maxPicNum)
            c.push_back(f.get());
    return Append(pRefPicList, writeIdx, Ordered(c, PicNumOf, true, false));
}

// One side of the B frame order, walking away from lastPicOrderCnt so that the nearest frame comes
// first. With counts 0, 4, 12, 16 and a current count of 8, descending gives 4, 0 and ascending
// gives 12, 16.
uint32_t CH264FusionCore::ReorderFillShortRefFramesList(CH264Picture** pRefPicList, uint32_t writeIdx, bool bAscending,
                                                        int64_t lastPicOrderCnt) {
    // Frames with the current count itself take part in neither direction. Of equal counts
    // the last frame in decoding order is taken.
    Pictures c;
    for (auto& f : m_dpb)
        if (IsShortTerm(f->m_refType) && (bAscending ? f->PicOrderCnt > lastPicOrderCnt : f->PicOrderCnt < lastPicOrderCnt))
            c.push_back(f.get());
    return Append(pRefPicList, writeIdx, Ordered(c, PocOf, !bAscending, true));
}

// Long-term frames go in ascending LongTermPicNum, the reverse of the short-term direction, and
// are appended behind the short-term entries by the callers.
uint32_t CH264FusionCore::ReorderFillLongRefFramesList(CH264Picture** pRefPicList, uint32_t writeIdx, int64_t minLongTermPicNum) {
    Pictures c;
    for (auto& f : m_dpb)
        if (IsLongTerm(f->m_refType) && f->LongTermPicNum > minLongTermPicNum)
            c.push_back(f.get());
    return Append(pRefPicList, writeIdx, Ordered(c, LongTermPicNumOf, false, false));
}

// P field order: each parity is sorted on its own by descending PicNum and written to its own
// alternate slots. The caller packs the list afterwards and picks the start slots, so it can
// reserve one for the first field of the current frame.
void CH264FusionCore::ReorderFillShortRefFieldsList(CH264Picture** pRefPicList, uint32_t idxSameParity,
                                                    uint32_t idxOppositeParity, eH264FieldIndex fieldParity) {
    const uint32_t p = fieldParity & 1;
    Pictures same, opp;
    for (auto& f : m_dpb)
        for (uint32_t q = 0; q < 2; ++q)
            if (IsShortTerm(f->m_fields[q].m_refType))
                (q == p ? same : opp).push_back(&f->m_fields[q]);
    Place(pRefPicList, idxSameParity, Ordered(same, PicNumOf, true, false));
    Place(pRefPicList, idxOppositeParity, Ordered(opp, PicNumOf, true, false));
}

// B field order. The two indexes are references because a list is filled by two calls, one per
// direction, and the second must continue each parity where the first stopped. They move on even
// past the end of the list, where only the write is skipped.
void CH264FusionCore::ReorderFillShortRefFieldsList(CH264Picture** pRefPicList, uint32_t& idxSameParity,
                                                    uint32_t& idxOppositeParity, eH264FieldIndex fieldParity, bool bAscending,
                                                    int64_t lastPicOrderCnt) {
    // Frames with a short-term field, by the frame's count: not above lastPicOrderCnt
    // descending, or above it ascending; each gives its short-term field of each parity.
    const uint32_t p = fieldParity & 1;
    Pictures frames;
    for (auto& f : m_dpb) {
        if (!IsShortTerm(f->m_fields[0].m_refType) && !IsShortTerm(f->m_fields[1].m_refType))
            continue;
        // An equal count belongs to the descending side here, unlike in the frame version, so two
        // calls with opposite directions cover each short-term frame once and leave none out.
        if (bAscending ? f->PicOrderCnt > lastPicOrderCnt : f->PicOrderCnt <= lastPicOrderCnt)
            frames.push_back(f.get());
    }
    // The ordering is by frame, not by field: both fields of a frame take their place from the
    // frame's count, even when only one of them is marked.
    for (CH264Picture* fp : Ordered(frames, PocOf, !bAscending, true)) {
        CH264Frame* f = const_cast<CH264Frame*>(fp->GetOwningFrame());
        if (IsShortTerm(f->m_fields[p].m_refType)) {
            if (idxSameParity < kListSize)
                pRefPicList[idxSameParity] = &f->m_fields[p];
            idxSameParity += 2;
        }
        if (IsShortTerm(f->m_fields[p ^ 1].m_refType)) {
            if (idxOppositeParity < kListSize)
                pRefPicList[idxOppositeParity] = &f->m_fields[p ^ 1];
            idxOppositeParity += 2;
        }
    }
}

// Sorting by LongTermFrameIdx gives the same order as LongTermPicNum would, since within one
// parity the number is twice the index plus a constant.
void CH264FusionCore::ReorderFillLongRefFieldsList(CH264Picture** pRefPicList, uint32_t idxSameParity,
                                                   uint32_t idxOppositeParity, eH264FieldIndex fieldParity) {
    const uint32_t p = fieldParity & 1;
    Pictures same, opp;
    for (auto& f : m_dpb)
        for (uint32_t q = 0; q < 2; ++q)
            if (IsLongTerm(f->m_fields[q].m_refType))
                (q == p ? same : opp).push_back(&f->m_fields[q]);
    Place(pRefPicList, idxSameParity, Ordered(same, LongTermFrameIdxOf, false, false));
    Place(pRefPicList, idxOppositeParity, Ordered(opp, LongTermFrameIdxOf, false, false));
}

// Short-term frames come first, then long-term ones, cut to the active count of the slice. Without
// a single reference the result is an error, so callers can rely on entry 0 after success.
eQvStatus CH264FusionCore::ReorderInitPFrame(CH264Slice* pSlice) {
    CH264Picture** list = pSlice->m_refs.pRefs[0];
    Truncate(list, 0);
    uint32_t n = ReorderFillShortRefFramesList(list, 0, MAX_PIC_NUM);
    n = ReorderFillLongRefFramesList(list, n, MIN_PIC_NUM);
    Truncate(list, std::min<uint32_t>(n, pSlice->m_slcHeader.num_ref_idx_lx_active_minus1[0] + 1u));
    return n ? QV_STATUS_OK : QV_ERROR_FAILED;
}

eQvStatus CH264FusionCore::ReorderInitBFrame(CH264Slice* pSlice) {
    CH264Picture** l0 = pSlice->m_refs.pRefs[0];
    CH264Picture** l1 = pSlice->m_refs.pRefs[1];
    Truncate(l0, 0);
    Truncate(l1, 0);
    // With references at 0, 4, 12, 16 and a current count of 8, list 0 becomes 4, 0, 12, 16 and
    // list 1 becomes 12, 16, 4, 0. Long-term frames follow in the same order in both.
    const int64_t poc = pSlice->m_pPic->PicOrderCnt;
    uint32_t n0 = ReorderFillShortRefFramesList(l0, 0, false, poc);
    n0 = ReorderFillShortRefFramesList(l0, n0, true, poc);
    n0 = ReorderFillLongRefFramesList(l0, n0, MIN_PIC_NUM);
    uint32_t n1 = ReorderFillShortRefFramesList(l1, 0, true, poc);
    n1 = ReorderFillShortRefFramesList(l1, n1, false, poc);
    n1 = ReorderFillLongRefFramesList(l1, n1, MIN_PIC_NUM);
    // Clause 8.2.4.2.3: list 1 identical to list 0 swaps its first two entries.
    if (n1 > 1 && n0 == n1 && std::equal(l0, l0 + n0, l1))
        std::swap(l1[0], l1[1]);
    const H264_SLICE_HEADER& h = pSlice->m_slcHeader;
    // Cutting comes after the swap because the comparison needs the full lists. If both hold 4, 0,
    // list 1 becomes 0, 4, and with one active entry it keeps 0 while list 0 keeps 4.
    Truncate(l0, std::min<uint32_t>(n0, h.num_ref_idx_lx_active_minus1[0] + 1u));
    Truncate(l1, std::min<uint32_t>(n1, h.num_ref_idx_lx_active_minus1[1] + 1u));
    return n0 ? QV_STATUS_OK : QV_ERROR_FAILED;
}

namespace {

// The first field of the frame being assembled when pSlice belongs to its second field.
CH264Picture* FirstFieldOf(CH264Frame* cur, const CH264Slice* pSlice, uint32_t p) {
    return cur && &cur->m_fields[p] == pSlice->m_pPic && HasSlices(cur->m_fields[p ^ 1]) ? &cur->m_fields[p ^ 1] : nullptr;
}

// A long-term first field joins the opposite-parity long-term slots from base + 1 on, in front
// of the first one whose index is at least its own; the later ones move two slots on.
void InsertLongTermFirstField(CH264Picture** list, uint32_t base, CH264Picture* first) {
    uint32_t k = base + 1;
    while (k < kListSize && list[k] != nullptr && list[k]->LongTermFrameIdx < first->LongTermFrameIdx)
        k += 2;
    if (k >= kListSize)
        return;
    uint32_t end = k;  // the first empty opposite-parity slot from k on
    while (end < kListSize && list[end] != nullptr)
        end += 2;
    // Runs from the back so that each entry is copied before its slot is overwritten.
    for (uint32_t i = end; i > k; i -= 2)
        if (i < kListSize)
            list[i] = list[i - 2];  // what would move beyond entry 31 is dropped
    list[k] = first;
}

}  // namespace

// The short-term part is packed first, because the long-term alternation starts afresh behind it
// at n. Three fields of the same parity and one of the opposite parity give same, opposite, same,
// same.
eQvStatus CH264FusionCore::ReorderInitPField(CH264Slice* pSlice, eH264FieldIndex fieldParity) {
    CH264Picture** list = pSlice->m_refs.pRefs[0];
    Truncate(list, 0);
    const uint32_t p = fieldParity & 1;
    CH264Picture* first = FirstFieldOf(GetFreeFrame(), pSlice, p);
    uint32_t opp = 1;
    // The first field has PicNum 2 * frame_num, and no wrapped frame number exceeds frame_num, so
    // it leads the opposite parity. It takes slot 1 and the stored fields start at slot 3.
    if (first && IsShortTerm(first->m_refType)) {
        list[1] = first;
        opp = 3;
    }
    ReorderFillShortRefFieldsList(list, 0, opp, fieldParity);
    uint32_t n = PackRefPicList(list);
    ReorderFillLongRefFieldsList(list, n, n + 1, fieldParity);
    if (first && IsLongTerm(first->m_refType))
        InsertLongTermFirstField(list, n, first);
    n = PackRefPicList(list);
    Truncate(list, std::min<uint32_t>(n, pSlice->m_slcHeader.num_ref_idx_lx_active_minus1[0] + 1u));
    return n ? QV_STATUS_OK : QV_ERROR_FAILED;
}

// Each list is built as a packed short-term part with a long-term part behind it. The lists differ
// in which side of the current count comes first; the long-term part is the same for both.
eQvStatus CH264FusionCore::ReorderInitBField(CH264Slice* pSlice, eH264FieldIndex fieldParity) {
    CH264Picture** l0 = pSlice->m_refs.pRefs[0];
    CH264Picture** l1 = pSlice->m_refs.pRefs[1];
    Truncate(l0, 0);
    Truncate(l1, 0);
    const uint32_t p = fieldParity & 1;
    CH264Frame* cur = GetFreeFrame();
    CH264Picture* first = FirstFieldOf(cur, pSlice, p);
    const int64_t poc = first ? cur->PicOrderCnt : pSlice->m_pPic->PicOrderCnt;
    const bool firstShort = first && IsShortTerm(first->m_refType);
    const bool firstBefore = firstShort && first->PicOrderCnt <= poc;
    // One list's short-term part: the first field where its count puts it, the frames of one
    // side, then of the other.
    auto shortPart = [&](CH264Picture** list, bool ascendingFirst) {
        uint32_t same = 0, opp = 1;
        auto placeFirst = [&](bool before) {
            if (firstShort && firstBefore == before) {
                if (opp < kListSize)
                    list[opp] = first;
                opp += 2;
            }
        };
        placeFirst(!ascendingFirst);
        ReorderFillShortRefFieldsList(list, same, opp, fieldParity, ascendingFirst, poc);
        placeFirst(ascendingFirst);
        ReorderFillShortRefFieldsList(list, same, opp, fieldParity, !ascendingFirst, poc);
        return PackRefPicList(list);
    };
    const uint32_t short0 = shortPart(l0, false);
    ReorderFillLongRefFieldsList(l0, short0, short0 + 1, fieldParity);
    if (first && IsLongTerm(first->m_refType))
        InsertLongTermFirstField(l0, short0, first);
    const uint32_t n0 = PackRefPicList(l0);
    const uint32_t short1 = shortPart(l1, true);
    // Long-term order does not depend on direction, so list 1 copies the finished part of list 0,
    // the inserted first field included. The minimum keeps the copy within 32 entries.
    const uint32_t n1 = std::min(kListSize, short1 + (n0 - short0));
    std::copy(l0 + short0, l0 + short0 + (n1 - short1), l1 + short1);
    // Clause 8.2.4.2.4: list 1 identical to list 0 swaps its first two entries.
    if (n0 > 1 && n0 == n1 && std::equal(l0, l0 + n0, l1))
        std::swap(l1[0], l1[1]);
    const H264_SLICE_HEADER& h = pSlice->m_slcHeader;
    Truncate(l0, std::min<uint32_t>(n0, h.num_ref_idx_lx_active_minus1[0] + 1u));
    Truncate(l1, std::min<uint32_t>(n1, h.num_ref_idx_lx_active_minus1[1] + 1u));
    return n0 ? QV_STATUS_OK : QV_ERROR_FAILED;
}

// Finds the picture a modification command names, or null if none matches. Frame slices compare
// whole frames only. Field slices need no parity argument, since odd and even numbers already
// separate the parities.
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
    // The frame being assembled is searched after the stored ones, so that a second field can name
    // the first field of its own frame.
    if (CH264Frame* cur = GetFreeFrame())
        for (CH264Picture& field : cur->m_fields)
            if (HasSlices(field) && match(field))
                return &field;
    return nullptr;
}

// Applies the modification commands to an initial list, then fills its gaps and records the
// reference types. List 0 must be handled before list 1: both read the same bit stream in turn,
// and list 1 may borrow its default from list 0.
eQvStatus CH264FusionCore::ReorderReferenceList(CH264Slice* pSlice, unsigned listNum) {
    H264_REFERENCE_SET& refs = pSlice->m_refs;
    CH264Picture** list = refs.pRefs[listNum];
    // Taken before the commands run, so the default is the first entry of the initial list, or
    // entry 0 of list 0 when this list is empty.
    CH264Picture* def = list[0] ? list[0] : refs.pRefs[0][0];
    const H264_SLICE_HEADER& h = pSlice->m_slcHeader;
    const uint32_t n = h.num_ref_idx_lx_active_minus1[listNum];
    H264_BIT_STREAM& bs = pSlice->m_bitStreamForReordering;
    try {
        if (GetBits(bs, 1)) {
            const bool field = h.field_pic_flag != 0;
            const int64_t maxFrameNum = int64_t(1) << (pSlice->m_pPic->m_seqParamSet.log2_max_frame_num_minus4 + 4);
            // The current picture is numbered like a field of its own parity: frame_num 3 gives 7
            // in a field slice and 3 in a frame slice. The modulus doubles likewise, from 16 to
            // 32.
            const int64_t currPicNum = field ? 2 * int64_t(h.frame_num) + 1 : int64_t(h.frame_num);
            const int64_t maxPicNum = field ? 2 * maxFrameNum : maxFrameNum;
            int64_t picNumPred = currPicNum;
            // The commands work on these two local arrays, and the list is written only after the
            // loop ends. A read error in the middle thus leaves the initial list in place.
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
                    // The prediction keeps the unwrapped value and the lookup uses the signed one.
                    // In a frame slice with frame_num 2, modulus 16 and a difference of 5, 2 - 5
                    // wraps to 13, and as 13 is above 2 the picture sought is -3, which is the
                    // number of a frame with FrameNum 13.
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
                // A command that finds no picture, or comes when the list is full, places nothing.
                // Its bits are consumed and the prediction has moved on, so later commands still
                // resolve correctly.
                if (pic == nullptr || i > n)
                    continue;
                placed[i++] = pic;
                // A placed picture is struck from the initial entries so that the remainder does
                // not repeat it. Two commands naming the same picture do still give it two entries
                // in placed.
                for (uint32_t k = 0; k <= n && k < kListSize; ++k) {
                    CH264Picture* e = initial[k];
                    if (e == nullptr)
                        continue;
                    if (isLong ? IsLongTerm(e->m_refType) && e->LongTermPicNum == number
                               : IsShortTerm(e->m_refType) && e->PicNum == number)
                        initial[k] = nullptr;
                }
            }
            // The untouched initial entries follow in their old order until the active count is
            // reached. Initial A, B, C with one command for C gives C, A, B.
            for (uint32_t k = 0; k <= n && k < kListSize && i <= n; ++k)
                if (initial[k] != nullptr)
                    placed[i++] = initial[k];
            std::copy(placed, placed + kListSize, list);
            Truncate(list, n + 1);
        }
    } catch (int) {
        // A reader error leaves the entries built so far; the gaps take the default picture.
    }
    // All 32 entries are filled, not just the active ones, so an index beyond the active count
    // also finds the default picture if there is one.
    for (uint32_t k = 0; k < kListSize; ++k) {
        if (list[k] == nullptr)
            list[k] = def;
        refs.refTypes[listNum][k] = list[k] ? list[k]->m_refType : UNUSED_FOR_REFERENCE;
    }
    FillFieldSets(pSlice, listNum);
    return QV_STATUS_OK;
}

// Gives each macroblock parity of an MBAFF frame its own field list, where frame entry i becomes
// entries 2i and 2i + 1, same parity first. Entry 3 yields slots 6 and 7: fields 0, 1 in set 0 and
// fields 1, 0 in set 1.
void CH264FusionCore::FillFieldSets(CH264Slice* pSlice, unsigned listNum) {
    if (!pSlice->m_slcHeader.mbaff_pic_flag)
        return;
    const H264_REFERENCE_SET& refs = pSlice->m_refs;
    // Only the first 16 frame entries are expanded, since each takes two of the 32 field slots.
    for (uint32_t i = 0; i < kListSize / 2; ++i) {
        CH264Picture* entry = refs.pRefs[listNum][i];
        if (entry == nullptr)
            continue;
        CH264Frame* f = const_cast<CH264Frame*>(entry->GetOwningFrame());
        for (uint32_t set = 0; set < 2; ++set) {
            H264_REFERENCE_SET& fr = pSlice->m_fieldRefs[set];
            fr.pRefs[listNum][2 * i] = &f->m_fields[set];
            fr.pRefs[listNum][2 * i + 1] = &f->m_fields[set ^ 1];
            // Both fields take the type recorded for the frame entry, so refTypes must be filled
            // before this is called.
            fr.refTypes[listNum][2 * i] = fr.refTypes[listNum][2 * i + 1] = refs.refTypes[listNum][i];
        }
    }
}

// Entry point for one slice: numbers the stored pictures, builds the initial lists, then applies
// the commands. The order matters, as the later steps compare the numbers set first. P slices
// build list 0 and B slices both lists; the remaining types only clear the references.
eQvStatus CH264FusionCore::ReorderSetReferences(CH264Slice* pSlice) {
    const H264_SLICE_HEADER& h = pSlice->m_slcHeader;
    const H264_SEQ_PARAM_SET& sps = pSlice->m_pPic->m_seqParamSet;
    const int32_t maxFrameNum = int32_t(1) << (sps.log2_max_frame_num_minus4 + 4);
    // The bottom flag counts only in field slices. A frame slice numbers field 0 as the same
    // parity, but its lookup stops at whole frames and does not read the field numbers.
    const unsigned bottom = h.field_pic_flag ? h.bottom_field_flag : 0;
    ResetDPBPicNumbers(int32_t(h.frame_num), maxFrameNum, bottom);
    if (h.field_pic_flag)
        ResetDPBPicNumber(int32_t(h.frame_num), bottom);
    const eH264FieldIndex parity = bottom ? H264_BOTTOM_FIELD : H264_TOP_FIELD;
    if (IsPSlice(h.slice_type)) {
        // An initial list without references ends the call here, before any command is read.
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
        // Called last, once both lists have their final order and no gaps.
        pSlice->SetMVDistScaleFactor();
        return QV_STATUS_OK;
    }
    std::memset(pSlice->m_refs.pRefs, 0, sizeof(pSlice->m_refs.pRefs));
    std::memset(pSlice->m_refs.refTypes, 0, sizeof(pSlice->m_refs.refTypes));
    return QV_STATUS_OK;
}
