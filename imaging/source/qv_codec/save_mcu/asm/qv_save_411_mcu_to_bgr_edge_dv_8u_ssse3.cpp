// Row qv_save_411_mcu_to_bgr_edge_dv_8u_sse3s_asm: 128-bit vectors, byte shuffles.
#include "qv_codec/save_mcu/asm/qv_codec_save_mcu_skeleton.h"

void qv_save_411_mcu_to_bgr_edge_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::ssse3, Shape::dv411edge, Out::bgr>(pSaveMCU);
}
