// Luma rows of 16-bit samples, widths 8 and 16, AVX2: sixteen samples per register.
#include "qv_h264_functions/asm/qv_h264_inter_luma.h"

// Generates ten fractional-position luma rows for one block width. The two digits after each
// letter are the horizontal and vertical offsets in quarter samples, so g, 3, 1 lies three
// quarters right and one quarter down. The letters are the H.264 position names, and name and
// digits must agree. The list holds the positions that do not need the centre half sample j.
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

// Ten rows for each width, twenty in all.
QV_ROWS(8)
QV_ROWS(16)
