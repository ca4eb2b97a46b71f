// Chroma rows of 8-bit samples, SSSE3: sample pairs times byte weight pairs, rounded by the
// rounded high multiply by 512.
#include "qv_h264_functions/asm/qv_h264_inter_chroma.h"

using namespace qv_h264_inter_chroma;

#define QV_CHROMA_ASM(kind, K, width)                                                                                  \
    void qv_predict_inter_chroma_##kind##_w##width##_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* p)                   \
    {                                                                                                                  \
        chroma8<width, K, true>(p);                                                                                    \
    }
#define QV_CHROMA_WIDTH(width)                                                                                         \
    QV_CHROMA_ASM(horz, kHorz, width) QV_CHROMA_ASM(vert, kVert, width) QV_CHROMA_ASM(frac, kFrac, width)

QV_CHROMA_WIDTH(2)
QV_CHROMA_WIDTH(4)
QV_CHROMA_WIDTH(8)
