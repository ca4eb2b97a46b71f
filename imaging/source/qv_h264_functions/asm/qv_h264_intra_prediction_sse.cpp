// The SSE rows of the H.264 intra predictors, both sample depths.
// One unit holds an instruction set's rows: its name gives them their compiler options.

#include "qv_h264_intra_prediction_simd.h"

void qv_predict_intra_luma_16x16_vertical_h264_8u_sse_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    ipx::vertical(ipx::block_of(pParams), 16, 16);
}

void qv_predict_intra_luma_16x16_vertical_h264_16u_sse_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::vertical(ipx::block_of(pParams), 16, 16);
}
