// Motion-vector prediction of frame and field pictures (ITU-T H.264 clauses 8.4.1.1 and
// 8.4.1.3) and the list-0 vectors of P macroblocks.
#include <algorithm>

#include "qv_h264_decoder/macroblock/qv_h264_decompressor.h"
#include "qv_h264_decoder/macroblock/qv_h264_mv_prediction.h"

namespace QuovantSoftware {

namespace {

using namespace mvprediction;

}  // namespace

// Predicts motion vectors from the left, above, above-right and above-left blocks and adds the
// parsed differences to form the vectors of P macroblocks. The 16x16 predictor and P skip use the
// macroblock-level neighbour pointers, while the other predictors depend on m_neighbours, which
// the caller must set for each partition. Partitions are handled in coding order because later
// ones predict from vectors just stored in the same macroblock. Reference indices must be in place
// before a predictor runs, since each one reads the index of its own partition.
H264_VECTOR CH264Decompressor::GetMotionVectorPredictor16x16(eH264PredType predType, uint32_t) {
    const uint8_t ref = m_pMbInfo->refIdx[predType - 1][0];
    return Combine(Fetch(m_pLeftMb[0], m_leftLumaBlock[0], predType), Fetch(m_pAboveMb, 12, predType),
                   Fetch(m_pAboveRightMb, 12, predType), Fetch(m_pAboveLeftMb[0], 15, predType), ref);
}

// The upper half prefers the above block and the lower half the left block, provided that its
// reference matches; otherwise all four candidates are combined. The masks fold the block numbers
// into the right macroblock: for blockNum 8 the above block is 20 & 15 = 4 and the above-left
// block 23 & 15 = 7.
H264_VECTOR CH264Decompressor::GetMotionVectorPredictor16x8(eH264PredType predType, uint32_t blockNum) {
    const H264_BLOCK_NEIGHBOURS& n = m_neighbours;
    const uint8_t ref = m_pMbInfo->refIdx[predType - 1][blockNum];
    const Candidate b = Fetch(n.pAbove, (blockNum + 12) & 15, predType);
    if (blockNum == 0 && Matches(b, ref))
        return b.mv;
    const Candidate a = Fetch(n.pLeft, n.leftBlock[0], predType);
    if (blockNum == 8 && Matches(a, ref))
        return a.mv;
    return Combine(a, b, Fetch(n.pAboveRight, 12, predType), Fetch(n.pAboveLeft[0], (blockNum + 15) & 15, predType),
                   ref);
}

H264_VECTOR CH264Decompressor::GetMotionVectorPredictor8x16(eH264PredType predType, uint32_t blockNum) {
    const H264_BLOCK_NEIGHBOURS& n = m_neighbours;
    const uint8_t ref = m_pMbInfo->refIdx[predType - 1][blockNum];
    // The left partition reads block 3 of the left macroblock. The right one reads block 5 of the
    // current macroblock, which belongs to the left partition and so has its vector.
    const Candidate a = Fetch(n.pLeft, blockNum + 3, predType);
    if (blockNum == 0 && Matches(a, ref))
        return a.mv;
    Candidate c = Fetch(n.pAboveRight, 14 - blockNum, predType);
    const Candidate d = Fetch(n.pAboveLeft[0], 15 - blockNum, predType);
    if (blockNum == 2) {
        // The right partition prefers the above-right block, or the above-left one when that is
        // absent. Only if the chosen one has another reference does the general combination
        // decide.
        const Candidate& cd = c.present ? c : d;
        if (Matches(cd, ref))
            return cd.mv;
    }
    return Combine(a, Fetch(m_pAboveMb, blockNum + 12, predType), c, d, ref);
}

H264_VECTOR CH264Decompressor::GetMotionVectorPredictorXxX(eH264PredType predType, uint32_t blockNum) {
    const H264_BLOCK_NEIGHBOURS& n = m_neighbours;
    const uint8_t ref = m_pMbInfo->refIdx[predType - 1][blockNum];
    return Combine(Fetch(n.pLeft, n.leftBlock[0], predType), Fetch(n.pAbove, n.aboveBlock, predType),
                   Fetch(n.pAboveRight, n.aboveRightBlock, predType),
                   Fetch(n.pAboveLeft[0], n.aboveLeftBlock[0], predType), ref);
}

// Each early return stands for a zero vector and writes nothing, so mv must be zero on entry. That
// is the result when the left or above block is absent, or when either uses reference 0 with a
// zero vector.
void CH264Decompressor::ReconstructSkipMotionVectorPMacroBlock() {
    const Candidate a = Fetch(m_pLeftMb[0], m_leftLumaBlock[0], eH264PredType(1));
    const Candidate b = Fetch(m_pAboveMb, 12, eH264PredType(1));
    if (!a.present || !b.present)
        return;
    if ((Matches(a, 0) && a.mv.scalar == 0) || (Matches(b, 0) && b.mv.scalar == 0))
        return;
    const H264_VECTOR mv = Combine(a, b, Fetch(m_pAboveRightMb, 12, eH264PredType(1)),
                                   Fetch(m_pAboveLeftMb[0], 15, eH264PredType(1)), 0);
    SetBlockParameters16x16(m_pMbInfo->mv[0], mv);
}

// The second entries of pAboveLeft, leftBlock and aboveLeftBlock serve the lower row of the
// quadrant. Quadrant 1, for example, has block 1 of the current macroblock on its left for the
// upper row and block 5 for the lower. Quadrant 3 gets no above-right block, because that one
// belongs to a macroblock decoded later.
H264_BLOCK_NEIGHBOURS CH264Decompressor::QuadrantNeighbours(uint32_t block8x8Num) const {
    const H264_MB_INFO* cur = m_pMbInfo;
    switch (block8x8Num) {
        case 0:
            return {m_pLeftMb[0], m_pAboveMb, m_pAboveMb, {m_pAboveLeftMb[0], m_pAboveLeftMb[1]},
                    {m_leftLumaBlock[0], m_leftLumaBlock[1]}, 12, 14, {m_aboveLeftLumaBlock[0], m_aboveLeftLumaBlock[1]}};
        case 1: return {cur, m_pAboveMb, m_pAboveRightMb, {m_pAboveMb, cur}, {1, 5}, 14, 12, {13, 1}};
        case 2:
            return {m_pLeftMb[2], cur, cur, {m_pAboveLeftMb[2], m_pAboveLeftMb[3]},
                    {m_leftLumaBlock[2], m_leftLumaBlock[3]}, 4, 6, {m_aboveLeftLumaBlock[2], m_aboveLeftLumaBlock[3]}};
        default: return {cur, cur, nullptr, {cur, cur}, {9, 13}, 6, 0, {5, 9}};
    }
}

// Expects the quadrant's neighbours in m_neighbours, rewrites them for each sub-block and restores
// them at the end, so a B quadrant can call this once per list. Each prediction consumes one
// difference, which makes the order of the calls part of the bitstream order.
void CH264Decompressor::ReconstructMotionVectors8x8Block(eH264PredType predType, uint32_t block8x8Num, uint32_t b) {
    const uint32_t l = predType - 1;
    H264_VECTOR* mv = m_pMbInfo->mv[l];
    const H264_MB_INFO* cur = m_pMbInfo;
    const H264_BLOCK_NEIGHBOURS q = m_neighbours;
    // Bounded: a damaged count can never read past the differences of one macroblock.
    auto next = [&]() { return mvd_lx[l][curMV[l]++ & 15]; };
    auto predict = [&](uint32_t block) { return AddVectors(GetMotionVectorPredictorXxX(predType, block), next()); };
    switch (m_pMbInfo->blockDivType[block8x8Num]) {
        case Div_8x4: {
            SetBlockParameters8x4(mv + b, predict(b));
            H264_BLOCK_NEIGHBOURS& n = m_neighbours;
            // The lower 8x4 block has the upper one above it. Its above-right block comes later in
            // decoding order, so it is marked absent and the above-left block of the second row is
            // supplied.
            n.pAbove = cur;
            n.aboveBlock = b;
            n.leftBlock[0] = q.leftBlock[1];
            n.pAboveRight = nullptr;
            n.aboveRightBlock = 0;
            n.pAboveLeft[0] = q.pAboveLeft[1];
            n.aboveLeftBlock[0] = q.aboveLeftBlock[1];
            SetBlockParameters8x4(mv + b + 4, predict(b + 4));
            break;
        }
        case Div_4x8: {
            H264_BLOCK_NEIGHBOURS& n = m_neighbours;
            // For the left half the above-right block is the one over the right half: in quadrant
            // 0 that is block 13 of the above macroblock, next to block 12. The right half then
            // uses the quadrant's own above-right neighbour.
            n.pAboveRight = q.pAbove;
            n.aboveRightBlock = q.aboveBlock + 1;
            SetBlockParameters4x8(mv + b, predict(b));
            n = q;
            n.pLeft = cur;
            n.leftBlock[0] = b;
            n.pAboveLeft[0] = q.pAbove;
            n.aboveLeftBlock[0] = q.aboveBlock;
            n.aboveBlock = q.aboveBlock + 1;
            SetBlockParameters4x8(mv + b + 1, predict(b + 1));
            break;
        }
        case Div_4x4: {
            H264_BLOCK_NEIGHBOURS& n = m_neighbours;
            n.pAboveRight = q.pAbove;
            n.aboveRightBlock = q.aboveBlock + 1;
            mv[b] = predict(b);
            n = q;
            n.pLeft = cur;
            n.leftBlock[0] = b;
            n.pAboveLeft[0] = q.pAbove;
            n.aboveLeftBlock[0] = q.aboveBlock;
            n.aboveBlock = q.aboveBlock + 1;
            mv[b + 1] = predict(b + 1);
            n = q;
            n.leftBlock[0] = q.leftBlock[1];
            // Block b + 4 finds both its above and above-right neighbours, b and b + 1, in this
            // quadrant, so their vectors must already be stored.
            n.pAbove = n.pAboveRight = cur;
            n.aboveBlock = b;
            n.aboveRightBlock = b + 1;
            n.pAboveLeft[0] = q.pAboveLeft[1];
            n.aboveLeftBlock[0] = q.aboveLeftBlock[1];
            mv[b + 4] = predict(b + 4);
            n = q;
            n.pLeft = n.pAbove = n.pAboveLeft[0] = cur;
            n.leftBlock[0] = b + 4;
            n.aboveBlock = b + 1;
            n.aboveLeftBlock[0] = b;
            // The block above and to the right of b + 5 is b + 2, outside this quadrant and not
            // decoded yet.
            n.pAboveRight = nullptr;
            mv[b + 5] = predict(b + 5);
            break;
        }
        default: SetBlockParameters8x8(mv + b, predict(b)); break;
    }
    m_neighbours = q;
}

void CH264Decompressor::ReconstructMotionVectorsPMacroBlock() {
    const eH264PredType list0 = eH264PredType(1);
    H264_MB_INFO& mb = *m_pMbInfo;
    H264_BLOCK_NEIGHBOURS& n = m_neighbours;
    switch (mb.mbDivType) {
        case Div_16x16:
            SetBlockParameters16x16(mb.mv[0], AddVectors(GetMotionVectorPredictor16x16(list0, 0), mvd_lx[0][0]));
            break;
        case Div_16x8:
            n = {m_pLeftMb[0], m_pAboveMb, m_pAboveRightMb, {m_pAboveLeftMb[0], nullptr}, {m_leftLumaBlock[0], 0}, 12, 12,
                 {m_aboveLeftLumaBlock[0], 0}};
            SetBlockParameters16x8(mb.mv[0], AddVectors(GetMotionVectorPredictor16x8(list0, 0), mvd_lx[0][0]));
            n = {m_pLeftMb[2], m_pMbInfo, nullptr, {m_pAboveLeftMb[2], nullptr}, {m_leftLumaBlock[2], 0}, 4, 0,
                 {m_aboveLeftLumaBlock[2], 0}};
            SetBlockParameters16x8(mb.mv[0] + 8, AddVectors(GetMotionVectorPredictor16x8(list0, 8), mvd_lx[0][1]));
            break;
        case Div_8x16:
            n = {m_pLeftMb[0], m_pAboveMb, m_pAboveMb, {nullptr, nullptr}, {m_leftLumaBlock[0], 0}, 12, 14, {0, 0}};
            SetBlockParameters8x16(mb.mv[0], AddVectors(GetMotionVectorPredictor8x16(list0, 0), mvd_lx[0][0]));
            n = {m_pMbInfo, m_pAboveMb, m_pAboveRightMb, {m_pAboveMb, nullptr}, {1, 0}, 14, 12, {13, 0}};
            SetBlockParameters8x16(mb.mv[0] + 2, AddVectors(GetMotionVectorPredictor8x16(list0, 2), mvd_lx[0][1]));
            break;
        default:
            // The quadrant method takes its differences through this counter, whereas the larger
            // partitions index mvd_lx directly.
            curMV[0] = 0;
            for (uint32_t q = 0; q < 4; ++q) {
                n = QuadrantNeighbours(q);
                ReconstructMotionVectors8x8Block(list0, q, (q & 1) * 2 + (q >> 1) * 8);
            }
            break;
    }
}

// Writes neither refIdx nor the zero vector of a skip, so both must be zero on entry. mbDivType
// has to be set before the reference numbers, which are filled in by partition.
void CH264Decompressor::DecodeSkipPMacroBlock() {
    H264_MB_INFO& mb = *m_pMbInfo;
    mb.mb_type = P_16x16;
    mb.mbDivType = Div_16x16;
    SetBlockParameters16x16(mb.predType, 1);
    ReconstructSkipMotionVectorPMacroBlock();
    SetReferenceNumbersMacroBlock(eH264PredType(1));
}

// Stores the ordinal number of each partition's reference picture, which GetTemporalReferences
// reads when this picture is the colocated one. Numbers are kept in 8 bits, so an ordinal must
// stay below 256 to be found again. Every index looked up must name a picture, even in a list the
// partition does not use, as the entry is dereferenced.
void CH264Decompressor::SetReferenceNumbersMacroBlock(eH264PredType predType) {
    const uint32_t l = predType - 1;
    H264_MB_INFO& mb = *m_pMbInfo;
    auto ord = [&](uint32_t block) { return uint8_t(m_pRefs[l][mb.refIdx[l][block] & 31]->m_ordinalFrameNum); };
    uint8_t* refNum = mb.refNum[l];
    switch (mb.mbDivType) {
        case Div_16x16: SetBlockParameters16x16(refNum, ord(0)); break;
        case Div_16x8:
            SetBlockParameters16x8(refNum, ord(0));
            SetBlockParameters16x8(refNum + 8, ord(8));
            break;
        case Div_8x16:
            SetBlockParameters8x16(refNum, ord(0));
            SetBlockParameters8x16(refNum + 2, ord(2));
            break;
        default:
            // One number per quadrant is enough, since its sub-blocks share a reference index.
            for (uint32_t b : {0u, 2u, 8u, 10u})
                SetBlockParameters8x8(refNum + b, ord(b));
            break;
    }
}

}  // namespace QuovantSoftware
