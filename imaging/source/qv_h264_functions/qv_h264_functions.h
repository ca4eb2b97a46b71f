// H.264 reconstruction: the parameter records, the intra prediction and
// inverse-transform entry points, and the macroblock construction entry
// points that the row decoders call.
//
// Every entry point trusts its record: valid plane pointers with the
// neighbours a mode reads, modes below the kind's mode count, a cbp inside
// its table and a coefficient run holding one block per set coded bit. The
// decoder checks a stream's modes against the block's neighbours before it
// constructs, so no kernel reads outside a picture.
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

// The luma of one macroblock to construct. Never changed by the entry points.
template <class data_t, class residual_t>
struct QV_CONSTRUCT_LUMA_BLOCK_H264 {
    data_t* pPlane;
    int64_t planeStride;
    const residual_t* pCoeffs;
    uint32_t lumaCBP; // bit 0: Intra 16x16 DC block; bit k+1: 4x4 block k (luma4x4BlkIdx)
    uint32_t Qp;      // QP'Y
    uint32_t availableNeighbours;
    const uint8_t* pIntraPredModes; // 16, raster order of the 4x4 blocks
    const uint16_t* pScaleMatrix;   // Scale kinds: LevelScale for Qp % 6
    uint32_t bitDepth;              // 16u entry points only
};
using QV_CONSTRUCT_LUMA_BLOCK_H264_8U = QV_CONSTRUCT_LUMA_BLOCK_H264<uint8_t, int16_t>;
using QV_CONSTRUCT_LUMA_BLOCK_H264_16U = QV_CONSTRUCT_LUMA_BLOCK_H264<uint16_t, int32_t>;

// The chroma of one macroblock to construct. Never changed by the entry points.
template <class data_t, class residual_t>
struct QV_CONSTRUCT_CHROMA_BLOCK_H264 {
    data_t* pPlanes[2];
    int64_t planeStride;
    const residual_t* pCoeffs;
    uint32_t Qp[2];        // QP'C of Cb and Cr
    uint32_t chromaCBP[2]; // bit 0: DC block; bit k+1: AC block k in raster order
    uint32_t availableNeighbours;
    eH264IntraPredChromaMode intraPredMode;
    const uint16_t* pScaleMatrix[2];   // Scale kinds: LevelScale for Qp[p] % 6
    const uint16_t* pScaleMatrixDC[2]; // Scale kinds, 4:2:2: for (Qp[p] + 3) % 6
    uint32_t bitDepth;
};
using QV_CONSTRUCT_CHROMA_BLOCK_H264_8U = QV_CONSTRUCT_CHROMA_BLOCK_H264<uint8_t, int16_t>;
using QV_CONSTRUCT_CHROMA_BLOCK_H264_16U = QV_CONSTRUCT_CHROMA_BLOCK_H264<uint16_t, int32_t>;

// Field offsets are fixed: SIMD rows read the records by offset.
static_assert(offsetof(QV_PREDICT_INTRA_LUMA_H264_8U, planeStride) == 8 && offsetof(QV_PREDICT_INTRA_LUMA_H264_8U, bitDepth) == 24);
static_assert(offsetof(QV_PREDICT_INTRA_CHROMA_H264_16U, planeStride) == 16 && offsetof(QV_PREDICT_INTRA_CHROMA_H264_16U, bitDepth) == 32);
static_assert(offsetof(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S, Qp) == 24 && sizeof(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S) == 32);
static_assert(offsetof(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S, pCoeffs) == 16 &&
              offsetof(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S, bitDepth) == 36);
static_assert(offsetof(QV_CONSTRUCT_LUMA_BLOCK_H264_8U, pIntraPredModes) == 40 && offsetof(QV_CONSTRUCT_LUMA_BLOCK_H264_16U, bitDepth) == 56);
static_assert(offsetof(QV_CONSTRUCT_CHROMA_BLOCK_H264_8U, availableNeighbours) == 48 &&
              offsetof(QV_CONSTRUCT_CHROMA_BLOCK_H264_16U, pScaleMatrixDC) == 72);

// Intra prediction: one jump through the mode's slot.
void qvPredictIntraLuma4x4_H264_8u(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qvPredictIntraLuma4x4_H264_16u(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qvPredictIntraLuma8x8_H264_8u(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qvPredictIntraLuma8x8_H264_16u(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qvPredictIntraLuma16x16_H264_8u(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qvPredictIntraLuma16x16_H264_16u(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qvPredictIntraChroma420_H264_8u(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
void qvPredictIntraChroma420_H264_16u(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
void qvPredictIntraChroma422_H264_8u(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
void qvPredictIntraChroma422_H264_16u(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);

// Inverse transforms. The records are written: their pCoeffs is a cursor,
// and the right-block helper moves pPlane and puts it back.
void qvInverseQuantTransformLumaDCBlock_H264_16s(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
void qvInverseQuantTransformLumaDCBlock_H264_32s(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
void qvInverseQuantTransformChroma420DCBlock_H264_16s(uint32_t cbp, QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
void qvInverseQuantTransformChroma420DCBlock_H264_32s(uint32_t cbp, QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
void qvInverseQuantTransformChroma422DCBlock_H264_16s(uint32_t cbp, QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
void qvInverseQuantTransformChroma422DCBlock_H264_32s(uint32_t cbp, QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
void qvInverseQuantTransformAddBlock4x4_H264_16s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qvInverseQuantTransformAddBlock4x4_H264_32s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qvInverseQuantTransformAddIntraBlocks4x4_H264_16s(uint32_t cbp, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* dc);
void qvInverseQuantTransformAddIntraBlocks4x4_H264_32s(uint32_t cbp, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* dc);
void qvInverseQuantTransformAddInterBlocks4x4_H264_16s(uint32_t cbp, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qvInverseQuantTransformAddInterBlocks4x4_H264_32s(uint32_t cbp, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qvInverseQuantTransformAddBlock8x8_H264_16s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qvInverseQuantTransformAddBlock8x8_H264_32s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qvInverseScaleTransformLumaDCBlock_H264_16s(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
void qvInverseScaleTransformLumaDCBlock_H264_32s(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
void qvInverseScaleTransformChroma420DCBlock_H264_16s(uint32_t cbp, QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
void qvInverseScaleTransformChroma420DCBlock_H264_32s(uint32_t cbp, QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
void qvInverseScaleTransformChroma422DCBlock_H264_16s(uint32_t cbp, QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
void qvInverseScaleTransformChroma422DCBlock_H264_32s(uint32_t cbp, QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
void qvInverseScaleTransformAddBlock4x4_H264_16s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qvInverseScaleTransformAddBlock4x4_H264_32s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qvInverseScaleTransformAddIntraBlocks4x4_H264_16s(uint32_t cbp, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* dc);
void qvInverseScaleTransformAddIntraBlocks4x4_H264_32s(uint32_t cbp, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* dc);
void qvInverseScaleTransformAddInterBlocks4x4_H264_16s(uint32_t cbp, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qvInverseScaleTransformAddInterBlocks4x4_H264_32s(uint32_t cbp, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qvInverseScaleTransformAddBlock8x8_H264_16s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qvInverseScaleTransformAddBlock8x8_H264_32s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);

// Macroblock construction: intra kinds predict block by block and add each
// block's residual before the next is predicted; inter kinds add the
// residual to the motion-compensated prediction already in the plane.
void qvConstructIntraLuma4x4_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams);
void qvConstructIntraLuma4x4_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams);
void qvConstructIntraLuma4x4Scale_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams);
void qvConstructIntraLuma4x4Scale_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams);
void qvConstructInterLuma4x4_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams);
void qvConstructInterLuma4x4_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams);
void qvConstructInterLuma4x4Scale_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams);
void qvConstructInterLuma4x4Scale_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams);
void qvConstructIntraLuma8x8_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams);
void qvConstructIntraLuma8x8_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams);
void qvConstructIntraLuma8x8Scale_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams);
void qvConstructIntraLuma8x8Scale_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams);
void qvConstructInterLuma8x8_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams);
void qvConstructInterLuma8x8_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams);
void qvConstructInterLuma8x8Scale_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams);
void qvConstructInterLuma8x8Scale_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams);
void qvConstructIntraLuma16x16_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams);
void qvConstructIntraLuma16x16_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams);
void qvConstructIntraLuma16x16Scale_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams);
void qvConstructIntraLuma16x16Scale_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams);
void qvConstructIntraChroma420_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams);
void qvConstructIntraChroma420_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams);
void qvConstructIntraChroma420Scale_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams);
void qvConstructIntraChroma420Scale_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams);
void qvConstructInterChroma420_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams);
void qvConstructInterChroma420_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams);
void qvConstructInterChroma420Scale_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams);
void qvConstructInterChroma420Scale_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams);
void qvConstructIntraChroma422_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams);
void qvConstructIntraChroma422_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams);
void qvConstructIntraChroma422Scale_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams);
void qvConstructIntraChroma422Scale_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams);
void qvConstructInterChroma422_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams);
void qvConstructInterChroma422_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams);
void qvConstructInterChroma422Scale_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams);
void qvConstructInterChroma422Scale_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams);

// ---------------------------------------------------------------------------------------------
// Inter prediction
// ---------------------------------------------------------------------------------------------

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

// Interpolation into pDestination. A zero vector is taken as a block inside the plane; any
// other reads the edge-replicated plane wherever its filter area leaves it.
void qvPredictInterLuma_H264_8u(QV_PREDICT_INTER_8U* pParams);
void qvPredictInterLuma_H264_16u(QV_PREDICT_INTER_16U* pParams);
void qvPredictInterChroma_H264_8u(QV_PREDICT_INTER_8U* pParams);
void qvPredictInterChroma_H264_16u(QV_PREDICT_INTER_16U* pParams);
// Weighting, averaging: the block sizes of H.264 partitions only.
void qvWeightUniDirPrediction_H264_8u(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
void qvWeightUniDirPrediction_H264_16u(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
void qvAveragePrediction_H264_8u(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qvAveragePrediction_H264_16u(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qvWeightBiDirPrediction_H264_8u(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qvWeightBiDirPrediction_H264_16u(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
