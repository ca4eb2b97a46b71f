// The MBAFF pair walk: neighbour tables of the top and bottom macroblock of a pair, pair
// structure inference and the predictors over neighbours scaled between frame and field units.
#include "qv_h264_decoder/macroblock/CH264DecompressorMBAFF.h"

#include <algorithm>

#include "qv_h264_decoder/pictures/CH264Frame.h"
#include "qv_h264_decoder/macroblock/qv_h264_mv_prediction.h"

namespace QuovantSoftware {

using namespace mvprediction;

// ---------------------------------------------------------------------------------------------
// The walk
// ---------------------------------------------------------------------------------------------

void CH264DecompressorMBAFF::PrepareMacroBlock(const H264_BASE_CONTEXT& ctx) {
    // The base call comes first because m_pPic, m_pSlcHeader and m_pSlice, read below, are set
    // there. ctx.mbAddr has to name the top macroblock of a pair: pairMbY stays on that row while
    // the walk steps down and up.
    CH264Decompressor::PrepareMacroBlock(ctx);
    pairMbY = ctx.mbY;
    m_pPicFrame = m_pPic;
    const CH264Frame* frame = m_pPic->GetOwningFrame();
    // A picture without an owning frame leaves both field pointers null.
    m_pPicFields[0] = frame ? const_cast<CH264Picture*>(&frame->m_fields[0]) : nullptr;
    m_pPicFields[1] = frame ? const_cast<CH264Picture*>(&frame->m_fields[1]) : nullptr;
    // The frame header and the two field headers are kept side by side, so each stays reachable
    // whichever one m_pSlcHeader points at; the reference sets are kept in the same way.
    m_pFrameSlcHeader = m_pSlcHeader;
    m_pFieldSlcHeader[0] = &m_pSlice->m_fieldSlcHeader[0];
    m_pFieldSlcHeader[1] = &m_pSlice->m_fieldSlcHeader[1];
    m_pFrameRefSet = &m_pSlice->m_refs;
    m_pFieldRefSet[0] = &m_pSlice->m_fieldRefs[0];
    m_pFieldRefSet[1] = &m_pSlice->m_fieldRefs[1];
}

// Each result is the top record of a pair one pair row up, or null. The slice test compares raster
// addresses of top macroblocks: with width 10, pairMbY 4 and m_mbX 3, top is 43 and the pair above
// starts at 23, so a slice whose m_mbFirst is 24 loses the pair above but keeps the one above
// right.
void CH264DecompressorMBAFF::SetAbovePairs() {
    const uint32_t top = 2 * (pairMbY / 2) * m_mbWidth + m_mbX;
    auto pair = [&](int32_t dx) -> H264_MB_INFO* {
        // AdvanceMacroBlockBottom does not wrap m_mbX, so after the last pair of a row it equals
        // m_mbWidth; the second test gives null there instead of a record past the row.
        if (pairMbY < 2 || m_mbX >= m_mbWidth || (dx < 0 && m_mbX == 0) || (dx > 0 && m_mbX + 1 >= m_mbWidth))
            return nullptr;
        // Signed 64-bit arithmetic keeps the difference from wrapping below zero.
        if (int64_t(top) - 2 * int64_t(m_mbWidth) + dx < int64_t(m_mbFirst))
            return nullptr;
        return m_pMbInfoBase + m_mbInfoStride * ptrdiff_t(pairMbY - 2) + ptrdiff_t(m_mbX) + dx;
    };
    m_pAboveNeighbour = pair(0);
    m_pAboveRightNeighbour = pair(1);
    m_pAboveLeftNeighbour = pair(-1);
}

// Starts a run with no left pair. The block tables get the values of neighbours of the same kind:
// the right column of the left macroblock, luma 3, 7, 11, 15 and chroma 1, 3, 5, 7.
void CH264DecompressorMBAFF::PrepareNeighbours(const H264_BASE_CONTEXT&) {
    for (int i = 0; i < 4; ++i) {
        m_pLeftMb[i] = nullptr;
        m_pAboveLeftMb[i] = nullptr;
        m_leftLumaBlock[i] = 4 * uint32_t(i) + 3;
        m_leftChromaBlock[i] = 2 * uint32_t(i) + 1;
    }
    m_aboveLeftLumaBlock[0] = 15;
    m_aboveLeftLumaBlock[1] = 3;
    m_aboveLeftLumaBlock[2] = 7;
    m_aboveLeftLumaBlock[3] = 11;
    m_pLeftNeighbour = nullptr;
    SetAbovePairs();
    // The run's first pair never has an above-left pair of its own row start.
    m_pAboveLeftNeighbour = nullptr;
}

// m_pMbInfo must already stand on the top record of the new pair, as AdvanceMacroBlockBottom
// leaves it; the record before it is then the top of the left pair. That pair was just walked, so
// it needs no slice test.
void CH264DecompressorMBAFF::AdvanceNeighbours(const H264_BASE_CONTEXT&) {
    m_pLeftNeighbour = m_pMbInfo - 1;
    SetAbovePairs();
}

// Gives the kind of a pair that carries no flag of its own: the left pair decides, then the pair
// above, and with neither in the slice the pair is a frame pair. Both pointers are slice-checked
// by then, so null means not available.
uint32_t CH264DecompressorMBAFF::InheritMbPairStructure() const {
    if (m_pLeftNeighbour != nullptr)
        return m_pLeftNeighbour->isField;
    if (m_pAboveNeighbour != nullptr)
        return m_pAboveNeighbour->isField;
    return 0;
}

// Steps from the top to the bottom macroblock, one record row down. With width 10, address 43
// becomes 53.
void CH264DecompressorMBAFF::AdvanceMacroBlockTop() {
    m_mbAddr += m_mbWidth;
    ++mbNum;
    m_pMbInfo += m_mbInfoStride;
}

// Steps from the bottom macroblock to the top of the next pair, one column right and one row up:
// with width 10, address 53 becomes 44. m_mbX may reach m_mbWidth here.
void CH264DecompressorMBAFF::AdvanceMacroBlockBottom() {
    m_mbAddr = m_mbAddr + 1 - m_mbWidth;
    ++mbNum;
    ++m_mbX;
    m_pMbInfo = m_pMbInfo + 1 - m_mbInfoStride;
}

// The left columns of the tables (Table 6-4 for xN < 0): which records and blocks the rows of
// the current macroblock see, by the kinds of the current and the left pair.
void CH264DecompressorMBAFF::SetLeftTables(bool bottom) {
    H264_MB_INFO* const L = m_pLeftNeighbour;
    if (L == nullptr) {
        for (int i = 0; i < 4; ++i)
            m_pLeftMb[i] = nullptr;
        // Entry 0 is the neighbour above the macroblock's first row. Both callers set it
        // themselves after this call, so it is left alone.
        for (int i = 1; i < 4; ++i)
            m_pAboveLeftMb[i] = nullptr;
        return;
    }
    H264_MB_INFO* const L1 = Bottom(L);
    const bool f = m_pMbInfo->isField != 0;
    const bool fL = L->isField != 0;
    const bool c422 = m_pSeqParamSet->chroma_format_idc == H264_CHROMA_FORMAT_IDC_422;
    const bool c420 = m_pSeqParamSet->chroma_format_idc == H264_CHROMA_FORMAT_IDC_420;
    auto set = [this](H264_MB_INFO* a, H264_MB_INFO* b, H264_MB_INFO* c, H264_MB_INFO* d, uint32_t l0, uint32_t l1,
                      uint32_t l2, uint32_t l3) {
        m_pLeftMb[0] = a;
        m_pLeftMb[1] = b;
        m_pLeftMb[2] = c;
        m_pLeftMb[3] = d;
        m_leftLumaBlock[0] = l0;
        m_leftLumaBlock[1] = l1;
        m_leftLumaBlock[2] = l2;
        m_leftLumaBlock[3] = l3;
    };
    auto aboveLeft = [this](H264_MB_INFO* a, H264_MB_INFO* b, H264_MB_INFO* c, uint32_t b1, uint32_t b2, uint32_t b3) {
        m_pAboveLeftMb[1] = a;
        m_pAboveLeftMb[2] = b;
        m_pAboveLeftMb[3] = c;
        m_aboveLeftLumaBlock[1] = b1;
        m_aboveLeftLumaBlock[2] = b2;
        m_aboveLeftLumaBlock[3] = b3;
    };
    // Chroma blocks lie two to a row, so the right column is 1, 3, 5, 7. In 4:2:2 there are four
    // block rows, in 4:2:0 two; other formats keep their entries.
    auto chroma = [this, c420, c422](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        if (c422) {
            m_leftChromaBlock[0] = a;
            m_leftChromaBlock[1] = b;
            m_leftChromaBlock[2] = c;
            m_leftChromaBlock[3] = d;
        } else if (c420) {
            m_leftChromaBlock[0] = a;
            m_leftChromaBlock[1] = b;
        }
    };
    if (f == fL) {
        // Pairs of one kind match macroblock by macroblock: top beside top, bottom beside bottom.
        H264_MB_INFO* const n = bottom ? L1 : L;
        set(n, n, n, n, 3, 7, 11, 15);
        for (uint32_t i = 0; i < 4; ++i)
            m_leftChromaBlock[i] = 2 * i + 1;
        // The block above and left of row i is the left neighbour's block in row i - 1, hence 3,
        // 7, 11 for rows 1 to 3.
        aboveLeft(n, n, n, 3, 7, 11);
    } else if (f) {
        // A field macroblock beside a frame pair: its upper rows from the top frame macroblock,
        // its lower rows from the bottom one, whichever field it is.
        set(L, L, L1, L1, 3, 11, 3, 11);
        chroma(1, 5, 1, 5);
        if (c420)
            m_leftChromaBlock[0] = m_leftChromaBlock[1] = 1;
        aboveLeft(L, L, L1, 7, 15, 7);
    } else if (!bottom) {
        set(L, L, L, L, 3, 3, 7, 7);
        chroma(1, 1, 3, 3);
        aboveLeft(L1, L1, L1, 3, 3, 7);
    } else {
        set(L, L, L, L, 11, 11, 15, 15);
        chroma(5, 5, 7, 7);
        // With eight chroma lines the lower half of the field macroblock is its second block row,
        // so both chroma rows read block 3.
        if (c420)
            m_leftChromaBlock[0] = m_leftChromaBlock[1] = 3;
        aboveLeft(L1, L1, L1, 11, 11, 15);
    }
}

// Tables for the top macroblock; isField of the current record must be set before, since it
// decides the choice. Only a field macroblock under a field pair takes the top record, the one of
// its own parity. In the other cases the nearest lines belong to the bottom record.
void CH264DecompressorMBAFF::SetNeighbouringMbTop() {
    SetLeftTables(false);
    const bool f = m_pMbInfo->isField != 0;
    auto pick = [&](H264_MB_INFO* p) -> H264_MB_INFO* {
        if (p == nullptr)
            return nullptr;
        return f && p->isField ? p : Bottom(p);
    };
    m_pAboveMb = pick(m_pAboveNeighbour);
    m_pAboveRightMb = pick(m_pAboveRightNeighbour);
    m_pAboveLeftMb[0] = pick(m_pAboveLeftNeighbour);
    // Written again because a bottom frame macroblock beside a field pair leaves 7 here.
    if (m_pAboveLeftMb[0] != nullptr)
        m_aboveLeftLumaBlock[0] = 15;
}

// Tables for the bottom macroblock. For a field macroblock the neighbours above lie in the pair
// row above, in the bottom record whatever kind that pair is. For a frame macroblock they lie in
// the current and the left pair.
void CH264DecompressorMBAFF::SetNeighbouringMbBottom() {
    SetLeftTables(true);
    if (m_pMbInfo->isField) {
        m_pAboveMb = Bottom(m_pAboveNeighbour);
        m_pAboveRightMb = Bottom(m_pAboveRightNeighbour);
        m_pAboveLeftMb[0] = Bottom(m_pAboveLeftNeighbour);
        if (m_pAboveLeftMb[0] != nullptr)
            m_aboveLeftLumaBlock[0] = 15;
        return;
    }
    // The macroblock above is the top one of the same pair. The one above right belongs to the
    // next pair, which is not decoded yet, so it counts as missing.
    m_pAboveMb = m_pMbInfo - m_mbInfoStride;
    m_pAboveRightMb = nullptr;
    H264_MB_INFO* const L = m_pLeftNeighbour;
    if (L == nullptr) {
        m_pAboveLeftMb[0] = nullptr;
    } else if (L->isField) {
        m_pAboveLeftMb[0] = Bottom(L);
        m_aboveLeftLumaBlock[0] = 7;
    } else {
        m_pAboveLeftMb[0] = L;
        m_aboveLeftLumaBlock[0] = 15;
    }
}

// ---------------------------------------------------------------------------------------------
// Prediction over scaled neighbours
// ---------------------------------------------------------------------------------------------

namespace {

// A neighbour of the other kind in the current macroblock's units: a field macroblock sees a
// frame neighbour's index doubled and its vertical component halved (toward zero), a frame
// macroblock a field neighbour's index halved and its vertical component doubled.
Candidate Scaled(const H264_MB_INFO* cur, const H264_MB_INFO* p, uint32_t block, eH264PredType predType) {
    // uses is tested before p is read, so p is followed only for a candidate that Fetch reports as
    // used. As an example, a frame neighbour with index 1 and vertical component -5 becomes index
    // 2 and -2 for a field macroblock.
    Candidate c = Fetch(p, block, predType);
    if (!c.uses || p->isField == cur->isField)
        return c;
    if (cur->isField) {
        c.refIdx = uint8_t(c.refIdx * 2);
        c.mv.y = int16_t(c.mv.y / 2);
    } else {
        c.refIdx = uint8_t(c.refIdx >> 1);
        // Doubling in uint16_t wraps modulo 65536 instead of saturating: 20000 becomes -25536.
        c.mv.y = int16_t(uint16_t(uint16_t(c.mv.y) * 2));
    }
    return c;
}

}  // namespace

// Reads the macroblock-level tables, so SetNeighbouringMbTop or SetNeighbouringMbBottom must have
// run for this macroblock. Block 12 is the bottom left block of the macroblocks above and above
// right.
H264_VECTOR CH264DecompressorMBAFF::GetMotionVectorPredictor16x16(eH264PredType predType, uint32_t) {
    const H264_MB_INFO* cur = m_pMbInfo;
    // predType 1 stands for list 0, hence the subtraction.
    const uint8_t ref = cur->refIdx[predType - 1][0];
    return Combine(Scaled(cur, m_pLeftMb[0], m_leftLumaBlock[0], predType), Scaled(cur, m_pAboveMb, 12, predType),
                   Scaled(cur, m_pAboveRightMb, 12, predType),
                   Scaled(cur, m_pAboveLeftMb[0], m_aboveLeftLumaBlock[0], predType), ref);
}

// The upper partition prefers the neighbour above and the lower one the left neighbour, if its
// scaled index equals ref; otherwise Combine decides. m_neighbours must already describe this
// partition.
H264_VECTOR CH264DecompressorMBAFF::GetMotionVectorPredictor16x8(eH264PredType predType, uint32_t blockNum) {
    const H264_BLOCK_NEIGHBOURS& n = m_neighbours;
    const H264_MB_INFO* cur = m_pMbInfo;
    const uint8_t ref = cur->refIdx[predType - 1][blockNum];
    // Block 0 gives 12, the bottom row of the macroblock above; block 8 gives 20 & 15 = 4, the
    // block right over it.
    const Candidate b = Scaled(cur, n.pAbove, (blockNum + 12) & 15, predType);
    if (blockNum == 0 && Matches(b, ref))
        return b.mv;
    const Candidate a = Scaled(cur, n.pLeft, n.leftBlock[0], predType);
    if (blockNum == 8 && Matches(a, ref))
        return a.mv;
    return Combine(a, b, Scaled(cur, n.pAboveRight, 12, predType),
                   Scaled(cur, n.pAboveLeft[0], n.aboveLeftBlock[0], predType), ref);
}

// The left partition prefers the left neighbour, the right one the neighbour above right.
H264_VECTOR CH264DecompressorMBAFF::GetMotionVectorPredictor8x16(eH264PredType predType, uint32_t blockNum) {
    const H264_BLOCK_NEIGHBOURS& n = m_neighbours;
    const H264_MB_INFO* cur = m_pMbInfo;
    const uint8_t ref = cur->refIdx[predType - 1][blockNum];
    const Candidate a = Scaled(cur, n.pLeft, n.leftBlock[0], predType);
    if (blockNum == 0 && Matches(a, ref))
        return a.mv;
    // Block 0 gives 14, the bottom row of the macroblock above over the right half; block 2 gives
    // 12, the first bottom block of the macroblock above right.
    const Candidate c = Scaled(cur, n.pAboveRight, 14 - blockNum, predType);
    const Candidate d = Scaled(cur, n.pAboveLeft[0], n.aboveLeftBlock[0], predType);
    if (blockNum == 2) {
        // The above-left candidate stands in only when the one above right is absent, not when it
        // is present with another reference.
        const Candidate& cd = c.present ? c : d;
        if (Matches(cd, ref))
            return cd.mv;
    }
    return Combine(a, Scaled(cur, m_pAboveMb, blockNum + 12, predType), c, d, ref);
}

// Sub-partitions have no preferred side: the block numbers come from m_neighbours and Combine gets
// the four candidates.
H264_VECTOR CH264DecompressorMBAFF::GetMotionVectorPredictorXxX(eH264PredType predType, uint32_t blockNum) {
    const H264_BLOCK_NEIGHBOURS& n = m_neighbours;
    const H264_MB_INFO* cur = m_pMbInfo;
    const uint8_t ref = cur->refIdx[predType - 1][blockNum];
    return Combine(Scaled(cur, n.pLeft, n.leftBlock[0], predType), Scaled(cur, n.pAbove, n.aboveBlock, predType),
                   Scaled(cur, n.pAboveRight, n.aboveRightBlock, predType),
                   Scaled(cur, n.pAboveLeft[0], n.aboveLeftBlock[0], predType), ref);
}

// An early return leaves the vectors as they are, so the zero vector of a skipped macroblock
// relies on the record having been cleared, as ResetMacroBlock does.
void CH264DecompressorMBAFF::ReconstructSkipMotionVectorPMacroBlock() {
    const H264_MB_INFO* cur = m_pMbInfo;
    const eH264PredType list0 = eH264PredType(1);
    const Candidate a = Scaled(cur, m_pLeftMb[0], m_leftLumaBlock[0], list0);
    const Candidate b = Scaled(cur, m_pAboveMb, 12, list0);
    if (!a.present || !b.present)
        return;
    // The test sees scaled values: for a field macroblock, a frame neighbour with index 0 and
    // vector (0, 1) has its vertical component halved to 0 and so forces the zero vector.
    if ((Matches(a, 0) && a.mv.scalar == 0) || (Matches(b, 0) && b.mv.scalar == 0))
        return;
    const H264_VECTOR mv = Combine(a, b, Scaled(cur, m_pAboveRightMb, 12, list0),
                                   Scaled(cur, m_pAboveLeftMb[0], m_aboveLeftLumaBlock[0], list0), 0);
    SetBlockParameters16x16(m_pMbInfo->mv[0], mv);
}

// ---------------------------------------------------------------------------------------------
// Direct prediction
// ---------------------------------------------------------------------------------------------

void CH264DecompressorMBAFF::PrepareColocated() {
    // The entry comes from the frame's reference set, whatever the kind of the first pair.
    const CH264Picture* colPic = m_pFrameRefSet->pRefs[1][0];
    // Every list entry names a picture once the slice is set up; one without records cannot
    // serve direct prediction.
    if (colPic == nullptr || colPic->m_pMbInfo == nullptr)
        throw 0;
    m_colFrameStructure = colPic->m_frameStructure;
    m_colStride = colPic->m_mbInfoStride;
    m_pColocatedFrame = colPic->m_pMbInfo + m_colStride * ptrdiff_t(pairMbY) + m_mbX;
    // Stays null for a plain frame picture, which has no field records to read.
    m_pColocatedField = nullptr;
    if (colPic->m_frameStructure != H264_PIC_FRAME) {
        // Judged against the frame being decoded.
        const CH264Picture* field = GetColocatedField(colPic);
        if (field->m_pMbInfo == nullptr)
            throw 0;
        // A field has half the macroblock rows, so frame row 6 is row 3 of the field.
        m_pColocatedField = field->m_pMbInfo + field->m_mbInfoStride * ptrdiff_t(pairMbY / 2) + m_mbX;
    }
}

// Compares the kinds of the current and the colocated pair, so isField must be set first. Equal
// kinds read the record at the same place in the pair, a field macroblock over a frame pair reads
// both records, and a frame macroblock over field data reads a single field macroblock.
void CH264DecompressorMBAFF::SetColocated(bool bottom) {
    const H264_MB_INFO* c = m_pColocatedFrame;
    const bool f = m_pMbInfo->isField != 0;
    // isField counts only when the picture is not a plain frame.
    const bool fC = m_colFrameStructure != H264_PIC_FRAME && c->isField;
    if (f == fC) {
        SetOneToOne(bottom ? c + m_colStride : c);
    } else if (f) {
        SetFrameToField(c, c + m_colStride);
    } else {
        // Field data implies a picture that is not a plain frame, for which PrepareColocated sets
        // this pointer.
        if (m_pColocatedField == nullptr)
            throw 0;
        SetFieldToFrame(m_pColocatedField, bottom ? 1 : 0);
    }
}

void CH264DecompressorMBAFF::SetColocatedMbTop() { SetColocated(false); }
void CH264DecompressorMBAFF::SetColocatedMbBottom() { SetColocated(true); }

// Called once per pair: both pointers move one column, and the bottom record is reached through
// m_colStride.
void CH264DecompressorMBAFF::AdvanceColocated() {
    ++m_pColocatedFrame;
    if (m_pColocatedField != nullptr)
        ++m_pColocatedField;
}

void CH264DecompressorMBAFF::ReconstructSpatialMotionVectors8x8Block(uint32_t q, uint32_t b) {
    ReconstructSpatialDirect8x8Block(q, b, true);
}

// Field macroblocks take the field rules of temporal direct, frame macroblocks the frame ones.
void CH264DecompressorMBAFF::GetTemporalBMacroBlockDivision() {
    // The kind of the current macroblock chooses the rules; the colocated kind is weighed inside
    // them.
    if (m_pMbInfo->isField)
        CH264DecompressorField::GetTemporalBMacroBlockDivision();
    else
        CH264Decompressor::GetTemporalBMacroBlockDivision();
}

void CH264DecompressorMBAFF::GetTemporalBlock8x8Division(uint32_t q) {
    if (m_pMbInfo->isField)
        CH264DecompressorField::GetTemporalBlock8x8Division(q);
    else
        CH264Decompressor::GetTemporalBlock8x8Division(q);
}

void CH264DecompressorMBAFF::GetTemporalReferences(H264_TEMPORAL_REFERENCES& refInfo, uint32_t q, uint32_t b) {
    // The field rules take the parity from m_pSlcHeader->bottom_field_flag, so m_pSlcHeader must
    // be the header of the current macroblock's field at this point.
    if (m_pMbInfo->isField)
        CH264DecompressorField::GetTemporalReferences(refInfo, q, b);
    else
        CH264Decompressor::GetTemporalReferences(refInfo, q, b);
}

H264_VECTOR CH264DecompressorMBAFF::GetColocatedMotionVector(uint32_t q, uint32_t b) {
    // The field rules halve a vertical component taken from a frame macroblock, for example 7 to
    // 3.
    if (m_pMbInfo->isField)
        return CH264DecompressorField::GetColocatedMotionVector(q, b);
    return CH264Decompressor::GetColocatedMotionVector(q, b);
}

}  // namespace QuovantSoftware
