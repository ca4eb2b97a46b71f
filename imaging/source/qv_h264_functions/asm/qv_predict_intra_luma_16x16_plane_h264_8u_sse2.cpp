// Row qv_predict_intra_luma_16x16_plane_h264_8u_sse2_asm.
#include "qv_h264_intra_prediction_simd.h"

// Passes the record unchanged to the shared 8-bit plane predictor for 16x16 luma.
void qv_predict_intra_luma_16x16_plane_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    ipx::luma16x16_plane_8u(pParams);
}
