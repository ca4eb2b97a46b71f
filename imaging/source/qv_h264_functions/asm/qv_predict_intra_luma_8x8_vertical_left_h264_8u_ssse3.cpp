// Row qv_predict_intra_luma_8x8_vertical_left_h264_8u_sse3s_asm.
#include "qv_h264_intra_prediction_simd.h"

// Passes the 8-bit record to the shared 8x8 vertical-left predictor, which takes nothing else.
void qv_predict_intra_luma_8x8_vertical_left_h264_8u_sse3s_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    ipx::luma8x8_vertical_left(pParams);
}
