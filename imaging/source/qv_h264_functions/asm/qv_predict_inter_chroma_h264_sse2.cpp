// Chroma rows, SSE2: 8-bit samples in 16-bit lanes, 16-bit samples as 32-bit pair sums. The
// copy rows of widths 4 and 8 (8-bit) and 4 (16-bit) also serve the full-sample luma families.
#include "qv_h264_functions/asm/qv_h264_inter_chroma.h"

using namespace qv_h264_inter_chroma;

#define QV_CHROMA_ASM(kind, K, width)                                                                                  \
    void qv_predict_inter_chroma_##kind##_w##width##_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* p)                    \
    {                                                                                                                  \
        chroma8<width, K, false>(p);                                                                                   \
    }                                                                                                                  \
    void qv_predict_inter_chroma_##kind##_w##width##_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* p)                  \
    {                                                                                                                  \
        chroma16<qv_h264_inter_ops::Sse2, width, K>(p);                                                                \
    }
#define QV_CHROMA_WIDTH(width)                                                                                         \
    QV_CHROMA_ASM(copy, kCopy, width) QV_CHROMA_ASM(horz, kHorz, width) QV_CHROMA_ASM(vert, kVert, width)             \
    QV_CHROMA_ASM(frac, kFrac, width)

QV_CHROMA_WIDTH(2)
QV_CHROMA_WIDTH(4)
QV_CHROMA_WIDTH(8)
