// Luma rows of 8-bit samples, SSSE3: the six taps as byte pairs multiplied and added, (t0, t1)
// by (1, -5), (t2, t3) by (20, 20), (t5, t4) by (1, -5); rounding by the rounded high multiply.
#include "qv_h264_functions/asm/qv_h264_inter_luma.h"

// Expands QV_LUMA_ASM_8U into the 8-bit SSSE3 luma rows, with the same thirteen fractional
// positions as the SSE2 list. Each line gives a letter, its horizontal and vertical quarter
// fractions, the width, and the instruction set in two spellings. The spellings are not
// interchangeable: sse3s is the one the other SSSE3 rows carry in their function names.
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

// The pair weights add up to 1 - 5 + 20 + 20 + 1 - 5 = 32 at each width. Row 0 has no fraction to
// filter and is expanded for width 16 only.
QV_ROWS(4)
QV_ROWS(8)
QV_ROWS(16)
QV_LUMA_ASM_8U(0, 0, 0, 16, sse3s, Ssse3)
