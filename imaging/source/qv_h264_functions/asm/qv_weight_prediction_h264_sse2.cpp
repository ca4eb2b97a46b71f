// Averaging and weighting rows, SSE2.
#include "qv_h264_functions/asm/qv_h264_inter_weight.h"

// Expands the SSE2 rows that average two predictions or weight one or two of them, one row per
// block size, with width before height. The macros with 16 in their name make the 16-bit rows, the
// others the 8-bit ones. Both averaging lists hold twelve sizes up to 16x16. The weighting lists
// are shorter: ten sizes without 8x16 and 16x16, except that the 8-bit two-prediction list also
// has 8x16. The closing false of the 8-bit weighting rows is true in the SSSE3 list, whose rows
// use the byte multiply-add; the 16-bit weighting macros take no such flag.
QV_AVERAGE_ASM(2, 2, sse2, Sse2) QV_AVERAGE_ASM(4, 2, sse2, Sse2) QV_AVERAGE_ASM(2, 4, sse2, Sse2)
QV_AVERAGE_ASM(4, 4, sse2, Sse2) QV_AVERAGE_ASM(8, 4, sse2, Sse2) QV_AVERAGE_ASM(2, 8, sse2, Sse2)
QV_AVERAGE_ASM(4, 8, sse2, Sse2) QV_AVERAGE_ASM(8, 8, sse2, Sse2) QV_AVERAGE_ASM(16, 8, sse2, Sse2)
QV_AVERAGE_ASM(4, 16, sse2, Sse2) QV_AVERAGE_ASM(8, 16, sse2, Sse2) QV_AVERAGE_ASM(16, 16, sse2, Sse2)

QV_AVERAGE16_ASM(2, 2, sse2, Sse2) QV_AVERAGE16_ASM(4, 2, sse2, Sse2) QV_AVERAGE16_ASM(2, 4, sse2, Sse2)
QV_AVERAGE16_ASM(4, 4, sse2, Sse2) QV_AVERAGE16_ASM(8, 4, sse2, Sse2) QV_AVERAGE16_ASM(2, 8, sse2, Sse2)
QV_AVERAGE16_ASM(4, 8, sse2, Sse2) QV_AVERAGE16_ASM(8, 8, sse2, Sse2) QV_AVERAGE16_ASM(16, 8, sse2, Sse2)
QV_AVERAGE16_ASM(4, 16, sse2, Sse2) QV_AVERAGE16_ASM(8, 16, sse2, Sse2) QV_AVERAGE16_ASM(16, 16, sse2, Sse2)

QV_UNIDIR_ASM(2, 2, sse2, false) QV_UNIDIR_ASM(4, 2, sse2, false) QV_UNIDIR_ASM(2, 4, sse2, false)
QV_UNIDIR_ASM(4, 4, sse2, false) QV_UNIDIR_ASM(8, 4, sse2, false) QV_UNIDIR_ASM(2, 8, sse2, false)
QV_UNIDIR_ASM(4, 8, sse2, false) QV_UNIDIR_ASM(8, 8, sse2, false) QV_UNIDIR_ASM(16, 8, sse2, false)
QV_UNIDIR_ASM(4, 16, sse2, false)

QV_UNIDIR16_ASM(2, 2, sse2) QV_UNIDIR16_ASM(4, 2, sse2) QV_UNIDIR16_ASM(2, 4, sse2) QV_UNIDIR16_ASM(4, 4, sse2)
QV_UNIDIR16_ASM(8, 4, sse2) QV_UNIDIR16_ASM(2, 8, sse2) QV_UNIDIR16_ASM(4, 8, sse2) QV_UNIDIR16_ASM(8, 8, sse2)
QV_UNIDIR16_ASM(16, 8, sse2) QV_UNIDIR16_ASM(4, 16, sse2)

QV_BIDIR_ASM(2, 2, sse2, false) QV_BIDIR_ASM(4, 2, sse2, false) QV_BIDIR_ASM(2, 4, sse2, false)
QV_BIDIR_ASM(4, 4, sse2, false) QV_BIDIR_ASM(8, 4, sse2, false) QV_BIDIR_ASM(2, 8, sse2, false)
QV_BIDIR_ASM(4, 8, sse2, false) QV_BIDIR_ASM(8, 8, sse2, false) QV_BIDIR_ASM(16, 8, sse2, false)
QV_BIDIR_ASM(4, 16, sse2, false) QV_BIDIR_ASM(8, 16, sse2, false)

QV_BIDIR16_ASM(2, 2, sse2) QV_BIDIR16_ASM(4, 2, sse2) QV_BIDIR16_ASM(2, 4, sse2) QV_BIDIR16_ASM(4, 4, sse2)
QV_BIDIR16_ASM(8, 4, sse2) QV_BIDIR16_ASM(2, 8, sse2) QV_BIDIR16_ASM(4, 8, sse2) QV_BIDIR16_ASM(8, 8, sse2)
QV_BIDIR16_ASM(16, 8, sse2) QV_BIDIR16_ASM(4, 16, sse2)
