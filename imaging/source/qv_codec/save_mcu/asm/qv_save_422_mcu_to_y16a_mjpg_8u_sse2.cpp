// Row qv_save_422_mcu_to_y16a_mjpg_8u_sse2_asm: 128-bit vectors.
#include "qv_codec/save_mcu/asm/qv_codec_save_mcu_skeleton.h"

// Reached through route_mcu_alpha, which pairs this family with the one for y160.
void qv_save_422_mcu_to_y16a_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mjpg422, Out::y16a>(pSaveMCU);
}
