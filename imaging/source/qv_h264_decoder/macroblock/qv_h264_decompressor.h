// The frame-picture macroblock walk: where the current macroblock and its neighbours are, the
// per-macroblock reset and the neighbour counts of CAVLC. The processors are built over it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "qv_h264_decoder/pictures/CH264Picture.h"
#include "qv_h264_decoder/pictures/CH264Slice.h"
#include "qv_h264_decoder/entropy/qv_h264_decode_coeffs_cavlc.h"

namespace QuovantSoftware {

// The pictures temporal direct scales a colocated vector between: the list-0 index chosen for
// a quadrant, the current picture, RefPicList0[refIdx] and RefPicList1[0].
struct H264_TEMPORAL_REFERENCES {
    uint32_t refIdx;
    const CH264Picture* pCurPic;
    const CH264Picture* pPic0;
    const CH264Picture* pPic1;
};

// The standard's 4x4 zig-zag (row 0) and field (row 1) scans, by the macroblock's isField.
inline constexpr uint8_t Block4x4ScanMatrices[2][16] = {
    {0, 1, 4, 8, 5, 2, 3, 6, 9, 12, 13, 10, 7, 11, 14, 15},
    {0, 4, 1, 8, 12, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15},
};

// luma4x4BlkIdx to the raster index 4 * row + column.
inline constexpr uint8_t Luma4x4BlkIdxToRaster[16] = {0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15};

// coded_block_pattern of Intra_4x4 / Intra_8x8 macroblocks by codeNum (ITU-T H.264 Table 9-4,
// ChromaArrayType 1 and 2).
extern const uint8_t codeNumToIntraCodedBlockPattern[48];

// The nC rule of clause 9.2.1 over two optional counts.
// Without a branch: which neighbours a block has follows its place and the
// macroblocks around it, and a branch on it misses often.
inline uint32_t PredictNC(bool haveA, uint32_t nA, bool haveB, uint32_t nB) {
    const uint32_t a = nA & (0u - uint32_t(haveA));
    const uint32_t b = nB & (0u - uint32_t(haveB));
    const uint32_t both = uint32_t(haveA) & uint32_t(haveB);
    return (a + b + both) >> both;
}

// Coefficient buffer: 272 luma values (the Intra 16x16 DC block and sixteen 4x4 blocks), then
// chroma; 816 in all, 64-byte aligned.
inline constexpr size_t H264_COEFFS_BUFFER_SIZE = 816;
inline constexpr size_t H264_CHROMA_COEFFS_OFFSET = 272;
// A macroblock's place in the store of a row parsed ahead: the buffer rounded up so that every
// macroblock's coefficients keep the buffer's 64-byte alignment at either coefficient size.
inline constexpr size_t H264_ROW_STORE_COEFFS = 832;
static_assert(H264_ROW_STORE_COEFFS >= H264_COEFFS_BUFFER_SIZE && H264_ROW_STORE_COEFFS * 2 % 64 == 0);

// Reference rows a P or B row may read below its macroblock row: Table A-1's largest vertical
// vector range with the interpolation taps, whatever level_idc claims, doubled for
// macroblock-adaptive frames. The scheduler waits for them and motion compensation reads no
// further.
inline uint32_t H264ReferenceReach(const H264_SEQ_PARAM_SET& sps) {
    return sps.mb_adaptive_frame_field_flag ? 2 * 514 : 514;
}

// Rows of a reference plane, counted from its first, that the inter prediction of one block
// reads: the block's rows start at top and number height, y is the vertical component of the
// vector the plane is read with (in units of 2^-fractionBits rows) and a fractional position
// takes taps rows more below (three for luma, one for chroma). The edge buffer replicates the
// plane's rows rows beyond its edges: a block wholly above still reads the first row, one
// wholly below the last.
inline int64_t H264PredictionRowsRead(int64_t top, uint32_t height, int16_t y, uint32_t fractionBits, uint32_t taps,
                                      int64_t rows) {
    const bool fractional = (uint32_t(uint16_t(y)) & ((1u << fractionBits) - 1)) != 0;
    const int64_t end = top + (int64_t(y) >> fractionBits) + height + (fractional ? taps : 0);
    return std::clamp<int64_t>(end, 1, std::max<int64_t>(rows, 1));
}

// Luma rows of a reference, counted from its first, that the prediction of one block reads:
// its luma rows start at lumaTop and number height, read with the luma vector's vertical
// component lumaY within lumaRows rows; its chroma (chromaMbHeight rows a macroblock, 0 when
// there is none) with the chroma vector's chromaY within chromaRows rows. A chroma row counts
// as the luma rows over it: under 4:2:0 it is final once both are, under 4:2:2 with its own.
// The chroma vector is the one the chroma is read with, in 16 bits: doubled under 4:2:2, or
// moved by a field's parity, a long vector may wrap and read the far end of the plane while the
// luma reads the near one.
inline int64_t H264BlockRowsRead(int64_t lumaTop, uint32_t height, int16_t lumaY, int64_t lumaRows, int16_t chromaY,
                                 uint32_t chromaMbHeight, int64_t chromaRows) {
    const int64_t luma = H264PredictionRowsRead(lumaTop, height, lumaY, 2, 3, lumaRows);
    if (chromaMbHeight == 0)
        return luma;
    const int64_t chroma = H264PredictionRowsRead(lumaTop * chromaMbHeight / 16, height * chromaMbHeight / 16, chromaY,
                                                  3, 1, chromaRows);
    return std::max(luma, chroma * 16 / chromaMbHeight);
}

// Thrown by a row that finds rows of a reference picture it needs not yet final: the row goes
// back to its slice unfinished and runs again once that picture has them.
struct H264ReferenceRowsPending {
    const CH264Picture* picture;
    uint32_t rows;  // in the picture's own rows: a field's for a field
};

// The neighbours A, B, C and D of the partition being predicted: the records that hold them
// (null when not available) and the blocks inside those records. Entries [1] serve the lower
// 4x4 row of an 8x8 quadrant.
struct H264_BLOCK_NEIGHBOURS {
    const H264_MB_INFO* pLeft;
    const H264_MB_INFO* pAbove;
    const H264_MB_INFO* pAboveRight;
    const H264_MB_INFO* pAboveLeft[2];
    uint32_t leftBlock[2];
    uint32_t aboveBlock;
    uint32_t aboveRightBlock;
    uint32_t aboveLeftBlock[2];
};

// Stores one value into the blocks of a partition of a per-4x4-block array in raster order.
template <typename T, typename V>
inline void SetBlockParameters16x16(T* p, V v) {
    for (int i = 0; i < 16; ++i)
        p[i] = T(v);
}
template <typename T, typename V>
inline void SetBlockParameters16x8(T* p, V v) {
    for (int i = 0; i < 8; ++i)
        p[i] = T(v);
}
template <typename T, typename V>
inline void SetBlockParameters8x16(T* p, V v) {
    for (int r = 0; r < 4; ++r)
        p[4 * r] = p[4 * r + 1] = T(v);
}
template <typename T, typename V>
inline void SetBlockParameters8x8(T* p, V v) {
    p[0] = p[1] = p[4] = p[5] = T(v);
}
template <typename T, typename V>
inline void SetBlockParameters8x4(T* p, V v) {
    p[0] = p[1] = T(v);
}
template <typename T, typename V>
inline void SetBlockParameters4x8(T* p, V v) {
    p[0] = p[4] = T(v);
}

// The sum of two vectors per 16-bit component, wrapping.
inline H264_VECTOR AddVectors(H264_VECTOR a, H264_VECTOR b) {
    H264_VECTOR r;
    r.x = int16_t(uint16_t(uint16_t(a.x) + uint16_t(b.x)));
    r.y = int16_t(uint16_t(uint16_t(a.y) + uint16_t(b.y)));
    return r;
}

// The frame-picture macroblock walk. The virtual operations are those the field and MBAFF walks
// replace.
class CH264Decompressor {
public:
    virtual ~CH264Decompressor() = default;

    virtual void PrepareColocated();
    virtual void SetColocatedMb();
    // nC of the Intra 16x16 DC block (the neighbours of luma block 0).
    virtual uint32_t GetDCDecodingContext() const;
    // TotalCoeff of the neighbouring blocks: 0 and cleared arrays when the neighbour is missing.
    virtual uint32_t GetLeftNeighbourACCoeffNum(uint32_t (&lumaA)[4], uint32_t (&chromaA)[2][4]) const;
    virtual uint32_t GetAboveNeighbourACCoeffNum(uint32_t (&lumaB)[4], uint32_t (&chromaB)[2][2]) const;
    virtual void ReconstructSkipMotionVectorPMacroBlock();
    virtual H264_VECTOR GetMotionVectorPredictor16x16(eH264PredType predType, uint32_t blockNum);
    virtual H264_VECTOR GetMotionVectorPredictor16x8(eH264PredType predType, uint32_t blockNum);
    virtual H264_VECTOR GetMotionVectorPredictor8x16(eH264PredType predType, uint32_t blockNum);
    virtual H264_VECTOR GetMotionVectorPredictorXxX(eH264PredType predType, uint32_t blockNum);
    virtual void ReconstructSpatialMotionVectors8x8Block(uint32_t block8x8Num, uint32_t blockNum);
    virtual void GetTemporalBMacroBlockDivision();
    virtual void GetTemporalBlock8x8Division(uint32_t block8x8Num);
    virtual void GetTemporalReferences(H264_TEMPORAL_REFERENCES& refInfo, uint32_t block8x8Num, uint32_t blockNum);
    virtual H264_VECTOR GetColocatedMotionVector(uint32_t block8x8Num, uint32_t blockNum);
    // Temporal direct's references: list 0's lowest index holding the picture of ordinal wanted
    // (index 0 when none does) and list 1's first.
    void SetTemporalReferences(H264_TEMPORAL_REFERENCES& refInfo, uint32_t wanted) const;

    // Binds a slice's picture and parameter sets and puts the walk on the context's position:
    // the run is the rest of the context's row, or less where the slice ends inside it.
    void PrepareMacroBlock(const H264_BASE_CONTEXT& ctx);
    // Above and above-right neighbours of a run's first macroblock (inside the slice only), no
    // left neighbour, the default block indexes.
    void PrepareNeighbours(const H264_BASE_CONTEXT& ctx);
    // Clears the current record (its QPy from QPyPrev) and the per-macroblock state.
    void ResetMacroBlock();
    // The neighbours of the current macroblock: null outside the picture and before the slice.
    void SetNeighbouringMb();
    void AdvanceMacroBlock();
    void AdvanceNeighbours(const H264_BASE_CONTEXT&) {}
    // The record of a macroblock that is not decoded: I_16x16, Div_16x16, all intra.
    void DecodeSkipIMacroBlock() { FillSkipIMacroBlock(*m_pMbInfo); }
    static void FillSkipIMacroBlock(H264_MB_INFO& mb);
    // The colocated records one macroblock on.
    void AdvanceColocated() {
        for (const H264_MB_INFO*& p : m_pMbInfoCol)
            ++p;
    }
    // Intra4x4PredMode of the current macroblock's blocks (clause 8.3.1.1) from the
    // prev_intra4x4_pred_mode_flag and rem_intra4x4_pred_mode values read in luma4x4BlkIdx order.
    void SetLuma4x4IntraPredModes(const uint8_t (&flag)[16], const uint8_t (&rem)[16]);
    // Intra8x8PredMode of the four 8x8 blocks (clause 8.3.2.1) from the flags and rem values read
    // in luma8x8BlkIdx order; each mode fills the four raster entries of its quadrant.
    void SetLuma8x8IntraPredModes(const uint8_t (&flag)[4], const uint8_t (&rem)[4]);
    // The record and coded_block_pattern of an intra mb_type value (Table 7-11): 0 I_NxN as
    // I_4x4, 1 to 24 I_16x16 with its prediction mode and pattern, any other I_PCM.
    void SetIntraMacroBlockType(uint32_t code);

    // P macroblocks: all list-0 vectors from the parsed differences, one quadrant's vectors of
    // one list with the quadrant's neighbours in m_neighbours, a complete P_Skip, and refNum of
    // one list from refIdx.
    void ReconstructMotionVectorsPMacroBlock();
    void ReconstructMotionVectors8x8Block(eH264PredType predType, uint32_t block8x8Num, uint32_t blockNum);
    void DecodeSkipPMacroBlock();
    void SetReferenceNumbersMacroBlock(eH264PredType predType);
    // The neighbour record of an 8x8 quadrant of the current macroblock.
    H264_BLOCK_NEIGHBOURS QuadrantNeighbours(uint32_t block8x8Num) const;

    // B macroblocks: B_Skip and B_Direct_16x16 (direct prediction of the whole macroblock and
    // both lists' refNum), and the vectors of a macroblock with parsed differences, its direct
    // quadrants included.
    void DecodeSkipBMacroBlock();
    void ReconstructMotionVectorsBMacroBlock();
    void ReconstructSpatialMotionVectorBMacroBlock();
    void ReconstructTemporalMotionVectorBMacroBlock();
    void ReconstructTemporalMotionVectors16x16Block();
    void ReconstructTemporalMotionVectors16x8Block(uint32_t block16x8Num);
    void ReconstructTemporalMotionVectors8x16Block(uint32_t block8x16Num);
    void ReconstructTemporalMotionVectors8x8Block(uint32_t block8x8Num);
    H264_VECTOR GetTemporalMotionVectorL0(const H264_TEMPORAL_REFERENCES& refInfo, H264_VECTOR mvCol) const;
    // The field of the frame owning pRefBwdField nearer to the current picture in output
    // order; the bottom one on a tie.
    const CH264Picture* GetColocatedField(const CH264Picture* pRefBwdField) const;
    // The direct-mode tables of a frame macroblock over the field macroblock f: its upper
    // (lower 0) or lower (lower 1) half lies at the current macroblock.
    void SetFieldToFrame(const H264_MB_INFO* f, uint32_t lower);
    // Spatial direct of one quadrant; scaled: neighbours of the other frame/field kind enter
    // the reference index rule in the current macroblock's units (MBAFF frames).
    void ReconstructSpatialDirect8x8Block(uint32_t block8x8Num, uint32_t blockNum, bool scaled);

    CH264Slice* m_pSlice = nullptr;
    const H264_SEQ_PARAM_SET* m_pSeqParamSet = nullptr;
    const H264_PIC_PARAM_SET* m_pPicParamSet = nullptr;
    const H264_SLICE_HEADER* m_pSlcHeader = nullptr;
    CH264Picture* m_pPic = nullptr;

    // The slice's reference set; P and B rows only.
    CH264Picture* const (*m_pRefs)[32] = nullptr;
    const eH264ReferenceType (*m_pRefTypes)[32] = nullptr;
    const int16_t* m_pDistScaleFactorsMV = nullptr;
    const int16_t (*m_pDistScaleFactorsIW)[32] = nullptr;

    H264_MB_INFO* m_pMbInfo = nullptr;
    H264_MB_INFO* m_pLeftMb[4] = {};
    uint32_t m_leftLumaBlock[4] = {3, 7, 11, 15};
    uint32_t m_leftChromaBlock[4] = {1, 3, 5, 7};
    H264_MB_INFO* m_pAboveMb = nullptr;
    H264_MB_INFO* m_pAboveRightMb = nullptr;
    H264_MB_INFO* m_pAboveLeftMb[4] = {};
    uint32_t m_aboveLeftLumaBlock[4] = {15, 3, 7, 11};
    // Direct prediction: the colocated record serving each quadrant, the colocated block that
    // stands for a quadrant (spatial) or for each block (temporal), and per quadrant the four
    // byte flags of spatial direct (1: the block keeps the predicted vectors).
    const H264_MB_INFO* m_pMbInfoCol[4] = {};
    uint32_t m_spatialBlockCol[4] = {};
    uint32_t m_spatialZeroFlag[4] = {};
    uint32_t m_temporalBlockCol[16] = {};

    uint32_t coded_block_pattern = 0;
    int32_t QPyPrev = 0;
    int32_t prev_mb_qp_delta = 0;
    int32_t QpBdOffsetY = 0;
    int32_t QpBdOffsetC = 0;
    uint32_t bit_depth_luma = 8;
    uint32_t bit_depth_chroma = 8;
    uint32_t SubMbPartSizeLessThan8x8Flag = 0;
    // Parsed motion-vector differences per list in stream order, their counts and the next one
    // reconstruction consumes; reference indices per list in the stream.
    H264_VECTOR mvd_lx[2][16] = {};
    uint32_t numMV[2] = {};
    uint32_t curMV[2] = {};
    uint32_t numParts[2] = {};
    H264_BLOCK_NEIGHBOURS m_neighbours{};
    // Chroma samples of one macroblock: 8x8 for 4:2:0, 8x16 for 4:2:2.
    qvSize m_chromaBlockSize{};

    // Position of the current macroblock and of the run.
    uint32_t m_mbAddr = 0;
    uint32_t m_mbX = 0;
    uint32_t m_mbY = 0;
    uint32_t m_mbWidth = 0;
    uint32_t m_mbUnit = 1;
    uint32_t m_mbFirst = 0;
    uint32_t mbNum = 0;
    uint32_t mbToProcess = 0;
    H264_MB_INFO* m_pMbInfoBase = nullptr;
    ptrdiff_t m_mbInfoStride = 0;

private:
    H264_MB_INFO* Record(uint32_t x, uint32_t y) const { return m_pMbInfoBase + m_mbInfoStride * ptrdiff_t(y) + x; }
    bool InSlice(uint32_t addr) const { return addr >= m_mbFirst; }
};

}  // namespace QuovantSoftware
