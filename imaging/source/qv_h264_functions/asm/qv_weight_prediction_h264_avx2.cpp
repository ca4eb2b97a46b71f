// Averaging rows of 16-bit samples, width 16, AVX2: one block row per register.
#include "qv_h264_functions/asm/qv_h264_inter_weight.h"

QV_AVERAGE16_ASM(16, 8, avx2, Avx2) QV_AVERAGE16_ASM(16, 16, avx2, Avx2)
