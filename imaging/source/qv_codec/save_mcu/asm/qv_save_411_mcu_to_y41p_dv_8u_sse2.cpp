// Row qv_save_411_mcu_to_y41p_dv_8u_sse2_asm: 128-bit vectors.
#include "qv_codec/save_mcu/asm/qv_codec_save_mcu_skeleton.h"

// The highest row of its ladder: no SSSE3 or AVX2 variant stands above it.
void qv_save_411_mcu_to_y41p_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv411, Out::y41p>(pSaveMCU);
}
