// Row qv_save_422_mcu_to_uyvy_mjpg_8u_avx2_asm: 256-bit vectors, two rows a step.
#include "qv_codec/save_mcu/asm/qv_codec_save_mcu_avx2_skeleton.h"

void qv_save_422_mcu_to_uyvy_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu256<Packed::uyvy>(pSaveMCU);
}
