// The deblocking processors: the loop filter of frame, field and MBAFF pictures, one macroblock
// row (MBAFF: one row of macroblock pairs) of one slice per job, in place in the picture.
// CH264Deblocker walks the row and derives the boundary strengths, CH264DeblockerMBAFF adds the
// pairs' neighbours and mixed edges; the templates fill one parameter record per plane and
// direction and call the edge entry points.
#pragma once

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "qv_h264_decoder/pictures/CH264Picture.h"
#include "qv_h264_decoder/pictures/CH264Slice.h"
#include "qv_h264_decoder/pictures/IH264Processor.h"
#include "qv_h264_functions/qv_h264_deblocking.h"

namespace QuovantSoftware {

// bS of the picture's outer intra edges, one byte per edge segment.
inline constexpr uint32_t QV_INTRA_STRENGTH_FRAME = 0x04040404u;
inline constexpr uint32_t QV_INTRA_STRENGTH_FIELD = 0x03030303u;

namespace deblocking_tables {

// The lumaCBP bit (decoding order, bit 1 + n) of each raster 4x4 block.
inline constexpr uint8_t kBlockBit[16] = {1, 2, 5, 6, 3, 4, 7, 8, 9, 10, 13, 14, 11, 12, 15, 16};

constexpr std::array<uint32_t, 32> MakeNeighbourMasks() {
    std::array<uint32_t, 32> t{};
    for (int b = 0; b < 16; ++b) {
        if (b % 4 != 0)
            t[size_t(b)] = (1u << kBlockBit[b]) | (1u << kBlockBit[b - 1]);
        if (b / 4 != 0)
            t[size_t(16 + b)] = (1u << kBlockBit[b]) | (1u << kBlockBit[b - 4]);
    }
    return t;
}

// Four coded flags to a word of 2s. The horizontal half takes bit s for segment s; the vertical
// half's bits 0-3 stand for segments 0, 2, 1 and 3.
constexpr std::array<uint32_t, 32> MakeInternalStrengths() {
    std::array<uint32_t, 32> t{};
    constexpr int verticalSegment[4] = {0, 2, 1, 3};
    for (uint32_t i = 0; i < 16; ++i)
        for (int bit = 0; bit < 4; ++bit)
            if (i & (1u << bit)) {
                t[i] |= 2u << (8 * verticalSegment[bit]);
                t[16 + i] |= 2u << (8 * bit);
            }
    return t;
}

}  // namespace deblocking_tables

class CH264Deblocker {
public:
    virtual ~CH264Deblocker() = default;

    static constexpr std::array<uint32_t, 16> H264BlockCBPMask = [] {
        std::array<uint32_t, 16> t{};
        for (int b = 0; b < 16; ++b)
            t[size_t(b)] = 1u << deblocking_tables::kBlockBit[b];
        return t;
    }();
    static constexpr std::array<uint32_t, 32> H264NeighbourBlocksMask = deblocking_tables::MakeNeighbourMasks();
    static constexpr std::array<uint32_t, 32> H264InternalEdgeStrengthsTable = deblocking_tables::MakeInternalStrengths();

    // ITU-T H.264 Table 8-16 (alpha', beta') and Table 8-17 (tC0' by bS 1 to 3, column 4 as 3).
    static constexpr uint8_t H264AlphaTable[52] = {
        0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,   0,   0,   0,   4,   4,   5,   6,   7,   8,   9,   10, 12, 13,
        15, 17, 20, 22, 25, 28, 32, 36, 40, 45, 50, 56, 63, 71, 80, 90, 101, 113, 127, 144, 162, 182, 203, 226, 255, 255};
    static constexpr uint8_t H264BetaTable[52] = {0, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  2,  2,
                                                  2, 3,  3,  3,  3,  4,  4,  4,  6,  6,  7,  7,  8,  8,  9,  9,  10, 10,
                                                  11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18};
    static constexpr uint8_t H264ClipTable[52][5] = {
        {0, 0, 0, 0, 0},    {0, 0, 0, 0, 0},    {0, 0, 0, 0, 0},     {0, 0, 0, 0, 0},     {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},    {0, 0, 0, 0, 0},    {0, 0, 0, 0, 0},     {0, 0, 0, 0, 0},     {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},    {0, 0, 0, 0, 0},    {0, 0, 0, 0, 0},     {0, 0, 0, 0, 0},     {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},    {0, 0, 0, 0, 0},    {0, 0, 0, 1, 1},     {0, 0, 0, 1, 1},     {0, 0, 0, 1, 1},
        {0, 0, 0, 1, 1},    {0, 0, 1, 1, 1},    {0, 0, 1, 1, 1},     {0, 1, 1, 1, 1},     {0, 1, 1, 1, 1},
        {0, 1, 1, 1, 1},    {0, 1, 1, 1, 1},    {0, 1, 1, 2, 2},     {0, 1, 1, 2, 2},     {0, 1, 1, 2, 2},
        {0, 1, 1, 2, 2},    {0, 1, 2, 3, 3},    {0, 1, 2, 3, 3},     {0, 2, 2, 3, 3},     {0, 2, 2, 4, 4},
        {0, 2, 3, 4, 4},    {0, 2, 3, 4, 4},    {0, 3, 3, 5, 5},     {0, 3, 4, 6, 6},     {0, 3, 4, 6, 6},
        {0, 4, 5, 7, 7},    {0, 4, 5, 8, 8},    {0, 4, 6, 9, 9},     {0, 5, 7, 10, 10},   {0, 6, 8, 11, 11},
        {0, 6, 8, 13, 13},  {0, 7, 10, 14, 14}, {0, 8, 11, 16, 16},  {0, 9, 12, 18, 18},  {0, 10, 13, 20, 20},
        {0, 11, 15, 23, 23}, {0, 13, 17, 25, 25}};
    // Table 8-15: QPc by qPI.
    static constexpr uint8_t H264ChromaQPTable[52] = {
        0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
        26, 27, 28, 29, 29, 30, 31, 32, 32, 33, 34, 34, 35, 35, 36, 36, 37, 37, 37, 38, 38, 38, 39, 39, 39, 39};

    const H264_SEQ_PARAM_SET* m_pSeqParamSet = nullptr;
    const H264_PIC_PARAM_SET* m_pPicParamSet = nullptr;
    const H264_SLICE_HEADER* m_pSlcHeader = nullptr;
    uint32_t mbFirst = 0;
    uint32_t mbAddr = 0;
    uint32_t mbNum = 0;
    uint32_t mbToProcess = 0;
    uint32_t mbX = 0;
    uint32_t mbY = 0;
    uint32_t mbWidth = 0;
    uint32_t mbUnit = 1;
    qvSize m_chromaBlockSize{};
    uint32_t bit_depth_luma_minus8 = 0;
    uint32_t bit_depth_chroma_minus8 = 0;
    const H264_MB_INFO* m_pMbInfo = nullptr;
    const H264_MB_INFO* m_pLeftNeighbour = nullptr;
    const H264_MB_INFO* m_pAboveNeighbour = nullptr;
    ptrdiff_t m_mbInfoStride = 0;
    const H264_MB_INFO* m_pLeftMb = nullptr;
    const H264_MB_INFO* m_pAboveMb = nullptr;
    int32_t chroma_qp_index_offset[2] = {0, 0};
    int32_t slice_alpha_c0_offset = 0;
    int32_t slice_beta_offset = 0;
    union {
        uint32_t edge_strengths[4];
        uint8_t strengths[16];
    };
    uint32_t m_flagDeblocking = 0;
    bool m_cavlc = false;  // the picture's slices are CAVLC-coded
    uint32_t m_maxVerDiff = 0;
    uint32_t m_outerEdgeIntraStrengths = 0;

    CH264Deblocker() : edge_strengths{0, 0, 0, 0} {}

    // Neighbours: picture edges never filter; edges to earlier slices only with idc 0.
    void PrepareNeighbours() {
        const uint32_t idc = m_pSlcHeader->disable_deblocking_filter_idc;
        m_pLeftNeighbour = mbX != 0 && idc == 0 ? m_pMbInfo - 1 : nullptr;
        const bool aboveInSlice = mbAddr >= mbFirst + mbWidth * mbUnit;
        m_pAboveNeighbour = aboveInSlice || (idc == 0 && mbY != 0) ? m_pMbInfo - ptrdiff_t(mbUnit) * m_mbInfoStride : nullptr;
    }
    void PrepareNeighboursMb() {
        m_pLeftMb = m_pLeftNeighbour;
        m_pAboveMb = m_pAboveNeighbour;
    }
    void AdvanceNeighbours() {
        m_pLeftNeighbour = m_pMbInfo - 1;
        if (m_pAboveNeighbour != nullptr)
            ++m_pAboveNeighbour;
        else if (mbAddr >= mbFirst + mbWidth * mbUnit)
            m_pAboveNeighbour = m_pMbInfo - ptrdiff_t(mbUnit) * m_mbInfoStride;
    }

    // The lumaCBP bits of the 4x4 blocks that carry coefficients. Under CAVLC a coded 8x8 block
    // keeps its four bits even when its four parts came without coefficients; such a block has
    // none for the filter (its numCoeffs entries tell).
    uint32_t CoefficientBits(const H264_MB_INFO& mb) const {
        uint32_t bits = mb.lumaCBP;
        if (!m_cavlc || !mb.transform_size_8x8_flag)
            return bits;
        for (uint32_t b = 0; b < 4; ++b) {
            const uint8_t* nc = mb.numCoeffs + 8 * (b >> 1) + 2 * (b & 1);
            if ((nc[0] | nc[1] | nc[4] | nc[5]) == 0)
                bits &= ~(0x1Eu << (4 * b));
        }
        return bits;
    }

    static bool IsIntra(const H264_MB_INFO& mb) { return uint32_t(mb.mb_type) < INTER_MB; }
    static bool IsBMb(const H264_MB_INFO& mb) { return uint32_t(mb.mb_type) >= INTER_MB_BWD; }

    // Intra macroblocks.
    void PrepareIMbVertOuter() { edge_strengths[0] = m_pLeftMb != nullptr ? QV_INTRA_STRENGTH_FRAME : 0; }
    void PrepareIMbHorzOuter() { edge_strengths[0] = m_pAboveMb != nullptr ? m_outerEdgeIntraStrengths : 0; }
    void PrepareIMbVertInner() { edge_strengths[1] = edge_strengths[2] = edge_strengths[3] = 0x03030303u; }
    void PrepareIMbHorzInner() { PrepareIMbVertInner(); }

    // Edge 0 of inter macroblocks.
    void PreparePMbVertOuter() { PrepareInterOuter(true, false); }
    void PreparePMbHorzOuter() { PrepareInterOuter(false, false); }
    void PrepareBMbVertOuter() { PrepareInterOuter(true, true); }
    void PrepareBMbHorzOuter() { PrepareInterOuter(false, true); }

    // Inner edges of inter macroblocks.
    void PreparePMbVertInner16x16() { PrepareInner16x16(true); }
    void PreparePMbHorzInner16x16() { PrepareInner16x16(false); }
    void PreparePMbVertInner8x8() {
        PreparePBlockVertInner(1);
        PreparePBlockVertOuter(2, m_pMbInfo);
        PreparePBlockVertInner(3);
        SetFlagDeblocking();
    }
    void PreparePMbHorzInner8x8() {
        PreparePBlockHorzInner(1);
        PreparePBlockHorzOuter(2, m_pMbInfo);
        PreparePBlockHorzInner(3);
        SetFlagDeblocking();
    }
    void PrepareBMbVertInner8x8() {
        PrepareBBlockVertInner(1);
        PrepareBBlockVertOuter(2, m_pMbInfo);
        PrepareBBlockVertInner(3);
        SetFlagDeblocking();
    }
    void PrepareBMbHorzInner8x8() {
        PrepareBBlockHorzInner(1);
        PrepareBBlockHorzOuter(2, m_pMbInfo);
        PrepareBBlockHorzInner(3);
        SetFlagDeblocking();
    }

    void PreparePBlockVertOuter(uint32_t edge, const H264_MB_INFO* nb) { BlockEdge<false>(true, edge, *nb); }
    void PreparePBlockHorzOuter(uint32_t edge, const H264_MB_INFO* nb) { BlockEdge<false>(false, edge, *nb); }
    void PrepareBBlockVertOuter(uint32_t edge, const H264_MB_INFO* nb) { BlockEdge<true>(true, edge, *nb); }
    void PrepareBBlockHorzOuter(uint32_t edge, const H264_MB_INFO* nb) { BlockEdge<true>(false, edge, *nb); }
    void PreparePBlockVertInner(uint32_t edge) { BlockInner<false>(true, edge); }
    void PreparePBlockHorzInner(uint32_t edge) { BlockInner<false>(false, edge); }
    void PrepareBBlockVertInner(uint32_t edge) { BlockInner<true>(true, edge); }
    void PrepareBBlockHorzInner(uint32_t edge) { BlockInner<true>(false, edge); }

private:
    bool Differ(const H264_VECTOR& v, const H264_VECTOR& w) const {
        return std::abs(int(v.x) - int(w.x)) >= 4 || uint32_t(std::abs(int(v.y) - int(w.y))) >= m_maxVerDiff;
    }

    void SetFlagDeblocking() {
        m_flagDeblocking = edge_strengths[0] | edge_strengths[1] | edge_strengths[2] | edge_strengths[3];
    }

    void PrepareInterOuter(bool vertical, bool bRule) {
        const H264_MB_INFO* nb = vertical ? m_pLeftMb : m_pAboveMb;
        if (nb == nullptr)
            edge_strengths[0] = 0;
        else if (IsIntra(*nb))
            edge_strengths[0] = vertical ? QV_INTRA_STRENGTH_FRAME : m_outerEdgeIntraStrengths;
        else if (bRule || IsBMb(*nb))
            BlockEdge<true>(vertical, 0, *nb);  // a B neighbour: the P rule would miss list 1
        else
            BlockEdge<false>(vertical, 0, *nb);
    }

    void PrepareInner16x16(bool vertical) {
        const uint32_t cbp = CoefficientBits(*m_pMbInfo);
        if ((cbp & 0x1FFFEu) == 0) {
            edge_strengths[1] = edge_strengths[2] = edge_strengths[3] = 0;
        } else {
            constexpr int verticalBit[4] = {0, 2, 1, 3};  // index bit of segment s, vertical half
            for (uint32_t e = 1; e < 4; ++e) {
                uint32_t index = 0;
                for (uint32_t s = 0; s < 4; ++s) {
                    const uint32_t b = vertical ? e + 4 * s : 4 * e + s;
                    if (cbp & H264NeighbourBlocksMask[vertical ? b : 16 + b])
                        index |= 1u << (vertical ? verticalBit[s] : int(s));
                }
                edge_strengths[e] = H264InternalEdgeStrengthsTable[vertical ? index : 16 + index];
            }
        }
        SetFlagDeblocking();
    }

    // The P rule (list 0 only) or the B rule on one edge against nb; nb may be the current
    // macroblock for inner edge 2.
    template <bool bRule>
    void BlockEdge(bool vertical, uint32_t e, const H264_MB_INFO& nb) {
        const H264_MB_INFO& cur = *m_pMbInfo;
        uint32_t word = 0;
        for (uint32_t s = 0; s < 4; ++s) {
            const uint32_t b = vertical ? e + 4 * s : 4 * e + s;
            const uint32_t n = vertical ? b ^ 3u : b ^ 12u;
            uint8_t bS;
            if ((CoefficientBits(cur) & H264BlockCBPMask[b]) || (CoefficientBits(nb) & H264BlockCBPMask[n]))
                bS = 2;
            else if constexpr (bRule)
                bS = BRule(cur, b, nb, n);
            else
                bS = cur.refNum[0][b] != nb.refNum[0][n] || Differ(cur.mv[0][b], nb.mv[0][n]) ? 1 : 0;
            word |= uint32_t(bS) << (8 * s);
        }
        // One store an edge: the filters read an edge's strengths as one word.
        edge_strengths[e] = word;
    }

    uint8_t BRule(const H264_MB_INFO& cur, uint32_t b, const H264_MB_INFO& nb, uint32_t n) const {
        const uint32_t p = cur.predType[b], q = nb.predType[n];
        if (p != q && (p & q) != 0)
            return 1;  // one block uses both lists, the other one of them
        const int a0 = (p & 1) ? int(cur.refNum[0][b]) : -1, a1 = (p & 2) ? int(cur.refNum[1][b]) : -1;
        const int b0 = (q & 1) ? int(nb.refNum[0][n]) : -1, b1 = (q & 2) ? int(nb.refNum[1][n]) : -1;
        bool crossed;
        if (b0 == a0 && b1 == a1)
            crossed = false;
        else if (b1 == a0 && b0 == a1)
            crossed = true;
        else
            return 1;  // other pictures, or other numbers of vectors
        if (a0 == a1) {
            // Twice the same picture: close in either pairing is enough.
            const bool straightDiffers = Differ(cur.mv[0][b], nb.mv[0][n]) || Differ(cur.mv[1][b], nb.mv[1][n]);
            const bool crossedDiffers = Differ(cur.mv[0][b], nb.mv[1][n]) || Differ(cur.mv[1][b], nb.mv[0][n]);
            return straightDiffers && crossedDiffers ? 1 : 0;
        }
        if (crossed)
            return Differ(cur.mv[0][b], nb.mv[1][n]) || Differ(cur.mv[1][b], nb.mv[0][n]) ? 1 : 0;
        return Differ(cur.mv[0][b], nb.mv[0][n]) || Differ(cur.mv[1][b], nb.mv[1][n]) ? 1 : 0;
    }

    // Edges 1 and 3 of 8x8 blocks: one reference per list inside a block, so only vectors.
    template <bool bRule>
    void BlockInner(bool vertical, uint32_t e) {
        const H264_MB_INFO& cur = *m_pMbInfo;
        uint32_t word = 0;
        for (uint32_t s = 0; s < 4; ++s) {
            const uint32_t b = vertical ? e + 4 * s : 4 * e + s;
            const uint32_t b2 = vertical ? b - 1 : b - 4;
            uint8_t bS;
            if (CoefficientBits(cur) & H264NeighbourBlocksMask[vertical ? b : 16 + b]) {
                bS = 2;
            } else if (bRule && cur.predType[b] == 3 && cur.refNum[0][b] == cur.refNum[1][b]) {
                const bool straightDiffers = Differ(cur.mv[0][b], cur.mv[0][b2]) || Differ(cur.mv[1][b], cur.mv[1][b2]);
                const bool crossedDiffers = Differ(cur.mv[0][b], cur.mv[1][b2]) || Differ(cur.mv[1][b], cur.mv[0][b2]);
                bS = straightDiffers && crossedDiffers ? 1 : 0;
            } else {
                bS = Differ(cur.mv[0][b], cur.mv[0][b2]) || (bRule && Differ(cur.mv[1][b], cur.mv[1][b2])) ? 1 : 0;
            }
            word |= uint32_t(bS) << (8 * s);
        }
        edge_strengths[e] = word;
    }
};

// The strengths of MBAFF frames: for each macroblock of a pair the left and above macroblocks
// it is filtered against, and the edges where a frame macroblock meets a field macroblock. Such
// a mixed edge never compares vectors or pictures: 4 or 3 beside intra, 2 beside coefficients,
// else 1. A mixed left edge takes eight strengths, four per half of the macroblock's rows; the
// top edge of a frame macroblock under a field pair takes one word against each field.
class CH264DeblockerMBAFF : public CH264Deblocker {
public:
    ~CH264DeblockerMBAFF() override = default;

    uint32_t mixedModeEdgeFlag[2] = {0, 0};  // [0] the left edge, [1] the top edge
    uint32_t leftBlock = 0;  // column-3 block of the left field pair beside the first rows
    union {
        uint32_t complex_edge_strengths[2];
        uint8_t complex_strengths[8];
    };
    // Words 1 to 3 stay 0, so that a filter of four edges filters edge 0 alone.
    union {
        uint32_t outer_edge_strengths[4];
        uint8_t outer_strengths[16];
    };
    union {
        uint32_t extra_edge_strengths[4];
        uint8_t extra_strengths[16];
    };

    CH264DeblockerMBAFF() : complex_edge_strengths{0, 0}, outer_edge_strengths{0, 0, 0, 0}, extra_edge_strengths{0, 0, 0, 0} {
        m_maxVerDiff = 2;
        m_outerEdgeIntraStrengths = QV_INTRA_STRENGTH_FIELD;
    }

    void PrepareNeighboursMbTop() {
        const bool field = m_pMbInfo->isField != 0;
        PrepareLeftMb(3);
        mixedModeEdgeFlag[1] = 0;
        const H264_MB_INFO* a = m_pAboveNeighbour;
        if (a == nullptr) {
            m_pAboveMb = nullptr;
        } else if ((a->isField != 0) == field) {
            // Same kind: the frame row above, or the same parity two record rows up.
            m_pAboveMb = m_pMbInfo - (field ? 2 : 1) * m_mbInfoStride;
        } else {
            // A field macroblock sees the above frame pair's bottom macroblock; a frame
            // macroblock the top field macroblock (and the bottom one through the extra word).
            m_pAboveMb = field ? a + m_mbInfoStride : a;
            mixedModeEdgeFlag[1] = 1;
        }
        m_maxVerDiff = field ? 2 : 4;
        m_outerEdgeIntraStrengths = field || (a != nullptr && a->isField) ? QV_INTRA_STRENGTH_FIELD : QV_INTRA_STRENGTH_FRAME;
    }

    void PrepareNeighboursMbBottom() {
        const bool field = m_pMbInfo->isField != 0;
        PrepareLeftMb(11);
        mixedModeEdgeFlag[1] = 0;
        if (!field) {
            m_pAboveMb = m_pMbInfo - m_mbInfoStride;  // the top macroblock of the pair
        } else if (m_pAboveNeighbour == nullptr) {
            m_pAboveMb = nullptr;
        } else {
            m_pAboveMb = m_pAboveNeighbour + m_mbInfoStride;
            mixedModeEdgeFlag[1] = m_pAboveNeighbour->isField ? 0 : 1;
        }
        m_maxVerDiff = field ? 2 : 4;
        m_outerEdgeIntraStrengths = field ? QV_INTRA_STRENGTH_FIELD : QV_INTRA_STRENGTH_FRAME;
    }

    void PrepareIMbVertOuterMixed() {
        edge_strengths[0] = 0;
        complex_edge_strengths[0] = complex_edge_strengths[1] = QV_INTRA_STRENGTH_FRAME;
    }
    void PrepareIMbHorzOuterExtra() {
        edge_strengths[0] = 0;
        outer_edge_strengths[0] = extra_edge_strengths[0] = QV_INTRA_STRENGTH_FIELD;
    }

    // Inter field macroblock beside a frame pair: field rows 8h + 2k and 8h + 2k + 1 are frame
    // rows of block row k of the left pair's macroblock h, and lie in block row 2h + k / 2.
    void PreparePMbVertOuterMixedField() {
        PrepareMixedLeftEdge([](uint32_t h, uint32_t k) { return MixedBlocks{4 * k + 3, 8 * h + 4 * (k >> 1)}; });
    }

    // Inter frame macroblock beside a field pair: half h holds the rows of parity h, byte k its
    // rows 4k + h and 4k + 2 + h in block row k, which are field rows of block row
    // leftBlock / 4 + k / 2 of the left field macroblock h.
    void PreparePMbVertOuterMixedFrame() {
        const uint32_t first = leftBlock;
        PrepareMixedLeftEdge([first](uint32_t, uint32_t k) { return MixedBlocks{first + 4 * (k >> 1), 4 * k}; });
    }

    // The top edge against one macroblock of the other kind, whose bottom block row it meets.
    void PreparePMbHorzOuterMixedField(const H264_MB_INFO* pAboveMb) {
        if (IsIntra(*pAboveMb)) {
            edge_strengths[0] = QV_INTRA_STRENGTH_FIELD;
            return;
        }
        const uint32_t cur = CoefficientBits(*m_pMbInfo), nb = CoefficientBits(*pAboveMb);
        for (uint32_t s = 0; s < 4; ++s)
            strengths[s] = (cur & H264BlockCBPMask[s]) || (nb & H264BlockCBPMask[12 + s]) ? 2 : 1;
    }

    void PreparePMbHorzOuterMixedFrame() {
        PreparePMbHorzOuterMixedField(m_pAboveNeighbour);
        outer_edge_strengths[0] = edge_strengths[0];
        PreparePMbHorzOuterMixedField(m_pAboveNeighbour + m_mbInfoStride);
        extra_edge_strengths[0] = edge_strengths[0];
        edge_strengths[0] = 0;
    }

private:
    struct MixedBlocks {
        uint32_t left, current;  // raster blocks on either side of a mixed left edge's segment
    };

    // A mixed left edge of an inter macroblock: per half h the left pair's macroblock h, per
    // byte k the blocks that blocks(h, k) names.
    template <class Blocks>
    void PrepareMixedLeftEdge(Blocks blocks) {
        edge_strengths[0] = 0;
        const uint32_t cur = CoefficientBits(*m_pMbInfo);
        for (uint32_t h = 0; h < 2; ++h) {
            const H264_MB_INFO& left = m_pLeftNeighbour[ptrdiff_t(h) * m_mbInfoStride];
            if (IsIntra(left)) {
                complex_edge_strengths[h] = QV_INTRA_STRENGTH_FRAME;
                continue;
            }
            const uint32_t nb = CoefficientBits(left);
            for (uint32_t k = 0; k < 4; ++k) {
                const MixedBlocks b = blocks(h, k);
                complex_strengths[4 * h + k] = (nb & H264BlockCBPMask[b.left]) || (cur & H264BlockCBPMask[b.current]) ? 2 : 1;
            }
        }
    }

    // Same kinds meet row for row (m_pMbInfo - 1 is the left pair's macroblock of this
    // position); different kinds take both left macroblocks, from the left pair's top one.
    void PrepareLeftMb(uint32_t block) {
        mixedModeEdgeFlag[0] = 0;
        leftBlock = block;
        if (m_pLeftNeighbour == nullptr) {
            m_pLeftMb = nullptr;
        } else if ((m_pLeftNeighbour->isField != 0) == (m_pMbInfo->isField != 0)) {
            m_pLeftMb = m_pMbInfo - 1;
        } else {
            m_pLeftMb = m_pLeftNeighbour;
            mixedModeEdgeFlag[0] = 1;
        }
    }
};

// The edge entry points by sample type.
inline void qvDoDeblockingLumaVertEdge_H264(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) { qvDoDeblockingLumaVertEdge_H264_8u(r); }
inline void qvDoDeblockingLumaVertEdge_H264(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) { qvDoDeblockingLumaVertEdge_H264_16u(r); }
inline void qvDoDeblockingLumaHorzEdge_H264(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) { qvDoDeblockingLumaHorzEdge_H264_8u(r); }
inline void qvDoDeblockingLumaHorzEdge_H264(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) { qvDoDeblockingLumaHorzEdge_H264_16u(r); }
inline void qvDoDeblockingChroma420VertEdge_H264(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) { qvDoDeblockingChroma420VertEdge_H264_8u(r); }
inline void qvDoDeblockingChroma420VertEdge_H264(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) { qvDoDeblockingChroma420VertEdge_H264_16u(r); }
inline void qvDoDeblockingChroma420HorzEdge_H264(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) { qvDoDeblockingChroma420HorzEdge_H264_8u(r); }
inline void qvDoDeblockingChroma420HorzEdge_H264(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) { qvDoDeblockingChroma420HorzEdge_H264_16u(r); }
inline void qvDoDeblockingChroma422VertEdge_H264(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) { qvDoDeblockingChroma422VertEdge_H264_8u(r); }
inline void qvDoDeblockingChroma422VertEdge_H264(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) { qvDoDeblockingChroma422VertEdge_H264_16u(r); }
inline void qvDoDeblockingChroma422HorzEdge_H264(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) { qvDoDeblockingChroma422HorzEdge_H264_8u(r); }
inline void qvDoDeblockingChroma422HorzEdge_H264(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) { qvDoDeblockingChroma422HorzEdge_H264_16u(r); }
inline void qvDoDeblockingChroma420VertEdge_H264_MBAFF(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) { qvDoDeblockingChroma420VertEdge_H264_MBAFF_8u(r); }
inline void qvDoDeblockingChroma420VertEdge_H264_MBAFF(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) { qvDoDeblockingChroma420VertEdge_H264_MBAFF_16u(r); }
inline void qvDoDeblockingChroma422VertEdge_H264_MBAFF(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) { qvDoDeblockingChroma422VertEdge_H264_MBAFF_8u(r); }
inline void qvDoDeblockingChroma422VertEdge_H264_MBAFF(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) { qvDoDeblockingChroma422VertEdge_H264_MBAFF_16u(r); }

template <eProfile profile, ePicStructure pic_structure, eChromaFormat chroma_format, class datatypes_t,
          class deblocker_t>
class TH264DeblockingTemplate : public deblocker_t {
public:
    using data_t = typename datatypes_t::data_t;
    using _data_t = data_t;
    using record_t = QV_DEBLOCKING_FILTER_PARAMETERS_H264<data_t>;
    using proc_t = deblocking_proc_t<data_t>;
    static constexpr bool kWide = sizeof(data_t) == 2;
    // The inner chroma edges: one in 4:2:0 blocks, on luma edge 2; three in 4:2:2.
    static constexpr uint32_t kChromaFirstInner = chroma_format == Chroma422 ? 1 : 2;
    static constexpr uint32_t kChromaLastInner = chroma_format == Chroma422 ? 3 : 2;

    TH264DeblockingTemplate() {
        // Field rows are twice as far apart in the frame: a smaller vertical step and the
        // field strength of intra edges.
        const bool frame = pic_structure == Frame;
        this->m_maxVerDiff = frame ? 4 : 2;
        this->m_outerEdgeIntraStrengths = frame ? QV_INTRA_STRENGTH_FRAME : QV_INTRA_STRENGTH_FIELD;
    }

    void DeblockIMacroBlocksRow() { DeblockRow<I_SLICE>(); }
    void DeblockPMacroBlocksRow() { DeblockRow<P_SLICE>(); }
    void DeblockBMacroBlocksRow() { DeblockRow<B_SLICE>(); }

    static uint32_t IClip(int32_t min, int32_t max, int32_t value) { return uint32_t(std::clamp(value, min, max)); }

    H264_RECONSTRUCTING_CONTEXT_T<data_t> m_debCtx{};
    data_t* m_pPlanes[3] = {nullptr, nullptr, nullptr};
    int64_t m_planeStride = 0;
    proc_t m_pDeblockingFunctionChromaVertEdge = nullptr;
    proc_t m_pDeblockingFunctionChromaHorzEdge = nullptr;

protected:
    void PrepareMacroBlock() {
        const CH264Picture& pic = *m_debCtx.pSlice->m_pPic;
        this->m_pSeqParamSet = &pic.m_seqParamSet;
        this->m_pPicParamSet = &pic.m_picParamSet;
        this->m_cavlc = pic.m_picParamSet.entropy_coding_mode_flag == 0;
        this->m_pSlcHeader = &m_debCtx.pSlice->m_slcHeader;
        this->bit_depth_luma_minus8 = this->m_pSeqParamSet->bit_depth_luma_minus8;
        this->bit_depth_chroma_minus8 = this->m_pSeqParamSet->bit_depth_chroma_minus8;
    }

    void PrepareDeblocking() {
        const H264_RECONSTRUCTING_CONTEXT_T<data_t>& c = m_debCtx;
        this->mbFirst = c.mbFirst;
        this->mbAddr = c.mbAddr;
        this->mbWidth = c.mbWidth;
        this->mbX = c.mbX;
        this->mbY = c.mbY;
        this->mbUnit = c.mbUnit;
        this->mbNum = 0;
        this->mbToProcess = std::min(c.mbLast - c.mbAddr, c.mbWidth - c.mbX) * c.mbUnit;
        const uint32_t chromaFormat = uint32_t(this->m_pSeqParamSet->chroma_format_idc);
        this->m_chromaBlockSize = ChrominanceMacroBlockSizes[chromaFormat & 3];
        this->m_pMbInfo = c.pMBInfo;
        this->m_mbInfoStride = c.mbInfoStride;
        this->PrepareNeighbours();
        this->chroma_qp_index_offset[0] = this->m_pPicParamSet->chroma_qp_index_offset[0];
        this->chroma_qp_index_offset[1] = this->m_pPicParamSet->chroma_qp_index_offset[1];
        this->slice_alpha_c0_offset = 2 * this->m_pSlcHeader->slice_alpha_c0_offset_div2;
        this->slice_beta_offset = 2 * this->m_pSlcHeader->slice_beta_offset_div2;
        for (int i = 0; i < 3; ++i)
            m_pPlanes[i] = c.pPlanes[i];
        m_planeStride = c.planeStride;
        if (chromaFormat == 1) {
            m_pDeblockingFunctionChromaVertEdge = &qvDoDeblockingChroma420VertEdge_H264;
            m_pDeblockingFunctionChromaHorzEdge = &qvDoDeblockingChroma420HorzEdge_H264;
        } else if (chromaFormat == 2) {
            m_pDeblockingFunctionChromaVertEdge = &qvDoDeblockingChroma422VertEdge_H264;
            m_pDeblockingFunctionChromaHorzEdge = &qvDoDeblockingChroma422HorzEdge_H264;
        } else {
            m_pDeblockingFunctionChromaVertEdge = m_pDeblockingFunctionChromaHorzEdge = nullptr;
        }
    }

    void DeblockIMacroBlock() {
        this->PrepareIMbVertOuter();
        this->PrepareIMbVertInner();
        FilterDirection(true);
        this->PrepareIMbHorzOuter();
        this->PrepareIMbHorzInner();
        FilterDirection(false);
    }
    void DeblockPMacroBlock16x16() {
        this->PreparePMbVertOuter();
        this->PreparePMbVertInner16x16();
        FilterIfAny(true);
        this->PreparePMbHorzOuter();
        this->PreparePMbHorzInner16x16();
        FilterIfAny(false);
    }
    void DeblockPMacroBlock8x8() {
        this->PreparePMbVertOuter();
        this->PreparePMbVertInner8x8();
        FilterIfAny(true);
        this->PreparePMbHorzOuter();
        this->PreparePMbHorzInner8x8();
        FilterIfAny(false);
    }
    void DeblockBMacroBlock16x16() {
        this->PrepareBMbVertOuter();
        this->PreparePMbVertInner16x16();
        FilterIfAny(true);
        this->PrepareBMbHorzOuter();
        this->PreparePMbHorzInner16x16();
        FilterIfAny(false);
    }
    void DeblockBMacroBlock8x8() {
        this->PrepareBMbVertOuter();
        this->PrepareBMbVertInner8x8();
        FilterIfAny(true);
        this->PrepareBMbHorzOuter();
        this->PrepareBMbHorzInner8x8();
        FilterIfAny(false);
    }

    // To the next macroblock of the job. The plane pointers move only while one follows, so that
    // none is formed past the picture.
    void AdvanceMacroBlock() {
        ++this->mbX;
        ++this->m_pMbInfo;
        if (this->mbNum + 1 < this->mbToProcess) {
            m_pPlanes[0] += 16;
            m_pPlanes[1] += this->m_chromaBlockSize.width;
            m_pPlanes[2] += this->m_chromaBlockSize.width;
        }
    }
    void AdvanceDeblocking() {
        ++this->mbAddr;
        ++this->mbNum;
        this->AdvanceNeighbours();
    }

    // Back into the context: the next job starts at column 0 of the next row. Its plane
    // positions are formed only when the slice goes on.
    void FinalizeDeblocking() {
        H264_RECONSTRUCTING_CONTEXT_T<data_t>& c = m_debCtx;
        const uint32_t startColumn = c.mbX;
        c.mbAddr += this->mbToProcess;
        // The row of the next macroblock to filter: one on, unless the slice ended mid-row, whose
        // rest the next slice still filters (readiness counts from this row).
        c.mbY = c.mbAddr / c.mbWidth;
        if (c.mbAddr < c.mbLast) {
            const ptrdiff_t stride = c.planeStride;
            const ptrdiff_t w = this->m_chromaBlockSize.width, h = this->m_chromaBlockSize.height;
            c.pPlanes[0] += 16 * stride - 16 * ptrdiff_t(startColumn);
            for (int i = 1; i < 3; ++i)
                if (c.pPlanes[i] != nullptr)
                    c.pPlanes[i] += h * stride - w * ptrdiff_t(startColumn);
            c.pMBInfo += c.mbInfoStride - ptrdiff_t(startColumn);
        }
        c.mbX = 0;
    }

    // Inlined where the edge function is known, so that it is called directly.
    [[gnu::always_inline]] void ProcessLumaEdge(const H264_MB_INFO* pMbInfoNeighbour, proc_t pDeblockingProc) {
        const H264_MB_INFO& cur = *this->m_pMbInfo;
        // The rows read the strengths in place, an edge a word as they were stored: a copy read
        // as one wide load of several such stores would wait for them to reach the cache.
        const uint8_t* local = this->strengths;
        uint32_t words8x8[4];
        if (profile == High && cur.transform_size_8x8_flag) {
            words8x8[0] = this->edge_strengths[0];
            words8x8[1] = words8x8[3] = 0;
            words8x8[2] = this->edge_strengths[2];
            local = reinterpret_cast<const uint8_t*>(words8x8);
        }
        const uint32_t shift = kWide ? this->bit_depth_luma_minus8 : 0;
        record_t r;
        std::memset(&r, 0, sizeof(r));
        r.pPlane = m_pPlanes[0];
        r.planePitch = m_planeStride;
        FillThresholds<1, 3>(r, cur.QPy, pMbInfoNeighbour != nullptr ? pMbInfoNeighbour->QPy : 0, pMbInfoNeighbour != nullptr,
                             local, shift);
        SetStrengths(r, local);
        r.bitDepth = kWide ? this->bit_depth_luma_minus8 + 8 : 8;
        pDeblockingProc(r);
    }

    [[gnu::always_inline]] void ProcessChromaEdge(const H264_MB_INFO* pMbInfoNeighbour, proc_t pDeblockingProc) {
        const H264_MB_INFO& cur = *this->m_pMbInfo;
        const uint32_t shift = kWide ? this->bit_depth_chroma_minus8 : 0;
        const int32_t lowest = kWide ? -6 * int32_t(this->bit_depth_chroma_minus8) : 0;
        record_t r;
        for (int c = 0; c < 2; ++c) {
            // Cr under Cb's offset takes Cb's thresholds: only the plane differs.
            if (c == 1 && this->chroma_qp_index_offset[1] == this->chroma_qp_index_offset[0]) {
                r.pPlane = m_pPlanes[2];
                pDeblockingProc(r);
                break;
            }
            std::memset(&r, 0, sizeof(r));
            r.pPlane = m_pPlanes[1 + c];
            r.planePitch = m_planeStride;
            const int32_t offset = this->chroma_qp_index_offset[c];
            const int32_t qpc = ChromaQP(cur.QPy + offset, lowest);
            const int32_t qpcN = pMbInfoNeighbour != nullptr ? ChromaQP(pMbInfoNeighbour->QPy + offset, lowest) : 0;
            FillThresholds<kChromaFirstInner, kChromaLastInner>(r, qpc, qpcN, pMbInfoNeighbour != nullptr, this->strengths, shift);
            SetStrengths(r, this->strengths);
            r.bitDepth = kWide ? this->bit_depth_chroma_minus8 + 8 : 8;
            pDeblockingProc(r);
        }
    }

    template <eH264SliceType type>
    void DeblockRow() {
        static_assert(pic_structure != MBAFF, "MBAFF rows walk pairs");
        PrepareMacroBlock();
        PrepareDeblocking();
        while (this->mbNum < this->mbToProcess) {
            this->PrepareNeighboursMb();
            const H264_MB_INFO& mb = *this->m_pMbInfo;
            if (type == I_SLICE || CH264Deblocker::IsIntra(mb))
                DeblockIMacroBlock();
            else if (type == P_SLICE)
                mb.mbDivType == Div_16x16 ? DeblockPMacroBlock16x16() : DeblockPMacroBlock8x8();
            else
                mb.mbDivType == Div_16x16 ? DeblockBMacroBlock16x16() : DeblockBMacroBlock8x8();
            AdvanceMacroBlock();
            AdvanceDeblocking();
        }
        FinalizeDeblocking();
    }

    // qPI clipped to -QpBdOffsetC..51 as the standard does, so QPc may be negative above 8 bits.
    static int32_t ChromaQP(int32_t qpi, int32_t lowest) {
        const int32_t q = std::clamp(qpi, lowest, 51);
        return q < 0 ? q : CH264Deblocker::H264ChromaQPTable[q];
    }

    // The chroma edge functions of the processor's format (the pointers above for the same
    // format), called directly rather than through a pointer each edge.
    static constexpr proc_t kChromaVertEdge = chroma_format == Chroma422
                                                  ? static_cast<proc_t>(&qvDoDeblockingChroma422VertEdge_H264)
                                                  : static_cast<proc_t>(&qvDoDeblockingChroma420VertEdge_H264);
    static constexpr proc_t kChromaHorzEdge = chroma_format == Chroma422
                                                  ? static_cast<proc_t>(&qvDoDeblockingChroma422HorzEdge_H264)
                                                  : static_cast<proc_t>(&qvDoDeblockingChroma420HorzEdge_H264);

    void FilterDirection(bool vertical) {
        if (vertical) {
            ProcessLumaEdge(this->m_pLeftMb, static_cast<proc_t>(&qvDoDeblockingLumaVertEdge_H264));
            ProcessChromaEdge(this->m_pLeftMb, kChromaVertEdge);
        } else {
            ProcessLumaEdge(this->m_pAboveMb, static_cast<proc_t>(&qvDoDeblockingLumaHorzEdge_H264));
            ProcessChromaEdge(this->m_pAboveMb, kChromaHorzEdge);
        }
    }
    void FilterIfAny(bool vertical) {
        if (this->m_flagDeblocking != 0)
            FilterDirection(vertical);
    }

    static void SetStrengths(record_t& r, const uint8_t* s) {
        std::memcpy(reinterpret_cast<char*>(&r) + offsetof(record_t, strengths), &s, sizeof(s));
    }

    // alpha, beta and tC0 of edge 0 (from both quantisers, when there is a neighbour) and of the
    // inner edges firstInner..lastInner. tC0 of the other inner edges is left 0 (every record
    // starts cleared and takes its inner edges once); edge 0's is left as it was without a
    // neighbour, where a mixed MBAFF edge's last half put it.
    template <uint32_t firstInner, uint32_t lastInner>
    void FillThresholds(record_t& r, int32_t qp, int32_t qpNeighbour, bool neighbour, const uint8_t* bs,
                        uint32_t shift) const {
        // 8-bit thresholds are the tables' own values.
        const uint32_t depthShift = kWide ? shift : 0;
        const int32_t qpOuter = (qpNeighbour + qp + 1) >> 1;
        const int32_t indexA0 = std::clamp(qpOuter + this->slice_alpha_c0_offset, 0, 51);
        const int32_t indexA1 = std::clamp(qp + this->slice_alpha_c0_offset, 0, 51);
        if (neighbour) {
            r.alpha[0] = data_t(CH264Deblocker::H264AlphaTable[indexA0] << depthShift);
            r.beta[0] = data_t(CH264Deblocker::H264BetaTable[std::clamp(qpOuter + this->slice_beta_offset, 0, 51)] << depthShift);
        }
        r.alpha[1] = data_t(CH264Deblocker::H264AlphaTable[indexA1] << depthShift);
        r.beta[1] = data_t(CH264Deblocker::H264BetaTable[std::clamp(qp + this->slice_beta_offset, 0, 51)] << depthShift);

        // All sixteen tC0 at once, byte lanes 4e + s: bS 0 to 3 select a column of the edge's
        // row (bS 4 shares column 3). The strengths are read a word an edge, as they were stored.
        typedef uint8_t bytes_t __attribute__((vector_size(16)));
        typedef uint32_t words_t __attribute__((vector_size(16)));
        // (The empty asm keeps the compiler from merging the four reads into one, which would
        // wait for the four stores to reach the cache.)
        const auto word = [bs](int e) {
            uint32_t w;
            std::memcpy(&w, bs + 4 * e, 4);
            asm("" : "+r"(w));
            return w;
        };
        bytes_t b = bytes_t(words_t{word(0), word(1), word(2), word(3)});
        const bytes_t three = bytes_t(words_t{0x03030303u, 0x03030303u, 0x03030303u, 0x03030303u});
        b = b < three ? b : three;
        const uint32_t* outer = kClipColumns[size_t(indexA0)].data();
        const uint32_t* inner = kClipColumns[size_t(indexA1)].data();
        constexpr auto in = [](uint32_t e) { return e >= firstInner && e <= lastInner ? ~0u : 0u; };
        const bytes_t keep = bytes_t(words_t{neighbour ? ~0u : 0u, in(1), in(2), in(3)});
        bytes_t values = bytes_t(words_t{});
#pragma GCC unroll 3
        for (int k = 1; k < 4; ++k) {
            const bytes_t column = bytes_t(words_t{outer[k - 1], inner[k - 1], inner[k - 1], inner[k - 1]});
            const bytes_t one = bytes_t(words_t{0x01010101u, 0x01010101u, 0x01010101u, 0x01010101u}) * uint8_t(k);
            values |= bytes_t(b == one) & column;
        }
        values &= keep;
        StoreClipValues(r, values, depthShift, neighbour);
    }

private:
    // Column k + 1 of each row of the clip table, four times in a word.
    static constexpr std::array<std::array<uint32_t, 3>, 52> kClipColumns = [] {
        std::array<std::array<uint32_t, 3>, 52> t{};
        for (size_t i = 0; i < 52; ++i)
            for (size_t k = 0; k < 3; ++k)
                t[i][k] = uint32_t(CH264Deblocker::H264ClipTable[i][k + 1]) * 0x01010101u;
        return t;
    }();
    static constexpr bool ClipColumnsFit() {
        for (const auto& row : CH264Deblocker::H264ClipTable)
            if (row[0] != 0 || row[4] != row[3])
                return false;
        return true;
    }
    static_assert(ClipColumnsFit(), "bS 0 must give tC0 0 and bS 4 the tC0 of bS 3");

    // Edges 1 to 3 always, edge 0 with a neighbour. Wide samples take the depth's shift.
    template <class bytes_t>
    static void StoreClipValues(record_t& r, bytes_t values, uint32_t shift, bool withEdge0) {
        char* dst = reinterpret_cast<char*>(&r) + offsetof(record_t, clipValues);
        if constexpr (!kWide) {
            if (withEdge0) {
                std::memcpy(dst, &values, 16);
            } else {
                std::memcpy(dst + 4, reinterpret_cast<const char*>(&values) + 4, 12);
            }
        } else {
            typedef uint16_t halves_t __attribute__((vector_size(16)));
            typedef uint8_t half_bytes_t __attribute__((vector_size(8)));
            half_bytes_t lo8, hi8;
            std::memcpy(&lo8, &values, 8);
            std::memcpy(&hi8, reinterpret_cast<const char*>(&values) + 8, 8);
            const halves_t lo = __builtin_convertvector(lo8, halves_t) << shift;
            const halves_t hi = __builtin_convertvector(hi8, halves_t) << shift;
            if (withEdge0)
                std::memcpy(dst, &lo, 16);
            else
                std::memcpy(dst + 8, reinterpret_cast<const char*>(&lo) + 8, 8);
            std::memcpy(dst + 16, &hi, 16);
        }
    }
};

// The pair rows of MBAFF frames. m_pPlanes and m_planeStride always describe the macroblock
// being filtered: a field macroblock's rows are every other row of its pair, so every filter
// handed m_planeStride walks its field. Mixed left edges are filtered in two halves against the
// left pair's two macroblocks; the top edge of a frame macroblock under a field pair twice, its
// even rows against the top field and its odd rows against the bottom one.
template <eProfile profile, ePicStructure pic_structure, eChromaFormat chroma_format, class datatypes_t,
          class _baseclass_t>
class TH264DeblockingTemplateMBAFF
    : public TH264DeblockingTemplate<profile, pic_structure, chroma_format, datatypes_t, _baseclass_t> {
    using Base = TH264DeblockingTemplate<profile, pic_structure, chroma_format, datatypes_t, _baseclass_t>;

public:
    using typename Base::data_t;
    using typename Base::proc_t;
    using typename Base::record_t;
    using deblocking_proc_mbaff_t = proc_t;

    ~TH264DeblockingTemplateMBAFF() override = default;

    void DeblockIMacroBlocksRow() { DeblockPairRow<I_SLICE>(); }
    void DeblockPMacroBlocksRow() { DeblockPairRow<P_SLICE>(); }
    void DeblockBMacroBlocksRow() { DeblockPairRow<B_SLICE>(); }

    data_t* m_pPairPlanes[3] = {nullptr, nullptr, nullptr};
    int64_t m_pairStride = 0;
    deblocking_proc_mbaff_t m_pDeblockingFunctionChromaVertEdgeMBAFF = nullptr;

protected:
    void PrepareDeblocking() {
        Base::PrepareDeblocking();
        for (int i = 0; i < 3; ++i)
            m_pPairPlanes[i] = this->m_debCtx.pPlanes[i];
        m_pairStride = this->m_debCtx.planeStride;
        const uint32_t chromaFormat = uint32_t(this->m_pSeqParamSet->chroma_format_idc);
        if (chromaFormat == 1)
            m_pDeblockingFunctionChromaVertEdgeMBAFF = &qvDoDeblockingChroma420VertEdge_H264_MBAFF;
        else if (chromaFormat == 2)
            m_pDeblockingFunctionChromaVertEdgeMBAFF = &qvDoDeblockingChroma422VertEdge_H264_MBAFF;
        else
            m_pDeblockingFunctionChromaVertEdgeMBAFF = nullptr;
    }

    void SetFrameFieldMacroBlockParametersTop() {
        for (int i = 0; i < 3; ++i)
            this->m_pPlanes[i] = m_pPairPlanes[i];
        this->m_planeStride = this->m_pMbInfo->isField ? 2 * m_pairStride : m_pairStride;
    }
    void SetFrameFieldMacroBlockParametersBottom() {
        if (this->m_pMbInfo->isField) {
            for (int i = 0; i < 3; ++i)
                this->m_pPlanes[i] = m_pPairPlanes[i] + m_pairStride;
        } else {
            this->m_pPlanes[0] = m_pPairPlanes[0] + 16 * m_pairStride;
            for (int i = 1; i < 3; ++i)
                this->m_pPlanes[i] = m_pPairPlanes[i] + this->m_chromaBlockSize.height * m_pairStride;
        }
    }

    void AdvanceMacroBlockTop() {
        ++this->mbY;
        this->m_pMbInfo += this->m_mbInfoStride;
        this->mbAddr += this->mbWidth;
        ++this->mbNum;
    }
    // On to the next pair's top macroblock. The pair planes move only while a pair follows, so
    // that none is formed past the picture.
    void AdvanceMacroBlockBottom() {
        this->mbAddr = this->mbAddr + 1 - this->mbWidth;
        ++this->mbNum;
        this->m_pMbInfo += 1 - this->m_mbInfoStride;
        ++this->mbX;
        --this->mbY;
        this->AdvanceNeighbours();
        if (this->mbNum < this->mbToProcess) {
            m_pPairPlanes[0] += 16;
            m_pPairPlanes[1] += this->m_chromaBlockSize.width;
            m_pPairPlanes[2] += this->m_chromaBlockSize.width;
        }
    }

    // Back into the context: the next job starts at the first pair of the next pair row. mbY
    // stays on a pair row the slice ended in, whose rest the next slice still filters.
    void FinalizeDeblocking() {
        H264_RECONSTRUCTING_CONTEXT_T<data_t>& c = this->m_debCtx;
        const uint32_t startColumn = c.mbX;
        c.mbAddr = std::min(c.mbAddr + 2 * c.mbWidth - startColumn, c.mbLast);
        c.mbY = c.mbAddr / c.mbWidth;
        if (c.mbAddr < c.mbLast) {
            const ptrdiff_t stride = c.planeStride;
            const ptrdiff_t w = this->m_chromaBlockSize.width, h = this->m_chromaBlockSize.height;
            c.pPlanes[0] += 32 * stride - 16 * ptrdiff_t(startColumn);
            for (int i = 1; i < 3; ++i)
                if (c.pPlanes[i] != nullptr)
                    c.pPlanes[i] += 2 * h * stride - w * ptrdiff_t(startColumn);
            c.pMBInfo += 2 * c.mbInfoStride - ptrdiff_t(startColumn);
        }
        c.mbX = 0;
    }

    void DeblockIMacroBlock() {
        if (this->mixedModeEdgeFlag[0]) {
            this->PrepareIMbVertOuterMixed();
            this->PrepareIMbVertInner();
            ProcessLumaVertEdgeMBAFF();
            ProcessChromaVertEdgeMBAFF();
        } else {
            this->PrepareIMbVertOuter();
            this->PrepareIMbVertInner();
            this->FilterDirection(true);
        }
        if (this->mixedModeEdgeFlag[1] && !this->m_pMbInfo->isField) {
            this->PrepareIMbHorzOuterExtra();
            this->PrepareIMbHorzInner();
            ProcessLumaHorzEdgeMBAFF();
            ProcessChromaHorzEdgeMBAFF();
        } else {
            // A field macroblock under a frame pair gets 3 through m_outerEdgeIntraStrengths.
            this->PrepareIMbHorzOuter();
            this->PrepareIMbHorzInner();
            this->FilterDirection(false);
        }
    }
    void DeblockPMacroBlock16x16() { DeblockInterMacroBlock<false, true>(); }
    void DeblockPMacroBlock8x8() { DeblockInterMacroBlock<false, false>(); }
    void DeblockBMacroBlock16x16() { DeblockInterMacroBlock<true, true>(); }
    void DeblockBMacroBlock8x8() { DeblockInterMacroBlock<true, false>(); }

    // The mixed left edge: each half against one left macroblock at its own pitch (field rows
    // 8 to 15 of a field macroblock, the odd rows of a frame macroblock), then the inner edges at
    // the macroblock's pitch.
    void ProcessLumaVertEdgeMBAFF() {
        const bool field = this->m_pMbInfo->isField != 0;
        const int64_t s = this->m_planeStride;
        FilterMixedLuma(this->m_pLeftNeighbour, {this->complex_strengths, this->complex_strengths + 4}, field ? s : 2 * s,
                        field ? 8 * s : s, &LumaVertEdgeMBAFF, &qvDoDeblockingLumaVertEdge_H264);
    }
    void ProcessChromaVertEdgeMBAFF() {
        const bool field = this->m_pMbInfo->isField != 0;
        const int64_t s = this->m_planeStride;
        FilterMixedChroma(this->m_pLeftNeighbour, {this->complex_strengths, this->complex_strengths + 4}, field ? s : 2 * s,
                          field ? this->m_chromaBlockSize.height / 2 * s : s, m_pDeblockingFunctionChromaVertEdgeMBAFF,
                          this->m_pDeblockingFunctionChromaVertEdge);
    }

    // The top edge of a frame macroblock under a field pair: its even rows against the top field
    // macroblock, its odd rows against the bottom one, edge 0 alone (words 1 to 3 of the outer
    // and extra strengths are 0); then the inner edges at the frame pitch.
    void ProcessLumaHorzEdgeMBAFF() {
        const int64_t s = this->m_planeStride;
        FilterMixedLuma(this->m_pAboveMb, {this->outer_strengths, this->extra_strengths}, 2 * s, s,
                        &qvDoDeblockingLumaHorzEdge_H264, &qvDoDeblockingLumaHorzEdge_H264);
    }
    void ProcessChromaHorzEdgeMBAFF() {
        const int64_t s = this->m_planeStride;
        FilterMixedChroma(this->m_pAboveMb, {this->outer_strengths, this->extra_strengths}, 2 * s, s,
                          this->m_pDeblockingFunctionChromaHorzEdge, this->m_pDeblockingFunctionChromaHorzEdge);
    }

private:
    template <eH264SliceType type>
    void DeblockPairRow() {
        this->PrepareMacroBlock();
        PrepareDeblocking();
        while (this->mbNum < this->mbToProcess) {
            this->PrepareNeighboursMbTop();
            SetFrameFieldMacroBlockParametersTop();
            DeblockMacroBlock<type>();
            AdvanceMacroBlockTop();
            this->PrepareNeighboursMbBottom();
            SetFrameFieldMacroBlockParametersBottom();
            DeblockMacroBlock<type>();
            AdvanceMacroBlockBottom();
        }
        FinalizeDeblocking();
    }

    template <eH264SliceType type>
    void DeblockMacroBlock() {
        const H264_MB_INFO& mb = *this->m_pMbInfo;
        if (type == I_SLICE || CH264Deblocker::IsIntra(mb))
            DeblockIMacroBlock();
        else if (type == P_SLICE)
            mb.mbDivType == Div_16x16 ? DeblockPMacroBlock16x16() : DeblockPMacroBlock8x8();
        else
            mb.mbDivType == Div_16x16 ? DeblockBMacroBlock16x16() : DeblockBMacroBlock8x8();
    }

    template <bool bSlice, bool one16x16>
    void DeblockInterMacroBlock() {
        const bool field = this->m_pMbInfo->isField != 0;
        if (this->mixedModeEdgeFlag[0]) {
            field ? this->PreparePMbVertOuterMixedField() : this->PreparePMbVertOuterMixedFrame();
            InnerStrengths<bSlice, one16x16>(true);
            ProcessLumaVertEdgeMBAFF();
            ProcessChromaVertEdgeMBAFF();
        } else {
            bSlice ? this->PrepareBMbVertOuter() : this->PreparePMbVertOuter();
            InnerStrengths<bSlice, one16x16>(true);
            this->FilterIfAny(true);
        }
        if (this->mixedModeEdgeFlag[1] && !field) {
            this->PreparePMbHorzOuterMixedFrame();
            InnerStrengths<bSlice, one16x16>(false);
            ProcessLumaHorzEdgeMBAFF();
            ProcessChromaHorzEdgeMBAFF();
        } else if (this->mixedModeEdgeFlag[1]) {
            this->PreparePMbHorzOuterMixedField(this->m_pAboveMb);
            InnerStrengths<bSlice, one16x16>(false);
            this->FilterDirection(false);
        } else {
            bSlice ? this->PrepareBMbHorzOuter() : this->PreparePMbHorzOuter();
            InnerStrengths<bSlice, one16x16>(false);
            this->FilterIfAny(false);
        }
    }

    template <bool bSlice, bool one16x16>
    void InnerStrengths(bool vertical) {
        if constexpr (one16x16)
            vertical ? this->PreparePMbVertInner16x16() : this->PreparePMbHorzInner16x16();
        else if constexpr (bSlice)
            vertical ? this->PrepareBMbVertInner8x8() : this->PrepareBMbHorzInner8x8();
        else
            vertical ? this->PreparePMbVertInner8x8() : this->PreparePMbHorzInner8x8();
    }

    // The direction's strengths with edge 0 cleared and, in High, no edges 1 and 3 under the
    // 8x8 transform.
    void LumaInnerStrengths(uint8_t local[16]) const {
        std::memcpy(local, this->strengths, 16);
        std::memset(local, 0, 4);
        if (profile == High && this->m_pMbInfo->transform_size_8x8_flag) {
            std::memset(local + 4, 0, 4);
            std::memset(local + 12, 0, 4);
        }
    }

    using Halves = std::array<const uint8_t*, 2>;

    // One plane of a mixed edge: edge 0 in two calls of edgeProc, the second `second` samples
    // further, each against its own neighbour's QP with its own four strengths; then the inner
    // edges through innerProc at the macroblock's pitch.
    template <uint32_t firstInner, uint32_t lastInner>
    void FilterMixedEdge(data_t* plane, int64_t pitch, int64_t second, int32_t qp, const int32_t qpN[2],
                         const Halves& halves, proc_t edgeProc, const uint8_t* inner, proc_t innerProc,
                         uint32_t depthMinus8) {
        const uint32_t shift = Base::kWide ? depthMinus8 : 0;
        record_t r;
        std::memset(&r, 0, sizeof(r));
        r.planePitch = pitch;
        r.bitDepth = Base::kWide ? depthMinus8 + 8 : 8;
        for (int h = 0; h < 2; ++h) {
            r.pPlane = plane + h * second;
            this->template FillThresholds<1, 0>(r, qp, qpN[h], true, halves[h], shift);
            this->SetStrengths(r, halves[h]);
            edgeProc(r);
        }
        r.pPlane = plane;
        r.planePitch = this->m_planeStride;
        this->template FillThresholds<firstInner, lastInner>(r, qp, 0, false, inner, shift);
        this->SetStrengths(r, inner);
        innerProc(r);
    }

    // nb: the first of the two macroblocks on the other side, the second one a record row
    // further; halves: the strengths against each.
    void FilterMixedLuma(const H264_MB_INFO* nb, Halves halves, int64_t pitch, int64_t second, proc_t edgeProc,
                         proc_t innerProc) {
        uint8_t local[16];
        LumaInnerStrengths(local);
        const int32_t qpN[2] = {nb->QPy, nb[this->m_mbInfoStride].QPy};
        FilterMixedEdge<1, 3>(this->m_pPlanes[0], pitch, second, this->m_pMbInfo->QPy, qpN, halves, edgeProc, local,
                              innerProc, this->bit_depth_luma_minus8);
    }

    // Chroma QPs of both sides per plane; the inner edges take the deblocker's strengths (edge 0
    // is 0 after a mixed operation): one inner edge in 4:2:0 blocks, on luma edge 2, three in 4:2:2.
    void FilterMixedChroma(const H264_MB_INFO* nb, Halves halves, int64_t pitch, int64_t second, proc_t edgeProc,
                           proc_t innerProc) {
        const int32_t lowest = Base::kWide ? -6 * int32_t(this->bit_depth_chroma_minus8) : 0;
        for (int c = 0; c < 2; ++c) {
            const int32_t offset = this->chroma_qp_index_offset[c];
            const int32_t qpN[2] = {Base::ChromaQP(nb->QPy + offset, lowest),
                                    Base::ChromaQP(nb[this->m_mbInfoStride].QPy + offset, lowest)};
            FilterMixedEdge<Base::kChromaFirstInner, Base::kChromaLastInner>(
                this->m_pPlanes[1 + c], pitch, second, Base::ChromaQP(this->m_pMbInfo->QPy + offset, lowest), qpN, halves,
                edgeProc, this->strengths, innerProc, this->bit_depth_chroma_minus8);
        }
    }

    static void LumaVertEdgeMBAFF(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) { qvDoDeblockingLumaVertEdge_H264_MBAFF_8u(r); }
    static void LumaVertEdgeMBAFF(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) { qvDoDeblockingLumaVertEdge_H264_MBAFF_16u(r); }
};

// The deblocking interface over a deblocking template, the same for frames, fields and MBAFF.
template <class deblocking_t>
class TH264DeblockingInterface : public deblocking_t, public IH264DeblockingProcessor {
public:
    void SetDeblockingContext(const H264_DEBLOCKING_CONTEXT& ctx) override {
        std::memcpy(static_cast<void*>(&this->m_debCtx), &ctx, sizeof(ctx));
    }
    const H264_DEBLOCKING_CONTEXT& GetDeblockingContext() const override {
        std::memcpy(static_cast<void*>(&m_debCtxView), &this->m_debCtx, sizeof(m_debCtxView));
        return m_debCtxView;
    }
    void DeblockIMacroBlocksRow() override { deblocking_t::DeblockIMacroBlocksRow(); }
    void DeblockPMacroBlocksRow() override { deblocking_t::DeblockPMacroBlocksRow(); }
    void DeblockBMacroBlocksRow() override { deblocking_t::DeblockBMacroBlocksRow(); }

private:
    mutable H264_DEBLOCKING_CONTEXT m_debCtxView{};
};

template <eProfile profile, ePicStructure pic_structure, eChromaFormat chroma_format, class datatypes_t>
class TH264DeblockingProcessor final
    : public TH264DeblockingInterface<
          TH264DeblockingTemplate<profile, pic_structure, chroma_format, datatypes_t, CH264Deblocker>> {};

template <class baseclass_t>
class TH264DeblockingProcessorMBAFF final : public TH264DeblockingInterface<baseclass_t> {};

// The deblocking processor of a named index.
template <uint32_t index>
struct H264DeblockingProcessorOf {
    static constexpr eProfile profile = (index & deblocking::HIGH_PROFILE_FLAG) ? High : Main;
    static constexpr ePicStructure structure =
        (index & deblocking::FIELD_FLAG) ? Field : (index & deblocking::MBAFF_FLAG) ? MBAFF : Frame;
    static constexpr eChromaFormat chroma =
        (index & deblocking::CHROMA_444_FLAG) == deblocking::CHROMA_422_FLAG ? Chroma422 : Chroma420;
    using datatypes_t = std::conditional_t<(index & deblocking::DATA_16_BITS) != 0, data_types_16bit, data_types_8bit>;
    using type = std::conditional_t<
        structure == MBAFF,
        TH264DeblockingProcessorMBAFF<TH264DeblockingTemplateMBAFF<profile, MBAFF, chroma, datatypes_t, CH264DeblockerMBAFF>>,
        TH264DeblockingProcessor<profile, structure, chroma, datatypes_t>>;
};

}  // namespace QuovantSoftware
