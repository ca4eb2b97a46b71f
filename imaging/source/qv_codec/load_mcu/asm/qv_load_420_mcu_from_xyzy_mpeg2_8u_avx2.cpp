// Row qv_load_420_mcu_from_xyzy_mpeg2_8u_avx2_asm: a pair of image rows a
// step on 256-bit vectors.
#include "qv_codec/load_mcu/asm/qv_codec_load_mcu_avx2_skeleton.h"

void qv_load_420_mcu_from_xyzy_mpeg2_8u_avx2_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_xyzy256(pLoadMCU);
}
