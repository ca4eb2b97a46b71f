// Row qv_save_422_mcu_to_bgr0_non_temporal_mjpg_8u_sse2_asm: 128-bit vectors,
// streaming stores on 64-byte areas.
#include "qv_codec/save_mcu/asm/qv_codec_save_mcu_skeleton.h"

void qv_save_422_mcu_to_bgr0_non_temporal_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu_non_temporal<Isa::sse2, Shape::mjpg422, Out::bgr0>(pSaveMCU);
}
