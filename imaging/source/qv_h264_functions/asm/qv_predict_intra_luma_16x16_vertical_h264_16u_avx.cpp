// Row qv_predict_intra_luma_16x16_vertical_h264_16u_avx_asm.
#include "qv_h264_intra_prediction_simd.h"

// Turns the 16-bit record into a block description for the shared 16x16 vertical predictor.
void qv_predict_intra_luma_16x16_vertical_h264_16u_avx_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::vertical(ipx::block_of(pParams), 16, 16);
}
