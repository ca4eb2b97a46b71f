// The intra prediction entry points: one jump through the slot of the
// record's mode, which its first call patches with the mode family's row.
#include "qv_h264_functions/qv_h264_functions.h"
#include "qv_h264_functions/qv_h264_intra_prediction_families.h"

// Picks a predictor for one block by using the record's mode directly as an index into a table for
// that block size, chroma format and sample type. The mode is not range-checked, so it must be one
// the chosen table has a slot for. Block size and chroma format are not looked up either: they are
// fixed by which function the caller picks.
void qvPredictIntraLuma4x4_H264_8u(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_4x4_h264_8u_namespace::table[static_cast<int32_t>(pParams->intraPredMode)](pParams);
}

void qvPredictIntraLuma4x4_H264_16u(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_4x4_h264_16u_namespace::table[static_cast<int32_t>(pParams->intraPredMode)](pParams);
}

void qvPredictIntraLuma8x8_H264_8u(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_8x8_h264_8u_namespace::table[static_cast<int32_t>(pParams->intraPredMode)](pParams);
}

void qvPredictIntraLuma8x8_H264_16u(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_8x8_h264_16u_namespace::table[static_cast<int32_t>(pParams->intraPredMode)](pParams);
}

// The 4x4, 8x8 and 16x16 functions take the same record type, yet H.264 numbers the 16x16 modes
// separately, so the compiler cannot catch a mode meant for another size.
void qvPredictIntraLuma16x16_H264_8u(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_16x16_h264_8u_namespace::table[static_cast<int32_t>(pParams->intraPredMode)](pParams);
}

void qvPredictIntraLuma16x16_H264_16u(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_16x16_h264_16u_namespace::table[static_cast<int32_t>(pParams->intraPredMode)](pParams);
}

void qvPredictIntraChroma420_H264_8u(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams)
{
    qv_predict_intra_chroma_420_h264_8u_namespace::table[static_cast<int32_t>(pParams->intraPredMode)](pParams);
}

void qvPredictIntraChroma420_H264_16u(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams)
{
    qv_predict_intra_chroma_420_h264_16u_namespace::table[static_cast<int32_t>(pParams->intraPredMode)](pParams);
}

// Shares its record type with the 4:2:0 form; calling the right one for the picture's chroma
// format is up to the caller.
void qvPredictIntraChroma422_H264_8u(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams)
{
    qv_predict_intra_chroma_422_h264_8u_namespace::table[static_cast<int32_t>(pParams->intraPredMode)](pParams);
}

void qvPredictIntraChroma422_H264_16u(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams)
{
    qv_predict_intra_chroma_422_h264_16u_namespace::table[static_cast<int32_t>(pParams->intraPredMode)](pParams);
}
