// The SSSE3 rows of the H.264 inter prediction: luma and chroma interpolation, averaging and
// weighting. One unit holds an instruction set's rows: its name gives them their compiler
// options.

#include "qv_h264_functions/asm/qv_h264_inter_luma.h"
#include "qv_h264_functions/asm/qv_h264_inter_chroma.h"
#include "qv_h264_functions/asm/qv_h264_inter_weight.h"

// Luma rows of 8-bit samples, SSSE3: the six taps as byte pairs multiplied and added, (t0, t1)
// by (1, -5), (t2, t3) by (20, 20), (t5, t4) by (1, -5); rounding by the rounded high multiply.
#define QV_ROWS(width)                                                                                                 \
    QV_LUMA_ASM_8U(a, 1, 0, width, sse3s, Ssse3)                                                                         \
    QV_LUMA_ASM_8U(b, 2, 0, width, sse3s, Ssse3)                                                                         \
    QV_LUMA_ASM_8U(c, 3, 0, width, sse3s, Ssse3)                                                                         \
    QV_LUMA_ASM_8U(d, 0, 1, width, sse3s, Ssse3)                                                                         \
    QV_LUMA_ASM_8U(e, 1, 1, width, sse3s, Ssse3)                                                                         \
    QV_LUMA_ASM_8U(f, 2, 1, width, sse3s, Ssse3)                                                                         \
    QV_LUMA_ASM_8U(g, 3, 1, width, sse3s, Ssse3)                                                                         \
    QV_LUMA_ASM_8U(h, 0, 2, width, sse3s, Ssse3)                                                                         \
    QV_LUMA_ASM_8U(j, 2, 2, width, sse3s, Ssse3)                                                                         \
    QV_LUMA_ASM_8U(n, 0, 3, width, sse3s, Ssse3)                                                                         \
    QV_LUMA_ASM_8U(p, 1, 3, width, sse3s, Ssse3)                                                                         \
    QV_LUMA_ASM_8U(q, 2, 3, width, sse3s, Ssse3)                                                                         \
    QV_LUMA_ASM_8U(r, 3, 3, width, sse3s, Ssse3)

QV_ROWS(4)
QV_ROWS(8)
QV_ROWS(16)
QV_LUMA_ASM_8U(0, 0, 0, 16, sse3s, Ssse3)
#undef QV_ROWS

// Full-sample luma rows of 16-bit samples at the SSSE3 level: plain copies.
QV_LUMA_ASM_16U(0, 0, 0, 8, sse3s, Ssse3)
QV_LUMA_ASM_16U(0, 0, 0, 16, sse3s, Ssse3)

// Chroma rows of 8-bit samples, SSSE3: sample pairs times byte weight pairs, rounded by the
// rounded high multiply by 512.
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
#undef QV_CHROMA_ASM
#undef QV_CHROMA_WIDTH

// 8-bit weighting rows, SSSE3: sample and offset (or the two samples) times the byte weights in
// one multiply-add, where the weights allow it.
QV_UNIDIR_ASM(8, 8, sse3s, true) QV_UNIDIR_ASM(16, 8, sse3s, true) QV_UNIDIR_ASM(4, 16, sse3s, true)
QV_BIDIR_ASM(16, 8, sse3s, true)
