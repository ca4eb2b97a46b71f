// 8-bit weighting rows, SSSE3: sample and offset (or the two samples) times the byte weights in
// one multiply-add, where the weights allow it.
#include "qv_h264_functions/asm/qv_h264_inter_weight.h"

QV_UNIDIR_ASM(8, 8, sse3s, true) QV_UNIDIR_ASM(16, 8, sse3s, true) QV_UNIDIR_ASM(4, 16, sse3s, true)
QV_BIDIR_ASM(16, 8, sse3s, true)
