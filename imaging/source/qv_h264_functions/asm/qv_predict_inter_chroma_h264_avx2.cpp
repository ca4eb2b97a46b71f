// The two-fraction chroma row of 16-bit samples, width 8, AVX2: two block rows per register.
#include "qv_h264_functions/asm/qv_h264_inter_chroma.h"

void qv_predict_inter_chroma_frac_w8_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* p)
{
    qv_h264_inter_chroma::chroma16<qv_h264_inter_ops::Avx2, 8, qv_h264_inter_chroma::kFrac>(p);
}
