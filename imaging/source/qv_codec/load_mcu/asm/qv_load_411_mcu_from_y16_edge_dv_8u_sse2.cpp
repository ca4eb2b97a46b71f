// Row qv_load_411_mcu_from_y16_edge_dv_8u_sse2_asm: one image row a step on 128-bit vectors.
#include "qv_codec/load_mcu/asm/qv_codec_load_mcu_skeleton.h"

void qv_load_411_mcu_from_y16_edge_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::sse2, Src::y16, Shape::dv411edge>(pLoadMCU);
}
