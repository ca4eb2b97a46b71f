// The parameter records of the H.264 reconstruction rows: neighbour flags,
// intra modes, the records of intra prediction, inverse transforms and
// inter prediction, and the names of the outer tables' slots. Plain types
// only, so that rows, families and entry points (qv_h264_functions.h) all
// take them from here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qv_basic/qv_basic_types.h"

// Neighbour availability of a macroblock or block.
inline constexpr uint32_t H264_LEFT_TOP = 1;        // samples left of rows 0-7 of the macroblock
inline constexpr uint32_t H264_LEFT_BOTTOM = 2;     // samples left of rows 8-15
inline constexpr uint32_t H264_LEFT = 3;            // both: the only value the luma kernels take as "left"
inline constexpr uint32_t H264_ABOVE = 4;
inline constexpr uint32_t H264_ABOVE_RIGHT = 8;
inline constexpr uint32_t H264_ABOVE_LEFT = 16;
inline constexpr uint32_t H264_ABOVE_LEFT_AUX = 32; // the sample left of row 7: corner of the lower-left 8x8 block

// Luma modes; the values are the stream's mode numbers.
enum eH264IntraPredLumaMode : int32_t {
    INTRA_PRED_LUMA_VERTICAL = 0,
    INTRA_PRED_LUMA_HORIZONTAL = 1,
    INTRA_PRED_LUMA_DC = 2,
    INTRA_PRED_LUMA_DIAGONAL_DOWN_LEFT = 3,
    INTRA_PRED_LUMA_PLANE = 3, // 16x16 only
    INTRA_PRED_LUMA_DIAGONAL_DOWN_RIGHT = 4,
    INTRA_PRED_LUMA_VERTICAL_RIGHT = 5,
    INTRA_PRED_LUMA_HORIZONTAL_DOWN = 6,
    INTRA_PRED_LUMA_VERTICAL_LEFT = 7,
    INTRA_PRED_LUMA_HORIZONTAL_UP = 8,
    INTRA_PRED_LUMA_NUM = 9,
};

// Chroma modes: DC comes first, unlike luma 16x16.
enum eH264IntraPredChromaMode : int32_t {
    INTRA_PRED_CHROMA_DC = 0,
    INTRA_PRED_CHROMA_HORIZONTAL = 1,
    INTRA_PRED_CHROMA_VERTICAL = 2,
    INTRA_PRED_CHROMA_PLANE = 3,
    INTRA_PRED_CHROMA_NUM = 4,
};

// One luma block to predict in place. Read only.
template <class data_t>
struct QV_PREDICT_INTRA_LUMA_H264 {
    data_t* pPlane;        // the block's top-left sample
    ptrdiff_t planeStride; // in samples
    uint32_t availableNeighbours;
    eH264IntraPredLumaMode intraPredMode;
    uint32_t bitDepth; // read by the 16u kernels only
};
using QV_PREDICT_INTRA_LUMA_H264_8U = QV_PREDICT_INTRA_LUMA_H264<uint8_t>;
using QV_PREDICT_INTRA_LUMA_H264_16U = QV_PREDICT_INTRA_LUMA_H264<uint16_t>;

// Both chroma blocks of one macroblock, predicted with one mode. Read only.
template <class data_t>
struct QV_PREDICT_INTRA_CHROMA_H264 {
    data_t* pPlanes[2]; // Cb, Cr
    ptrdiff_t planeStride;
    uint32_t availableNeighbours;
    eH264IntraPredChromaMode intraPredMode;
    uint32_t bitDepth;
};
using QV_PREDICT_INTRA_CHROMA_H264_8U = QV_PREDICT_INTRA_CHROMA_H264<uint8_t>;
using QV_PREDICT_INTRA_CHROMA_H264_16U = QV_PREDICT_INTRA_CHROMA_H264<uint16_t>;

// A DC transform: pCoeffs is the cursor the chroma DC kernels advance.
template <class residual_t>
struct QV_INVERSE_TRANSFORM_PARAMETERS_H264 {
    residual_t* pValues;
    const residual_t* pCoeffs;
    const uint16_t* pScaleMatrix; // Scale entries: [0] is the LevelScale to apply
    uint32_t Qp;
    uint32_t bitDepth;
};
using QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S = QV_INVERSE_TRANSFORM_PARAMETERS_H264<int16_t>;
using QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S = QV_INVERSE_TRANSFORM_PARAMETERS_H264<int32_t>;

// A block (or the left block of a pair) whose residual is added in place.
// Every kernel leaves pCoeffs just past the coefficients it consumed.
template <class data_t, class residual_t>
struct QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264 {
    data_t* pPlane;
    ptrdiff_t planeStride;
    const residual_t* pCoeffs;
    const uint16_t* pScaleMatrix; // Scale entries: 16 or 64 LevelScale values for Qp % 6
    uint32_t Qp;
    uint32_t bitDepth; // _32s clip to (1 << bitDepth) - 1; _16s always clip to 255
};
using QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S = QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264<uint8_t, int16_t>;
using QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S = QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264<uint16_t, int32_t>;

// The slots of the pair tables behind the AddIntraBlocks4x4 and AddInterBlocks4x4 entry points:
// the coded bits of two horizontally adjacent 4x4 blocks, the left block's in bit 0. Their cbp
// argument is one of these.
enum eH264BlockPair : uint32_t {
    H264_PAIR_NONE = 0,
    H264_PAIR_LEFT = 1,
    H264_PAIR_RIGHT = 2,
    H264_PAIR_BOTH = 3,
    H264_PAIR_NUM = 4,
};

// The slots of the tables behind the Chroma420DCBlock and Chroma422DCBlock entry points: bit 0
// of the plane's chromaCBP, its DC block absent (zero DC values) or coded.
enum eH264ChromaDC : uint32_t {
    H264_CHROMA_DC_NONE = 0,
    H264_CHROMA_DC_CODED = 1,
    H264_CHROMA_DC_NUM = 2,
};

// Field offsets are fixed: SIMD rows read the records by offset.
static_assert(offsetof(QV_PREDICT_INTRA_LUMA_H264_8U, planeStride) == 8 && offsetof(QV_PREDICT_INTRA_LUMA_H264_8U, bitDepth) == 24);
static_assert(offsetof(QV_PREDICT_INTRA_CHROMA_H264_16U, planeStride) == 16 && offsetof(QV_PREDICT_INTRA_CHROMA_H264_16U, bitDepth) == 32);
static_assert(offsetof(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S, Qp) == 24 && sizeof(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S) == 32);
static_assert(offsetof(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S, pCoeffs) == 16 &&
              offsetof(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S, bitDepth) == 36);

// The slots of the inter-prediction outer tables. Luma: the block's width plus the sample
// position its quarter-sample fractions select, 4 × vertical + horizontal fraction, with the
// position letters of the standard's figure (0 the full-sample position).
enum eH264LumaWidthSlot : uint32_t {
    H264_LUMA_W4 = 0,
    H264_LUMA_W8 = 16,
    H264_LUMA_W16 = 32,
    H264_LUMA_SLOT_NUM = 48,
};
enum eH264LumaPosition : uint32_t {
    H264_LUMA_POS_0 = 0, // G
    H264_LUMA_POS_A, H264_LUMA_POS_B, H264_LUMA_POS_C,
    H264_LUMA_POS_D, H264_LUMA_POS_E, H264_LUMA_POS_F, H264_LUMA_POS_G,
    H264_LUMA_POS_H, H264_LUMA_POS_I, H264_LUMA_POS_J, H264_LUMA_POS_K,
    H264_LUMA_POS_N, H264_LUMA_POS_P, H264_LUMA_POS_Q, H264_LUMA_POS_R,
};

// Chroma: the block's width plus the kind its eighth-sample fractions select.
enum eH264ChromaWidthSlot : uint32_t {
    H264_CHROMA_W2 = 0,
    H264_CHROMA_W4 = 4,
    H264_CHROMA_W8 = 8,
    H264_CHROMA_SLOT_NUM = 12,
};
enum eH264ChromaKind : uint32_t {
    H264_CHROMA_COPY = 0, // both fractions zero
    H264_CHROMA_HORZ = 1, // horizontal fraction only
    H264_CHROMA_VERT = 2, // vertical fraction only
    H264_CHROMA_FRAC = 3, // both
};

// Weighting and averaging: the block's shape, width by height, slot
// (log2 height - 1) × 4 + (log2 width - 1).
enum eH264WeightBlock : uint32_t {
    H264_BLOCK_2x2 = 0, H264_BLOCK_4x2, H264_BLOCK_8x2, H264_BLOCK_16x2,
    H264_BLOCK_2x4, H264_BLOCK_4x4, H264_BLOCK_8x4, H264_BLOCK_16x4,
    H264_BLOCK_2x8, H264_BLOCK_4x8, H264_BLOCK_8x8, H264_BLOCK_16x8,
    H264_BLOCK_2x16, H264_BLOCK_4x16, H264_BLOCK_8x16, H264_BLOCK_16x16,
    H264_BLOCK_NUM,
};

// One luma or chroma block to predict. The prediction entry points rewrite pSource and
// srcStride (to the block's position, or into an edge buffer on their stack), so a caller sets
// both again before every call.
template <class data_t>
struct QV_PREDICT_INTER {
    data_t* pDestination;
    int64_t dstStride;         // in samples
    const data_t* pSource;     // on entry: sample (0, 0) of the reference plane
    int64_t srcStride;         // in samples
    qvSize log2BlockSize;      // luma 2..4 each; chroma width 1..3, height 1..4
    qvPoint posBlock;          // the block's top-left sample in the plane
    qvSize sizeFrame;          // the reference plane's width and height
    qvMotionVector mv;         // luma quarter samples, chroma eighth samples
    uint32_t bitDepth;         // read by the 16u kernels only
};
using QV_PREDICT_INTER_8U = QV_PREDICT_INTER<uint8_t>;
using QV_PREDICT_INTER_16U = QV_PREDICT_INTER<uint16_t>;

// Explicit weighting of one block in place.
template <class data_t>
struct QV_WEIGHT_UNIDIR_PREDICTION_H264 {
    data_t* pData;
    int64_t dataStride;
    qvSize log2BlockSize; // 1..4 each
    uint32_t weightDenom;
    int32_t weight;
    int32_t offset;
    uint32_t bitDepth;
};
using QV_WEIGHT_UNIDIR_PREDICTION_H264_8U = QV_WEIGHT_UNIDIR_PREDICTION_H264<uint8_t>;
using QV_WEIGHT_UNIDIR_PREDICTION_H264_16U = QV_WEIGHT_UNIDIR_PREDICTION_H264<uint16_t>;

// Two predictions combined into pDst, which may equal pFrw: averaged, or weighted.
template <class data_t>
struct QV_WEIGHT_BIDIR_PREDICTION_H264 {
    data_t* pDst;
    int64_t dstStride;
    const data_t* pFrw;
    int64_t frwStride;
    const data_t* pBck;
    int64_t bckStride;
    qvSize log2BlockSize; // 1..4 each
    uint32_t weightDenom;
    int32_t frwWeight;
    int32_t frwOffset;
    int32_t bckWeight;
    int32_t bckOffset;
    uint32_t bitDepth;
};
using QV_WEIGHT_BIDIR_PREDICTION_H264_8U = QV_WEIGHT_BIDIR_PREDICTION_H264<uint8_t>;
using QV_WEIGHT_BIDIR_PREDICTION_H264_16U = QV_WEIGHT_BIDIR_PREDICTION_H264<uint16_t>;

static_assert(offsetof(QV_PREDICT_INTER_8U, pSource) == 16 && offsetof(QV_PREDICT_INTER_8U, log2BlockSize) == 32 &&
              offsetof(QV_PREDICT_INTER_8U, posBlock) == 40 && offsetof(QV_PREDICT_INTER_8U, sizeFrame) == 48 &&
              offsetof(QV_PREDICT_INTER_8U, mv) == 56 && offsetof(QV_PREDICT_INTER_16U, bitDepth) == 60 &&
              sizeof(QV_PREDICT_INTER_16U) == 64);
static_assert(offsetof(QV_WEIGHT_UNIDIR_PREDICTION_H264_8U, log2BlockSize) == 16 &&
              offsetof(QV_WEIGHT_UNIDIR_PREDICTION_H264_8U, weightDenom) == 24 &&
              offsetof(QV_WEIGHT_UNIDIR_PREDICTION_H264_16U, bitDepth) == 36 &&
              sizeof(QV_WEIGHT_UNIDIR_PREDICTION_H264_16U) == 40);
static_assert(offsetof(QV_WEIGHT_BIDIR_PREDICTION_H264_8U, pBck) == 32 &&
              offsetof(QV_WEIGHT_BIDIR_PREDICTION_H264_8U, log2BlockSize) == 48 &&
              offsetof(QV_WEIGHT_BIDIR_PREDICTION_H264_8U, weightDenom) == 56 &&
              offsetof(QV_WEIGHT_BIDIR_PREDICTION_H264_16U, bitDepth) == 76 &&
              sizeof(QV_WEIGHT_BIDIR_PREDICTION_H264_16U) == 80);
