// Luma rows of 16-bit samples, SSE2: eight samples per register.
#include "qv_h264_functions/asm/qv_h264_inter_luma.h"

// Generates the same ten fractional positions as the AVX2 list, with the Sse2 operations. Offsets
// are in quarter samples, horizontal first: h, 0, 2 is a purely vertical half-sample step, while
// e, 1, 1 is diagonal and averages a horizontal and a vertical half sample.
#define QV_ROWS(width)                                                                                                 \
    QV_LUMA_ASM_16U(a, 1, 0, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(b, 2, 0, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(c, 3, 0, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(d, 0, 1, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(e, 1, 1, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(g, 3, 1, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(h, 0, 2, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(n, 0, 3, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(p, 1, 3, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(r, 3, 3, width, sse2, Sse2)

// Three widths give thirty fractional rows; the two 0, 0 rows below add full-sample copies. Width
// 4 has none here because the chroma copy row of that width serves it.
QV_ROWS(4)
QV_ROWS(8)
QV_ROWS(16)
QV_LUMA_ASM_16U(0, 0, 0, 8, sse2, Sse2)
QV_LUMA_ASM_16U(0, 0, 0, 16, sse2, Sse2)
