// H.264 reconstruction: the macroblock construction records, the intra
// prediction and inverse-transform entry points, and the macroblock
// construction entry points that the row decoders call. The records the
// rows share with them are in qv_h264_records.h.
//
// Every entry point trusts its record: valid plane pointers with the
// neighbours a mode reads, modes below the kind's mode count, a cbp inside
// its table and a coefficient run holding one block per set coded bit. The
// decoder checks a stream's modes against the block's neighbours before it
// constructs, so no kernel reads outside a picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "qv_basic/qv_basic_types.h"
#include "qv_h264_functions/qv_h264_records.h"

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

// Whether a variant dequantises with the flat default weights or with the caller's level-scale
// matrices (the Scale entry points).
enum class eH264Scaling { Flat, Matrix };

namespace QuovantSoftware {

// The construction sequences by sample type (8u or 16u) and scaling: C++ callers that hold the
// sample type as a type reach the sequences here, and the C entry points above are thin entries
// over the same members. Each member calls the families' own pointers and outer tables. Defined
// and instantiated for the four variants in qv_h264_functions.
template <class data_t, eH264Scaling scaling>
struct TH264Construct {
    static_assert(sizeof(data_t) == 1 || sizeof(data_t) == 2);
    using residual_t = std::conditional_t<sizeof(data_t) == 1, int16_t, int32_t>;
    using luma_t = QV_CONSTRUCT_LUMA_BLOCK_H264<data_t, residual_t>;
    using chroma_t = QV_CONSTRUCT_CHROMA_BLOCK_H264<data_t, residual_t>;

    static void IntraLuma4x4(const luma_t* pParams);
    static void InterLuma4x4(const luma_t* pParams);
    static void IntraLuma8x8(const luma_t* pParams);
    static void InterLuma8x8(const luma_t* pParams);
    static void IntraLuma16x16(const luma_t* pParams);
    static void IntraChroma420(const chroma_t* pParams);
    static void InterChroma420(const chroma_t* pParams);
    static void IntraChroma422(const chroma_t* pParams);
    static void InterChroma422(const chroma_t* pParams);
};

} // namespace QuovantSoftware

// ---------------------------------------------------------------------------------------------
// Inter prediction
// ---------------------------------------------------------------------------------------------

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
