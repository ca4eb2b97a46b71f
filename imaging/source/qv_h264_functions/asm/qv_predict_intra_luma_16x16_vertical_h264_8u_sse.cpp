// Row qv_predict_intra_luma_16x16_vertical_h264_8u_sse_asm.
#include "qv_h264_intra_prediction_simd.h"

// Turns the 8-bit record into a block description for the shared 16x16 vertical predictor.
void qv_predict_intra_luma_16x16_vertical_h264_8u_sse_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    ipx::vertical(ipx::block_of(pParams), 16, 16);
}
