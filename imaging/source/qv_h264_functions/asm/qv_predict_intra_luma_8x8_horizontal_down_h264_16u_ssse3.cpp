// Row qv_predict_intra_luma_8x8_horizontal_down_h264_16u_sse3s_asm.
#include "qv_h264_intra_prediction_simd.h"

// Passes the 16-bit record to the shared 8x8 horizontal-down predictor, which takes nothing else.
void qv_predict_intra_luma_8x8_horizontal_down_h264_16u_sse3s_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::luma8x8_horizontal_down(pParams);
}
