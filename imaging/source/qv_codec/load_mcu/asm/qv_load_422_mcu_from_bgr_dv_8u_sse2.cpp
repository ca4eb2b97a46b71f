// Row qv_load_422_mcu_from_bgr_dv_8u_sse2_asm: one image row a step on 128-bit vectors.
#include "qv_codec/load_mcu/asm/qv_codec_load_mcu_skeleton.h"

void qv_load_422_mcu_from_bgr_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::sse2, Src::bgr, Shape::dv422>(pLoadMCU);
}
