// The frame macroblock walk.
#include "qv_h264_decoder/macroblock/qv_h264_decompressor.h"

#include <algorithm>
#include <cstring>

#include "qv_h264_functions/qv_h264_functions.h"

namespace QuovantSoftware {

// Maps the Exp-Golomb code number of an intra macroblock to its coded block pattern. The low four
// bits mark the luma quadrants, the value above them is the chroma part: code number 0 gives 47 =
// 15 + 16 * 2, code number 3 gives 0. An index must be below 48.
const uint8_t codeNumToIntraCodedBlockPattern[48] = {
    47, 31, 15, 0,  23, 27, 29, 30, 7,  11, 13, 14, 39, 43, 45, 46, 16, 3,  5,  10, 12, 19, 21, 26,
    28, 35, 37, 42, 44, 1,  2,  4,  8,  17, 18, 20, 24, 6,  9,  22, 25, 32, 33, 34, 36, 40, 38, 41,
};

// ---------------------------------------------------------------------------------------------
// The walk
// ---------------------------------------------------------------------------------------------

void CH264Decompressor::PrepareMacroBlock(const H264_BASE_CONTEXT& ctx) {
    // Later lines depend on earlier ones: the picture comes from the slice, the parameter sets and
    // records from the picture, and Record needs the position.
    m_pSlice = ctx.pSlice;
    m_pPic = m_pSlice->m_pPic;
    m_pSeqParamSet = &m_pPic->m_seqParamSet;
    m_pPicParamSet = &m_pPic->m_picParamSet;
    m_pSlcHeader = &m_pSlice->m_slcHeader;
    m_pMbInfoBase = m_pPic->m_pMbInfo;
    m_mbInfoStride = m_pPic->m_mbInfoStride;
    m_mbWidth = ctx.mbWidth;
    m_mbUnit = ctx.mbUnit;
    m_mbFirst = ctx.mbFirst;
    m_mbAddr = ctx.mbAddr;
    m_mbX = m_mbAddr % m_mbWidth;
    m_mbY = m_mbAddr / m_mbWidth;
    m_pMbInfo = Record(m_mbX, m_mbY);
    mbNum = 0;
    // The run ends at the row's end or at mbLast, which is exclusive. With width 10, address 43
    // and mbLast 60 it covers min(7, 17) = 7 units, so 14 macroblocks when m_mbUnit is 2.
    mbToProcess = std::min(m_mbWidth - m_mbX, ctx.mbLast - m_mbAddr) * m_mbUnit;
    bit_depth_luma = 8 + m_pSeqParamSet->bit_depth_luma_minus8;
    bit_depth_chroma = 8 + m_pSeqParamSet->bit_depth_chroma_minus8;
    // Six quantiser steps for each bit above 8: 10-bit samples give 12.
    QpBdOffsetY = 6 * int32_t(m_pSeqParamSet->bit_depth_luma_minus8);
    QpBdOffsetC = 6 * int32_t(m_pSeqParamSet->bit_depth_chroma_minus8);
    // The mask keeps the table index within 0 to 3.
    m_chromaBlockSize = ChrominanceMacroBlockSizes[m_pSeqParamSet->chroma_format_idc & 3];
}

void CH264Decompressor::PrepareNeighbours(const H264_BASE_CONTEXT&) {
    for (int i = 0; i < 4; ++i) {
        m_pLeftMb[i] = nullptr;
        m_leftLumaBlock[i] = 4 * uint32_t(i) + 3;
        m_leftChromaBlock[i] = 2 * uint32_t(i) + 1;
    }
    // Row 0 looks at the last block of the macroblock above left; rows 1 to 3 look at the left
    // macroblock, one block row higher. These values hold for the whole frame walk, so
    // SetNeighbouringMb only renews the pointers.
    m_aboveLeftLumaBlock[0] = 15;
    m_aboveLeftLumaBlock[1] = 3;
    m_aboveLeftLumaBlock[2] = 7;
    m_aboveLeftLumaBlock[3] = 11;
    SetNeighbouringMb();
}

void CH264Decompressor::ResetMacroBlock() {
    std::memset(m_pMbInfo, 0, sizeof(H264_MB_INFO));
    // Follows the memset, which would wipe it: the macroblock starts from the previous one's
    // quantiser.
    m_pMbInfo->QPy = QPyPrev;
    prev_mb_qp_delta = 0;
    SubMbPartSizeLessThan8x8Flag = 0;
    coded_block_pattern = 0;
}

void CH264Decompressor::SetNeighbouringMb() {
    // The column is tested before the address, because the macroblock before a row's first one is
    // the end of the row above: with width 10, address 40 has 39 before it but no left neighbour.
    const bool left = m_mbX > 0 && InSlice(m_mbAddr - 1);
    const bool above = m_mbY > 0 && InSlice(m_mbAddr - m_mbWidth);
    const bool aboveRight = m_mbY > 0 && m_mbX + 1 < m_mbWidth && InSlice(m_mbAddr - m_mbWidth + 1);
    const bool aboveLeft = m_mbY > 0 && m_mbX > 0 && InSlice(m_mbAddr - m_mbWidth - 1);
    H264_MB_INFO* l = left ? Record(m_mbX - 1, m_mbY) : nullptr;
    for (H264_MB_INFO*& p : m_pLeftMb)
        p = l;
    m_pAboveMb = above ? Record(m_mbX, m_mbY - 1) : nullptr;
    m_pAboveRightMb = aboveRight ? Record(m_mbX + 1, m_mbY - 1) : nullptr;
    m_pAboveLeftMb[0] = aboveLeft ? Record(m_mbX - 1, m_mbY - 1) : nullptr;
    // The above-left entries of rows 1 to 3 are blocks of the left macroblock, so they share its
    // pointer and its null.
    m_pAboveLeftMb[1] = m_pAboveLeftMb[2] = m_pAboveLeftMb[3] = l;
}

void CH264Decompressor::AdvanceMacroBlock() {
    ++m_mbAddr;
    ++mbNum;
    // Unlike the pair walk, this one wraps into the next row.
    if (++m_mbX == m_mbWidth) {
        m_mbX = 0;
        ++m_mbY;
    }
    m_pMbInfo = Record(m_mbX, m_mbY);
}

// Records the macroblock as intra 16x16 with DC in each mode entry, so later neighbours predict
// from DC.
void CH264Decompressor::FillSkipIMacroBlock(H264_MB_INFO& mb) {
    mb.mb_type = I_16x16;
    mb.mbDivType = Div_16x16;
    std::memset(mb.predType, PredIntra, 16);
    std::memset(mb.lumaIntraPredModes, INTRA_PRED_LUMA_DC, 16);
}

// Splits the intra mb_type code: 0 is I_4x4, 1 to 24 pack the 16x16 mode with the coded block
// pattern, and a larger code lands in the PCM branch.
void CH264Decompressor::SetIntraMacroBlockType(uint32_t code) {
    H264_MB_INFO& mb = *m_pMbInfo;
    if (code == 0) {
        mb.mb_type = I_4x4;
        mb.mbDivType = Div_4x4;
    } else if (code <= 24) {
        const uint32_t m = code - 1;
        mb.mb_type = I_16x16;
        mb.mbDivType = Div_16x16;
        std::memset(mb.lumaIntraPredModes, INTRA_PRED_LUMA_DC, 16);
        // Only entry 0 holds the real mode. Neighbours read the right column and bottom row, which
        // keep DC as mode prediction requires.
        mb.lumaIntraPredModes[0] = uint8_t(m % 4);
        // Code 18 gives m = 17: mode 1, chroma part 1 and luma 15, so the pattern is 31.
        coded_block_pattern = 16 * ((m / 4) % 3) + (code >= 13 ? 15 : 0);
    } else {
        mb.mb_type = I_PCM;
        mb.mbDivType = Div_16x16;
    }
    std::memset(mb.predType, PredIntra, 16);
}

// The mode a neighbouring macroblock's entry lends a prediction: -1 for none. An inter
// neighbour counts as DC, or as none under constrained intra prediction.
static int NeighbourLumaIntraMode(const H264_MB_INFO* p, uint32_t entry, bool constrained) {
    if (p == nullptr)
        return -1;
    if ((p->mb_type & INTRA_MB) == 0)
        return constrained ? -1 : INTRA_PRED_LUMA_DC;
    return p->lumaIntraPredModes[entry];
}

void CH264Decompressor::SetLuma4x4IntraPredModes(const uint8_t (&flag)[16], const uint8_t (&rem)[16]) {
    const bool constrained = m_pPicParamSet->constrained_intra_pred_flag != 0;
    auto neighbourMode = [constrained](const H264_MB_INFO* p, uint32_t entry) {
        return NeighbourLumaIntraMode(p, entry, constrained);
    };
    int modeA[4];
    int modeB[4];
    // Each row has its own left record and block, since in a pair walk the rows can meet different
    // macroblocks.
    for (int r = 0; r < 4; ++r)
        modeA[r] = neighbourMode(m_pLeftMb[r], m_leftLumaBlock[r]);
    for (int c = 0; c < 4; ++c)
        modeB[c] = neighbourMode(m_pAboveMb, 12 + uint32_t(c));
    uint8_t* modes = m_pMbInfo->lumaIntraPredModes;
    // Runs in decoding order, so the entries to the left and above inside the macroblock are
    // written before they are read.
    for (int k = 0; k < 16; ++k) {
        const int raster = Luma4x4BlkIdxToRaster[k];
        const int x = raster & 3;
        const int y = raster >> 2;
        const int a = x > 0 ? modes[raster - 1] : modeA[y];
        const int b = y > 0 ? modes[raster - 4] : modeB[x];
        const int pred = (a < 0 || b < 0) ? INTRA_PRED_LUMA_DC : std::min(a, b);
        // rem skips the predicted mode, which the flag already covers: with pred 4, rem 3 stays 3
        // and rem 4 becomes 5.
        modes[raster] = uint8_t(flag[k] ? pred : (rem[k] < pred ? rem[k] : rem[k] + 1));
    }
}

void CH264Decompressor::SetLuma8x8IntraPredModes(const uint8_t (&flag)[4], const uint8_t (&rem)[4]) {
    const bool constrained = m_pPicParamSet->constrained_intra_pred_flag != 0;
    auto neighbourMode = [constrained](const H264_MB_INFO* p, uint32_t entry) {
        return NeighbourLumaIntraMode(p, entry, constrained);
    };
    // An I_4x4 neighbour's entry is the standard's 4x4 block beside the 8x8 block; an I_8x8 one
    // holds its quadrant's mode in every entry. Without the first left record the whole left
    // edge is missing.
    int modeA[2] = {-1, -1};
    if (m_pLeftMb[0] != nullptr) {
        modeA[0] = neighbourMode(m_pLeftMb[0], m_leftLumaBlock[0]);
        modeA[1] = neighbourMode(m_pLeftMb[2], m_leftLumaBlock[2]);
    }
    const int modeB[2] = {neighbourMode(m_pAboveMb, 12), neighbourMode(m_pAboveMb, 14)};
    uint8_t* modes = m_pMbInfo->lumaIntraPredModes;
    for (int k = 0; k < 4; ++k) {
        const int x = k & 1;
        const int y = k >> 1;
        // The quadrants start at raster blocks 0, 2, 8 and 10; two entries left or eight back lies
        // in the neighbouring quadrant.
        const int first = 8 * y + 2 * x;
        const int a = x > 0 ? modes[first - 2] : modeA[y];
        const int b = y > 0 ? modes[first - 8] : modeB[x];
        const int pred = (a < 0 || b < 0) ? INTRA_PRED_LUMA_DC : std::min(a, b);
        const uint8_t mode = uint8_t(flag[k] ? pred : (rem[k] < pred ? rem[k] : rem[k] + 1));
        // The mode fills the quadrant's four entries, so readers working in 4x4 blocks find it at
        // any of them.
        modes[first] = modes[first + 1] = modes[first + 4] = modes[first + 5] = mode;
    }
}

// Returns 1 when a left neighbour exists, otherwise 0 with zeroed counts, so a missing neighbour
// differs from one without coefficients.
uint32_t CH264Decompressor::GetLeftNeighbourACCoeffNum(uint32_t (&lumaA)[4], uint32_t (&chromaA)[2][4]) const {
    if (m_pLeftMb[0] == nullptr) {
        std::memset(lumaA, 0, 4 * sizeof(uint32_t));
        std::memset(chromaA, 0, 8 * sizeof(uint32_t));
        return 0;
    }
    for (int r = 0; r < 4; ++r)
        lumaA[r] = m_pLeftMb[r]->numCoeffs[m_leftLumaBlock[r]];
    const bool c422 = m_pSeqParamSet->chroma_format_idc == H264_CHROMA_FORMAT_IDC_422;
    for (uint32_t c = 0; c < 2; ++c) {
        if (c422) {
            for (int r = 0; r < 4; ++r)
                chromaA[c][r] = m_pLeftMb[r]->numCoeffs[16 * (c + 1) + m_leftChromaBlock[r]];
        } else {
            chromaA[c][0] = m_pLeftMb[0]->numCoeffs[16 * (c + 1) + m_leftChromaBlock[0]];
            // The second 4:2:0 chroma row starts beside luma row 2, hence record 2 with chroma
            // entry 1; in a pair walk that can be another macroblock than record 0.
            chromaA[c][1] = m_pLeftMb[2]->numCoeffs[16 * (c + 1) + m_leftChromaBlock[1]];
            chromaA[c][2] = chromaA[c][3] = 0;
        }
    }
    return 1;
}

uint32_t CH264Decompressor::GetAboveNeighbourACCoeffNum(uint32_t (&lumaB)[4], uint32_t (&chromaB)[2][2]) const {
    if (m_pAboveMb == nullptr) {
        std::memset(lumaB, 0, 4 * sizeof(uint32_t));
        std::memset(chromaB, 0, 4 * sizeof(uint32_t));
        return 0;
    }
    for (int i = 0; i < 4; ++i)
        lumaB[i] = m_pAboveMb->numCoeffs[12 + i];
    // First block of the bottom chroma row, two blocks to a row: 2 of four in 4:2:0, 6 of eight in
    // 4:2:2. The second component in 4:2:2 thus reads counts 38 and 39.
    const uint32_t row = m_pSeqParamSet->chroma_format_idc == H264_CHROMA_FORMAT_IDC_422 ? 6 : 2;
    for (uint32_t c = 0; c < 2; ++c)
        for (uint32_t i = 0; i < 2; ++i)
            chromaB[c][i] = m_pAboveMb->numCoeffs[16 * (c + 1) + row + i];
    return 1;
}

// The DC context is that of luma block 0: the left neighbour's block beside row 0 and block 12 of
// the macroblock above. A missing side passes 0 with its flag false.
uint32_t CH264Decompressor::GetDCDecodingContext() const {
    const bool haveA = m_pLeftMb[0] != nullptr;
    const bool haveB = m_pAboveMb != nullptr;
    return PredictNC(haveA, haveA ? m_pLeftMb[0]->numCoeffs[m_leftLumaBlock[0]] : 0, haveB,
                     haveB ? m_pAboveMb->numCoeffs[12] : 0);
}

}  // namespace QuovantSoftware
