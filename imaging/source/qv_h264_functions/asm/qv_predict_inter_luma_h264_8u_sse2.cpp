// Luma rows of 8-bit samples, SSE2: samples widened to 16-bit lanes, the six taps as
// ((S3 << 2) - S2) * 5 + S1.
#include "qv_h264_functions/asm/qv_h264_inter_luma.h"

// Expands QV_LUMA_ASM_8U into the 8-bit SSE2 luma rows. The two digits after each letter are the
// horizontal and vertical quarter-sample fractions, so g is (3, 1). The list has thirteen
// fractional positions, without i and k, and a line added to it creates that row at every width
// used below.
#define QV_ROWS(width)                                                                                                 \
    QV_LUMA_ASM_8U(a, 1, 0, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(b, 2, 0, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(c, 3, 0, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(d, 0, 1, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(e, 1, 1, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(f, 2, 1, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(g, 3, 1, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(h, 0, 2, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(j, 2, 2, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(n, 0, 3, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(p, 1, 3, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(q, 2, 3, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(r, 3, 3, width, sse2, Sse2)

// Three widths of thirteen rows, plus the full-sample row 0, which stays outside the list because
// it is wanted at width 16 only: 40 expansions in all.
QV_ROWS(4)
QV_ROWS(8)
QV_ROWS(16)
QV_LUMA_ASM_8U(0, 0, 0, 16, sse2, Sse2)
