// B macroblocks of frame pictures: the colocated macroblock of RefPicList1[0] (ITU-T H.264
// clause 8.4.1.2.1), spatial and temporal direct prediction (8.4.1.2.2, 8.4.1.2.3) and the
// vectors of B macroblocks with parsed differences.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "qv_h264_decoder/pictures/CH264Frame.h"
#include "qv_h264_decoder/macroblock/qv_h264_decompressor.h"

namespace QuovantSoftware {

namespace {

// Works out the motion of B macroblocks in frame pictures, either derived from neighbours and a
// colocated macroblock or predicted and corrected by parsed differences. PrepareColocated has to
// run before direct prediction, because it sets m_pMbInfoCol and the block maps that the spatial
// and temporal methods read. DecodeSkipBMacroBlock handles a macroblock that is direct throughout,
// while ReconstructMotionVectorsBMacroBlock mixes direct quadrants with coded ones. Results go
// into the current macroblock's refIdx, mv, predType and division fields. Several paths leave zero
// vectors and zero indices unwritten, so those arrays must be zero on entry.
inline bool IsInter(const H264_MB_INFO& mb) { return mb.mb_type > 255; }

// The first block of quadrant q.
inline uint32_t QuadrantBlock(uint32_t q) { return (q & 1) * 2 + (q >> 1) * 8; }

// The list a colocated block's vector and reference come from: list 0 when it uses it.
inline uint32_t ColocatedList(const H264_MB_INFO& col, uint32_t block) { return (col.predType[block] & 1) ? 0 : 1; }

// {a, a, a+3, a+3} twice, then the same from c: each block takes its quadrant's corner.
void SetInferredTemporalBlocks(uint32_t (&t)[16], uint32_t a, uint32_t c) {
    // For a whole frame macroblock a is 0 and c is 12, which gives 0, 0, 3, 3 in the top two rows
    // and 12, 12, 15, 15 in the bottom two.
    for (uint32_t r = 0; r < 4; ++r) {
        const uint32_t base = r < 2 ? a : c;
        t[4 * r] = t[4 * r + 1] = base;
        t[4 * r + 2] = t[4 * r + 3] = base + 3;
    }
}

// The scaled vector of clause 8.4.1.2.3, per component in 16 bits.
inline int16_t ScaleComponent(int32_t dsf, int16_t v) { return int16_t((dsf * int32_t(v) + 128) >> 8); }

// Differences wrap to 16 bits: 32767 minus -1 gives -32768.
inline H264_VECTOR SubtractVectors(H264_VECTOR a, H264_VECTOR b) {
    H264_VECTOR r;
    r.x = int16_t(uint16_t(uint16_t(a.x) - uint16_t(b.x)));
    r.y = int16_t(uint16_t(uint16_t(a.y) - uint16_t(b.y)));
    return r;
}

// Spatial direct flags of one block: 1 when the colocated vector is not still.
inline uint32_t Moving(H264_VECTOR mv) { return (mv.x < -1 || mv.x > 1 || mv.y < -1 || mv.y > 1) ? 1u : 0u; }

// Still upper blocks over moving lower ones pack to 0x01010000 and four moving blocks to
// 0x01010101, so two quadrants can be compared with one integer test.
inline uint32_t PackFlags(uint32_t f0, uint32_t f1, uint32_t f2, uint32_t f3) {
    return f0 | (f1 << 8) | (f2 << 16) | (f3 << 24);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The colocated macroblock
// ---------------------------------------------------------------------------------------------

const CH264Picture* CH264Decompressor::GetColocatedField(const CH264Picture* pRefBwdField) const {
    const CH264Frame* frame = pRefBwdField->GetOwningFrame();
    if (frame == nullptr)
        return pRefBwdField;
    const int64_t cur = m_pPic->PicOrderCnt;
    const int64_t top = std::llabs(int64_t(frame->m_fields[0].PicOrderCnt) - cur);
    const int64_t bottom = std::llabs(int64_t(frame->m_fields[1].PicOrderCnt) - cur);
    // A tie goes to the second field: with the current count 4, fields at 2 and 6 are both 2 away
    // and m_fields[1] is returned.
    return top < bottom ? &frame->m_fields[0] : &frame->m_fields[1];
}

// Sets the colocated macroblock of each quadrant and then just the block map that the slice's
// direct mode reads: m_spatialBlockCol with one block per quadrant, or m_temporalBlockCol with one
// per 4x4 block. The other map keeps its old content, so a reader must follow the same
// direct_spatial_mv_pred_flag.
void CH264Decompressor::PrepareColocated() {
    const CH264Picture* colPic = m_pRefs[1][0];
    // Every list entry names a picture once the slice is set up; one without records cannot
    // serve direct prediction.
    if (colPic == nullptr || colPic->m_pMbInfo == nullptr)
        throw 0;
    const bool inference = m_pSeqParamSet->direct_8x8_inference_flag != 0;
    const bool spatial = m_pSlcHeader->direct_spatial_mv_pred_flag != 0;
    if (colPic->m_picStructure != H264_PIC_FRAME) {
        // A frame over a field pair: the nearer field's macroblock covering this one, whose
        // upper (p 0) or lower (p 1) half lies at the current macroblock.
        const CH264Picture* field = GetColocatedField(colPic);
        if (field->m_pMbInfo == nullptr)
            throw 0;
        // A field macroblock spans two macroblock rows of the frame, hence the halved row, with
        // the parity choosing the half. Row 5 reads field row 2 with lower 1.
        SetFieldToFrame(field->m_pMbInfo + field->m_mbInfoStride * ptrdiff_t(m_mbY / 2) + m_mbX, m_mbY & 1);
        return;
    }
    const H264_MB_INFO* m = colPic->m_pMbInfo + colPic->m_mbInfoStride * ptrdiff_t(m_mbY) + m_mbX;
    for (const H264_MB_INFO*& p : m_pMbInfoCol)
        p = m;
    if (spatial) {
        // With inference each quadrant looks at the macroblock's corner block, without it at its
        // own first block, 0, 2, 8 or 10.
        static constexpr uint32_t inferred[4] = {0, 3, 12, 15};
        for (uint32_t q = 0; q < 4; ++q)
            m_spatialBlockCol[q] = inference ? inferred[q] : QuadrantBlock(q);
    } else if (inference) {
        SetInferredTemporalBlocks(m_temporalBlockCol, 0, 12);
    } else {
        for (uint32_t b = 0; b < 16; ++b)
            m_temporalBlockCol[b] = b;
    }
}

// The 16 lines of a frame macroblock match 8 lines of the field macroblock, that is two rows of
// 4x4 blocks. lower picks rows 0 and 1 or rows 2 and 3; the upper quadrants then use the first row
// of the pair and the lower quadrants the second.
void CH264Decompressor::SetFieldToFrame(const H264_MB_INFO* f, uint32_t lower) {
    for (const H264_MB_INFO*& p : m_pMbInfoCol)
        p = f;
    const bool inference = m_pSeqParamSet->direct_8x8_inference_flag != 0;
    const uint32_t p8 = 8 * (lower & 1);
    if (m_pSlcHeader->direct_spatial_mv_pred_flag) {
        // With lower 1 the quadrants read blocks 8, 11, 12 and 15.
        static constexpr uint32_t inferred[4] = {0, 3, 4, 7};
        static constexpr uint32_t plain[4] = {0, 2, 4, 6};
        for (uint32_t q = 0; q < 4; ++q)
            m_spatialBlockCol[q] = p8 + (inference ? inferred[q] : plain[q]);
    } else if (inference) {
        SetInferredTemporalBlocks(m_temporalBlockCol, p8, p8 + 4);
    } else {
        // Each field row serves two rows here: with p8 8, blocks 0 and 4 both map to 8, and blocks
        // 8 and 12 both to 12.
        static constexpr uint32_t plain[16] = {0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7};
        for (uint32_t b = 0; b < 16; ++b)
            m_temporalBlockCol[b] = p8 + plain[b];
    }
}

void CH264Decompressor::SetColocatedMb() {}

// ---------------------------------------------------------------------------------------------
// Spatial direct
// ---------------------------------------------------------------------------------------------

void CH264Decompressor::ReconstructSpatialMotionVectors8x8Block(uint32_t q, uint32_t b) {
    ReconstructSpatialDirect8x8Block(q, b, false);
}

// Takes one reference index per list from the neighbours, then one predicted vector per list, and
// decides for each 4x4 block whether that vector or zero applies. m_neighbours must describe the
// whole macroblock, not the quadrant, so that all four quadrants arrive at the same references and
// predictor.
void CH264Decompressor::ReconstructSpatialDirect8x8Block(uint32_t q, uint32_t b, bool scaled) {
    H264_MB_INFO& mb = *m_pMbInfo;
    const H264_BLOCK_NEIGHBOURS& n = m_neighbours;
    // MinPositive over A, B and C (or D): -1 is the largest unsigned value.
    uint32_t refIdx[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    // The above-left block stands in only when there is no above-right macroblock. An above-right
    // block that exists but does not use a list is not replaced.
    const H264_MB_INFO* c = n.pAboveRight;
    uint32_t cBlock = n.aboveRightBlock;
    if (c == nullptr) {
        c = n.pAboveLeft[0];
        cBlock = n.aboveLeftBlock[0];
    }
    const std::pair<const H264_MB_INFO*, uint32_t> candidates[3] = {
        {n.pLeft, n.leftBlock[0]}, {n.pAbove, n.aboveBlock}, {c, cBlock}};
    for (const auto& [p, block] : candidates) {
        if (p == nullptr)
            continue;
        for (uint32_t l = 0; l < 2; ++l) {
            if ((p->predType[block] & (l + 1)) == 0)
                continue;
            uint32_t v = p->refIdx[l][block];
            // One frame index corresponds to two field indices: in a field macroblock a frame
            // neighbour's index 1 becomes 2, and in a frame macroblock a field neighbour's index 3
            // becomes 1.
            if (scaled && p->isField != mb.isField)
                v = mb.isField ? 2 * v : v >> 1;
            refIdx[l] = std::min<uint32_t>(refIdx[l], v);
        }
    }
    uint8_t* predType = mb.predType + b;
    // With no reference in either list the quadrant is bidirectional with index 0 and zero
    // vectors. Neither is written here, so both must already be zero.
    if (refIdx[0] == 0xFFFFFFFFu && refIdx[1] == 0xFFFFFFFFu) {
        SetBlockParameters8x8(predType, PredBiDir);
        mb.blockDivType[q] = Div_8x8;
        m_spatialZeroFlag[q] = 0;
        return;
    }
    // Still blocks: a short-term RefPicList1[0] whose colocated block refers to its own list's
    // first picture with a vector within one quarter sample.
    uint32_t f[4] = {1, 1, 1, 1};
    uint32_t shape = Div_8x8;
    const H264_MB_INFO& col = *m_pMbInfoCol[q];
    // The flags start at 1 and are cleared only through a colocated vector, so an intra colocated
    // macroblock or a long-term reference leaves the predictor in force for all four blocks.
    if (m_pRefTypes[1][0] == SHORT_TERM_REFERENCE && IsInter(col)) {
        const uint32_t j = m_spatialBlockCol[q];
        const uint32_t lc = ColocatedList(col, j);
        if (col.refIdx[lc][j] == 0) {
            const H264_VECTOR* mv = col.mv[lc];
            auto nz = [&](uint32_t k) { return Moving(mv[k & 15]); };
            const uint32_t sub = col.blockDivType[q];
            const bool inference = m_pSeqParamSet->direct_8x8_inference_flag != 0;
            // Only a split colocated quadrant without inference can give the four blocks different
            // flags. Otherwise block j speaks for the whole quadrant.
            if (!inference && col.mbDivType == Div_8x8 && sub != Div_8x8) {
                switch (sub) {
                    case Div_8x4: f[0] = f[1] = nz(j); f[2] = f[3] = nz(j + 4); break;
                    case Div_4x8: f[0] = f[2] = nz(j); f[1] = f[3] = nz(j + 1); break;
                    default:
                        f[0] = nz(j);
                        f[1] = nz(j + 1);
                        f[2] = nz(j + 4);
                        f[3] = nz(j + 5);
                        break;
                }
                // Equal flags mean one shared vector, so the quadrant stays 8x8. Flags 0, 0, 1, 1
                // from an 8x4 quadrant sum to 2 and keep the 8x4 split.
                const uint32_t sum = f[0] + f[1] + f[2] + f[3];
                if (sum != 0 && sum != 4)
                    shape = sub >= Div_8x4 && sub <= Div_4x4 ? sub : uint32_t(Div_4x4);
            } else {
                f[0] = f[1] = f[2] = f[3] = nz(j);
            }
        }
    }
    mb.blockDivType[q] = uint8_t(shape);
    // A byte of 1 marks a moving block, 0 a still one; the macroblock method compares these words
    // to join quadrants.
    m_spatialZeroFlag[q] = PackFlags(f[0], f[1], f[2], f[3]);
    const uint32_t blocks[4] = {b, b + 1, b + 4, b + 5};
    // Cleared first because the loop ORs in one bit for each list with a reference, and a leftover
    // bit would add a list.
    SetBlockParameters8x8(predType, 0);
    for (uint32_t l = 0; l < 2; ++l) {
        if (refIdx[l] == 0xFFFFFFFFu)
            continue;
        SetBlockParameters8x8(mb.refIdx[l] + b, refIdx[l]);
        for (uint32_t k : blocks)
            mb.predType[k] |= uint8_t(l + 1);
        const bool allStill = f[0] + f[1] + f[2] + f[3] == 0;
        // Still blocks with index 0 have a zero vector, which is not stored: mv must hold zero
        // already.
        if (refIdx[l] == 0 && allStill)
            continue;
        // The predictor reads refIdx at b, so the index has to be stored before this call.
        const H264_VECTOR mvp = GetMotionVectorPredictorXxX(eH264PredType(l + 1), b);
        for (uint32_t i = 0; i < 4; ++i)
            if (refIdx[l] > 0 || f[i])
                mb.mv[l][blocks[i]] = mvp;
    }
}

// Derives the four quadrants, then joins them where their motion agrees. mbDivType must be Div_8x8
// on entry, since the method only ever replaces it with a coarser division.
void CH264Decompressor::ReconstructSpatialMotionVectorBMacroBlock() {
    H264_MB_INFO& mb = *m_pMbInfo;
    m_neighbours = {m_pLeftMb[0], m_pAboveMb, m_pAboveRightMb, {m_pAboveLeftMb[0], m_pAboveLeftMb[1]},
                    {m_leftLumaBlock[0], m_leftLumaBlock[1]}, 12, 12, {m_aboveLeftLumaBlock[0], m_aboveLeftLumaBlock[1]}};
    for (uint32_t q = 0; q < 4; ++q)
        ReconstructSpatialMotionVectors8x8Block(q, QuadrantBlock(q));
    if (mb.blockDivTypes != uint32_t(Div_8x8) * 0x01010101u)
        return;
    const uint32_t* z = m_spatialZeroFlag;
    // The quadrants share references and predictor, so equal flag words mean equal vectors. Words
    // 0, 0, 0x01010101, 0x01010101 give Div_16x8; one word that differs from the other three
    // leaves Div_8x8.
    if (z[0] == z[1] && z[2] == z[3])
        mb.mbDivType = z[0] == z[2] ? Div_16x16 : Div_16x8;
    else if (z[0] == z[2] && z[1] == z[3])
        mb.mbDivType = Div_8x16;
}

// ---------------------------------------------------------------------------------------------
// Temporal direct
// ---------------------------------------------------------------------------------------------

void CH264Decompressor::GetTemporalBMacroBlockDivision() {
    H264_MB_INFO& mb = *m_pMbInfo;
    const H264_MB_INFO& col = *m_pMbInfoCol[0];
    const bool inference = m_pSeqParamSet->direct_8x8_inference_flag != 0;
    // A field partition covers twice its height in frame lines. One 16x8 partition therefore fills
    // the current macroblock, while 8x16 keeps its two columns.
    if (col.isField) {
        switch (col.mbDivType) {
            case Div_16x16:
            case Div_16x8: mb.mbDivType = Div_16x16; return;
            case Div_8x16: mb.mbDivType = Div_8x16; return;
            default: {
                mb.mbDivType = Div_8x8;
                auto half = [](uint8_t d) { return uint8_t(d == Div_8x8 || d == Div_8x4 ? Div_8x8 : Div_4x8); };
                mb.blockDivType[0] = mb.blockDivType[2] = half(col.blockDivType[0]);
                mb.blockDivType[1] = mb.blockDivType[3] = half(col.blockDivType[1]);
                return;
            }
        }
    }
    // An intra colocated macroblock has no motion to divide. The 16x16 method returns early for it
    // and leaves index 0 and zero vectors in place.
    if (!IsInter(col)) {
        mb.mbDivType = Div_16x16;
        return;
    }
    mb.mbDivType = col.mbDivType <= Div_8x8 ? col.mbDivType : Div_8x8;
    // Inference leaves one corner vector per quadrant, so finer splits of the colocated quadrant
    // are dropped.
    for (uint32_t q = 0; q < 4; ++q)
        mb.blockDivType[q] = inference ? uint8_t(Div_8x8) : col.blockDivType[q];
}

// Sets the split of one direct quadrant in a macroblock that may also have coded ones. It must run
// before ReconstructTemporalMotionVectors8x8Block, which reads blockDivType[q].
void CH264Decompressor::GetTemporalBlock8x8Division(uint32_t q) {
    H264_MB_INFO& mb = *m_pMbInfo;
    if (m_pSeqParamSet->direct_8x8_inference_flag) {
        mb.blockDivType[q] = Div_8x8;
        return;
    }
    const H264_MB_INFO& col = *m_pMbInfoCol[q];
    if (!IsInter(col))
        mb.blockDivType[q] = Div_8x8;
    else if (col.isField)
        mb.blockDivType[q] = col.blockDivType[q] == Div_8x8 || col.blockDivType[q] == Div_8x4 ? Div_8x8 : Div_4x8;
    else
        mb.blockDivType[q] = col.mbDivType == Div_8x8 ? col.blockDivType[q] : uint8_t(Div_8x8);
}

// The reference is traced by the ordinal number in refNum rather than by its index, because an
// index has meaning only in the list of the slice that coded it. Field numbers are halved to frame
// numbers: 6 and 7 both give 3.
void CH264Decompressor::GetTemporalReferences(H264_TEMPORAL_REFERENCES& refInfo, uint32_t q, uint32_t b) {
    const H264_MB_INFO& col = *m_pMbInfoCol[q];
    const uint32_t c = m_temporalBlockCol[b] & 15;
    const uint32_t colRefNum = col.refNum[ColocatedList(col, c)][c];
    SetTemporalReferences(refInfo, col.isField ? colRefNum >> 1 : colRefNum);
}

// Takes the lowest list 0 index whose picture has the wanted number, so a picture listed twice
// resolves to its first entry. Without a match index 0 is used. The list 1 picture is always the
// first entry.
void CH264Decompressor::SetTemporalReferences(H264_TEMPORAL_REFERENCES& refInfo, uint32_t wanted) const {
    uint32_t refIdx = 0;
    const uint32_t n = std::min<uint32_t>(m_pSlcHeader->num_ref_idx_lx_active_minus1[0], 31);
    for (uint32_t i = 0; i <= n; ++i) {
        const CH264Picture* p = m_pRefs[0][i];
        if (p != nullptr && p->m_ordinalFrameNum == wanted) {
            refIdx = i;
            break;
        }
    }
    refInfo.refIdx = refIdx;
    refInfo.pCurPic = m_pPic;
    refInfo.pPic0 = m_pRefs[0][refIdx];
    refInfo.pPic1 = m_pRefs[1][0];
}

H264_VECTOR CH264Decompressor::GetColocatedMotionVector(uint32_t q, uint32_t b) {
    const H264_MB_INFO& col = *m_pMbInfoCol[q];
    const uint32_t c = m_temporalBlockCol[b] & 15;
    H264_VECTOR mv = col.mv[ColocatedList(col, c)][c];
    // Field vectors count field lines, so the vertical part doubles for frame lines. The shift is
    // done unsigned to keep negative values well defined: -3 becomes -6.
    if (col.isField)
        mv.y = int16_t(uint16_t(uint16_t(mv.y) << 1));
    return mv;
}

H264_VECTOR CH264Decompressor::GetTemporalMotionVectorL0(const H264_TEMPORAL_REFERENCES& refInfo,
                                                         H264_VECTOR mvCol) const {
    // A long-term reference or two equal picture order counts give no distance to scale by, so the
    // colocated vector is taken as it is. The callers compute list 1 as mvL0 minus mvCol, which is
    // then zero.
    const uint32_t i = refInfo.refIdx & 31;
    if (m_pRefTypes[0][i] == LONG_TERM_REFERENCE || refInfo.pPic0 == nullptr || refInfo.pPic1 == nullptr ||
        refInfo.pPic0->PicOrderCnt == refInfo.pPic1->PicOrderCnt)
        return mvCol;
    // The factor counts in 1/256. With dsf 128 a component of 5 gives (640 + 128) >> 8 = 3 and -5
    // gives (-640 + 128) >> 8 = -2; the list 1 components are then -2 and 3.
    const int32_t dsf = m_pDistScaleFactorsMV[i];
    H264_VECTOR r;
    r.x = ScaleComponent(dsf, mvCol.x);
    r.y = ScaleComponent(dsf, mvCol.y);
    return r;
}

// Block 0 supplies the motion of the whole macroblock. The list 1 index is 0 in temporal direct
// and is not written, so it must be zero on entry.
void CH264Decompressor::ReconstructTemporalMotionVectors16x16Block() {
    if (!IsInter(*m_pMbInfoCol[0]))
        return;
    H264_MB_INFO& mb = *m_pMbInfo;
    H264_TEMPORAL_REFERENCES refInfo;
    GetTemporalReferences(refInfo, 0, 0);
    SetBlockParameters16x16(mb.refIdx[0], refInfo.refIdx);
    const H264_VECTOR mvCol = GetColocatedMotionVector(0, 0);
    // A zero vector scales to (0 + 128) >> 8 = 0 in both lists, so the zeros already in mv can
    // stay.
    if (mvCol.scalar == 0)
        return;
    const H264_VECTOR mvL0 = GetTemporalMotionVectorL0(refInfo, mvCol);
    SetBlockParameters16x16(mb.mv[0], mvL0);
    SetBlockParameters16x16(mb.mv[1], SubtractVectors(mvL0, mvCol));
}

// Half k starts at quadrant 2k and block 8k, and an intra colocated quadrant leaves only its own
// half untouched.
void CH264Decompressor::ReconstructTemporalMotionVectors16x8Block(uint32_t k) {
    const uint32_t q = 2 * k;
    const uint32_t b = 8 * k;
    if (!IsInter(*m_pMbInfoCol[q]))
        return;
    H264_MB_INFO& mb = *m_pMbInfo;
    H264_TEMPORAL_REFERENCES refInfo;
    GetTemporalReferences(refInfo, q, b);
    SetBlockParameters16x8(mb.refIdx[0] + b, refInfo.refIdx);
    const H264_VECTOR mvCol = GetColocatedMotionVector(q, b);
    if (mvCol.scalar == 0)
        return;
    const H264_VECTOR mvL0 = GetTemporalMotionVectorL0(refInfo, mvCol);
    SetBlockParameters16x8(mb.mv[0] + b, mvL0);
    SetBlockParameters16x8(mb.mv[1] + b, SubtractVectors(mvL0, mvCol));
}

void CH264Decompressor::ReconstructTemporalMotionVectors8x16Block(uint32_t k) {
    const uint32_t q = k;
    const uint32_t b = 2 * k;
    if (!IsInter(*m_pMbInfoCol[q]))
        return;
    H264_MB_INFO& mb = *m_pMbInfo;
    H264_TEMPORAL_REFERENCES refInfo;
    GetTemporalReferences(refInfo, q, b);
    SetBlockParameters8x16(mb.refIdx[0] + b, refInfo.refIdx);
    const H264_VECTOR mvCol = GetColocatedMotionVector(q, b);
    const H264_VECTOR mvL0 = GetTemporalMotionVectorL0(refInfo, mvCol);
    SetBlockParameters8x16(mb.mv[0] + b, mvL0);
    SetBlockParameters8x16(mb.mv[1] + b, SubtractVectors(mvL0, mvCol));
}

void CH264Decompressor::ReconstructTemporalMotionVectors8x8Block(uint32_t q) {
    H264_MB_INFO& mb = *m_pMbInfo;
    if (!IsInter(*m_pMbInfoCol[q])) {
        mb.blockDivType[q] = Div_8x8;
        return;
    }
    const uint32_t b = QuadrantBlock(q);
    H264_TEMPORAL_REFERENCES refInfo;
    GetTemporalReferences(refInfo, q, b);
    SetBlockParameters8x8(mb.refIdx[0] + b, refInfo.refIdx);
    // The sub-partitions of a quadrant share the reference found for b, so only the vector is
    // fetched again for each of them.
    auto put = [&](uint32_t from, std::initializer_list<uint32_t> into) {
        const H264_VECTOR mvCol = GetColocatedMotionVector(q, from);
        const H264_VECTOR mvL0 = GetTemporalMotionVectorL0(refInfo, mvCol);
        const H264_VECTOR mvL1 = SubtractVectors(mvL0, mvCol);
        for (uint32_t k : into) {
            mb.mv[0][k] = mvL0;
            mb.mv[1][k] = mvL1;
        }
    };
    switch (mb.blockDivType[q]) {
        case Div_8x4:
            put(b, {b, b + 1});
            put(b + 4, {b + 4, b + 5});
            break;
        case Div_4x8:
            put(b, {b, b + 4});
            put(b + 1, {b + 1, b + 5});
            break;
        case Div_4x4:
            for (uint32_t k : {b, b + 1, b + 4, b + 5})
                put(k, {k});
            break;
        default: put(b, {b, b + 1, b + 4, b + 5}); break;
    }
}

// Depends on mbDivType, and for quadrants on blockDivType, as left by
// GetTemporalBMacroBlockDivision.
void CH264Decompressor::ReconstructTemporalMotionVectorBMacroBlock() {
    switch (m_pMbInfo->mbDivType) {
        case Div_16x16: ReconstructTemporalMotionVectors16x16Block(); break;
        case Div_16x8:
            ReconstructTemporalMotionVectors16x8Block(0);
            ReconstructTemporalMotionVectors16x8Block(1);
            break;
        case Div_8x16:
            ReconstructTemporalMotionVectors8x16Block(0);
            ReconstructTemporalMotionVectors8x16Block(1);
            break;
        default:
            for (uint32_t q = 0; q < 4; ++q)
                ReconstructTemporalMotionVectors8x8Block(q);
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// B macroblocks
// ---------------------------------------------------------------------------------------------

void CH264Decompressor::DecodeSkipBMacroBlock() {
    H264_MB_INFO& mb = *m_pMbInfo;
    if (m_pSlcHeader->direct_spatial_mv_pred_flag) {
        // mb_type stays B_8x8 even when the spatial method joins quadrants, so mbDivType is the
        // field that tells the actual partitions.
        mb.mb_type = B_8x8;
        mb.mbDivType = Div_8x8;
        ReconstructSpatialMotionVectorBMacroBlock();
    } else {
        GetTemporalBMacroBlockDivision();
        static constexpr eH264MbType types[4] = {B_16x16, B_16x8, B_8x16, B_8x8};
        mb.mb_type = types[std::min<uint32_t>(mb.mbDivType, Div_8x8)];
        SetBlockParameters16x16(mb.predType, PredBiDir);
        ReconstructTemporalMotionVectorBMacroBlock();
    }
    // This comes last because the numbers are looked up through refIdx and mbDivType, which are
    // final only now.
    SetReferenceNumbersMacroBlock(PredForward);
    SetReferenceNumbersMacroBlock(PredBackward);
}

void CH264Decompressor::ReconstructMotionVectorsBMacroBlock() {
    H264_MB_INFO& mb = *m_pMbInfo;
    H264_BLOCK_NEIGHBOURS& n = m_neighbours;
    // Each list has its own counter, advanced only by partitions that use the list. If partition 0
    // uses list 1 and partition 1 uses both, partition 1 takes list 0 difference 0 and list 1
    // difference 1.
    curMV[0] = curMV[1] = 0;
    auto next = [&](uint32_t l) { return mvd_lx[l][curMV[l]++ & 15]; };
    switch (mb.mbDivType) {
        case Div_16x16:
            for (uint32_t l = 0; l < 2; ++l)
                if (mb.predType[0] & (l + 1))
                    SetBlockParameters16x16(mb.mv[l],
                                            AddVectors(GetMotionVectorPredictor16x16(eH264PredType(l + 1), 0), next(l)));
            break;
        case Div_16x8:
            n = {m_pLeftMb[0], m_pAboveMb, m_pAboveRightMb, {m_pAboveLeftMb[0], nullptr}, {m_leftLumaBlock[0], 0}, 12, 12,
                 {m_aboveLeftLumaBlock[0], 0}};
            for (uint32_t l = 0; l < 2; ++l)
                if (mb.predType[0] & (l + 1))
                    SetBlockParameters16x8(mb.mv[l],
                                           AddVectors(GetMotionVectorPredictor16x8(eH264PredType(l + 1), 0), next(l)));
            // The lower half predicts from the upper one through block 4 of this macroblock, so
            // the upper vectors must be stored first. It has no above-right neighbour, as that
            // block lies in a macroblock decoded later.
            n = {m_pLeftMb[2], m_pMbInfo, nullptr, {m_pAboveLeftMb[2], nullptr}, {m_leftLumaBlock[2], 0}, 4, 0,
                 {m_aboveLeftLumaBlock[2], 0}};
            for (uint32_t l = 0; l < 2; ++l)
                if (mb.predType[8] & (l + 1))
                    SetBlockParameters16x8(mb.mv[l] + 8,
                                           AddVectors(GetMotionVectorPredictor16x8(eH264PredType(l + 1), 8), next(l)));
            break;
        case Div_8x16:
            n = {m_pLeftMb[0], m_pAboveMb, m_pAboveMb, {m_pAboveLeftMb[0], nullptr}, {m_leftLumaBlock[0], 0}, 12, 14,
                 {m_aboveLeftLumaBlock[0], 0}};
            for (uint32_t l = 0; l < 2; ++l)
                if (mb.predType[0] & (l + 1))
                    SetBlockParameters8x16(mb.mv[l],
                                           AddVectors(GetMotionVectorPredictor8x16(eH264PredType(l + 1), 0), next(l)));
            n = {m_pMbInfo, m_pAboveMb, m_pAboveRightMb, {m_pAboveMb, nullptr}, {1, 0}, 14, 12, {13, 0}};
            for (uint32_t l = 0; l < 2; ++l)
                if (mb.predType[2] & (l + 1))
                    SetBlockParameters8x16(mb.mv[l] + 2,
                                           AddVectors(GetMotionVectorPredictor8x16(eH264PredType(l + 1), 2), next(l)));
            break;
        default:
            for (uint32_t q = 0; q < 4; ++q) {
                const uint32_t b = QuadrantBlock(q);
                if (mb.predType[b] == PredDirect) {
                    if (m_pSlcHeader->direct_spatial_mv_pred_flag) {
                        // Direct quadrants need the macroblock's neighbours, and a coded quadrant
                        // before this one has put its own into m_neighbours, so they are set again
                        // each time.
                        n = {m_pLeftMb[0],
                             m_pAboveMb,
                             m_pAboveRightMb,
                             {m_pAboveLeftMb[0], m_pAboveLeftMb[1]},
                             {m_leftLumaBlock[0], m_leftLumaBlock[1]},
                             12,
                             12,
                             {m_aboveLeftLumaBlock[0], m_aboveLeftLumaBlock[1]}};
                        ReconstructSpatialMotionVectors8x8Block(q, b);
                    } else {
                        GetTemporalBlock8x8Division(q);
                        ReconstructTemporalMotionVectors8x8Block(q);
                        // Replaces PredDirect only after the vectors are done, so that later
                        // prediction sees both lists in use.
                        SetBlockParameters8x8(mb.predType + b, PredBiDir);
                    }
                    continue;
                }
                n = QuadrantNeighbours(q);
                for (uint32_t l = 0; l < 2; ++l)
                    if (mb.predType[b] & (l + 1))
                        ReconstructMotionVectors8x8Block(eH264PredType(l + 1), q, b);
            }
            break;
    }
}

}  // namespace QuovantSoftware
