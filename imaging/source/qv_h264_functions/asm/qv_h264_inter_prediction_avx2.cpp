// The AVX2 rows of the H.264 inter prediction: luma and chroma interpolation, averaging and
// weighting. One unit holds an instruction set's rows: its name gives them their compiler
// options.

#include "qv_h264_functions/asm/qv_h264_inter_luma.h"
#include "qv_h264_functions/asm/qv_h264_inter_chroma.h"
#include "qv_h264_functions/asm/qv_h264_inter_weight.h"

// Luma rows of 8-bit samples, width 16, AVX2: two block rows per register, the six taps as
// byte pairs multiplied and added.
QV_LUMA_ASM_8U(a, 1, 0, 16, avx2, Avx2)
QV_LUMA_ASM_8U(b, 2, 0, 16, avx2, Avx2)
QV_LUMA_ASM_8U(c, 3, 0, 16, avx2, Avx2)
QV_LUMA_ASM_8U(d, 0, 1, 16, avx2, Avx2)
QV_LUMA_ASM_8U(e, 1, 1, 16, avx2, Avx2)
QV_LUMA_ASM_8U(f, 2, 1, 16, avx2, Avx2)
QV_LUMA_ASM_8U(g, 3, 1, 16, avx2, Avx2)
QV_LUMA_ASM_8U(h, 0, 2, 16, avx2, Avx2)
QV_LUMA_ASM_8U(j, 2, 2, 16, avx2, Avx2)
QV_LUMA_ASM_8U(n, 0, 3, 16, avx2, Avx2)
QV_LUMA_ASM_8U(p, 1, 3, 16, avx2, Avx2)
QV_LUMA_ASM_8U(q, 2, 3, 16, avx2, Avx2)
QV_LUMA_ASM_8U(r, 3, 3, 16, avx2, Avx2)

// Luma rows of 16-bit samples, widths 8 and 16, AVX2: sixteen samples per register.
#define QV_ROWS(width)                                                                                                 \
    QV_LUMA_ASM_16U(a, 1, 0, width, avx2, Avx2)                                                                        \
    QV_LUMA_ASM_16U(b, 2, 0, width, avx2, Avx2)                                                                        \
    QV_LUMA_ASM_16U(c, 3, 0, width, avx2, Avx2)                                                                        \
    QV_LUMA_ASM_16U(d, 0, 1, width, avx2, Avx2)                                                                        \
    QV_LUMA_ASM_16U(e, 1, 1, width, avx2, Avx2)                                                                        \
    QV_LUMA_ASM_16U(g, 3, 1, width, avx2, Avx2)                                                                        \
    QV_LUMA_ASM_16U(h, 0, 2, width, avx2, Avx2)                                                                        \
    QV_LUMA_ASM_16U(n, 0, 3, width, avx2, Avx2)                                                                        \
    QV_LUMA_ASM_16U(p, 1, 3, width, avx2, Avx2)                                                                        \
    QV_LUMA_ASM_16U(r, 3, 3, width, avx2, Avx2)

QV_ROWS(8)
QV_ROWS(16)
#undef QV_ROWS

// The two-fraction chroma row of 16-bit samples, width 8, AVX2: two block rows per register.
void qv_predict_inter_chroma_frac_w8_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* p)
{
    qv_h264_inter_chroma::chroma16<qv_h264_inter_ops::Avx2, 8, qv_h264_inter_chroma::kFrac>(p);
}

// Averaging rows of 16-bit samples, width 16, AVX2: one block row per register.
QV_AVERAGE16_ASM(16, 8, avx2, Avx2) QV_AVERAGE16_ASM(16, 16, avx2, Avx2)
