// Row qv_save_420_mcu_to_bgr0_dv_8u_sse2_asm: 128-bit vectors. It keeps a
// unit of its own: beside the other SSE2 rows GCC inlines the row's 4:2:0
// walks, which its own unit keeps out of line.
#include "qv_codec/save_mcu/asm/qv_codec_save_mcu_skeleton.h"

void qv_save_420_mcu_to_bgr0_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv420, Out::bgr0>(pSaveMCU);
}
