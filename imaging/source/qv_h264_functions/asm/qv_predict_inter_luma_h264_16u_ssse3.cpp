// Full-sample luma rows of 16-bit samples at the SSSE3 level: plain copies.
#include "qv_h264_functions/asm/qv_h264_inter_luma.h"

QV_LUMA_ASM_16U(0, 0, 0, 8, sse3s, Ssse3)
QV_LUMA_ASM_16U(0, 0, 0, 16, sse3s, Ssse3)
