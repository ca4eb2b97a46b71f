// Row qv_predict_intra_luma_16x16_horizontal_h264_16u_avx2_asm.
#include "qv_h264_intra_prediction_simd.h"

// Turns the record into a block description and runs the shared horizontal predictor at 16x16.
void qv_predict_intra_luma_16x16_horizontal_h264_16u_avx2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::horizontal(ipx::block_of(pParams), 16, 16);
}
