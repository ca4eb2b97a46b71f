// The AVX rows of the H.264 intra predictors, both sample depths.
// One unit holds an instruction set's rows: its name gives them their compiler options.

#include "qv_h264_intra_prediction_simd.h"

void qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u_avx_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    ipx::luma8x8_diagonal_down_left(pParams);
}

void qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u_avx_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    ipx::luma8x8_diagonal_down_right(pParams);
}

void qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u_avx_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::luma8x8_diagonal_down_left(pParams);
}

void qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u_avx_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::luma8x8_diagonal_down_right(pParams);
}

void qv_predict_intra_luma_16x16_vertical_h264_16u_avx_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::vertical(ipx::block_of(pParams), 16, 16);
}

void qv_predict_intra_chroma_420_plane_h264_8u_avx_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams)
{
    ipx::chroma_plane_8u<8>(pParams);
}
