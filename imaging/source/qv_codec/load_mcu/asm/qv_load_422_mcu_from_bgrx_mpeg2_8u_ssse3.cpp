// Row qv_load_422_mcu_from_bgrx_mpeg2_8u_sse3s_asm: one image row a step on 128-bit vectors.
#include "qv_codec/load_mcu/asm/qv_codec_load_mcu_skeleton.h"

void qv_load_422_mcu_from_bgrx_mpeg2_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::bgrx, Shape::mpeg2_422>(pLoadMCU);
}
