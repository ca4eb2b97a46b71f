// Row qv_predict_intra_chroma_422_plane_h264_8u_sse2_asm.
#include "qv_h264_intra_prediction_simd.h"

// Predicts 4:2:2 chroma in plane mode through the 8-bit kernel instantiated for 16 rows.
void qv_predict_intra_chroma_422_plane_h264_8u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams)
{
    ipx::chroma_plane_8u<16>(pParams);
}
