// Luma rows of 8-bit samples, width 16, AVX2: two block rows per register, the six taps as
// byte pairs multiplied and added.
#include "qv_h264_functions/asm/qv_h264_inter_luma.h"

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
