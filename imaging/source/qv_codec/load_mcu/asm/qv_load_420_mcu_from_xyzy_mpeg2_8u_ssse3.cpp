// Row qv_load_420_mcu_from_xyzy_mpeg2_8u_sse3s_asm: a pair of image rows a
// step on 128-bit vectors.
#include "qv_codec/load_mcu/asm/qv_codec_load_mcu_skeleton.h"

void qv_load_420_mcu_from_xyzy_mpeg2_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_xyzy(pLoadMCU);
}
