#include "qv_codec/save_mcu/qv_codec_save_mcu_rows.h"

// The store kind changes nothing a reference writes.
void qv_save_422_mcu_to_bgr0_non_temporal_mjpg_8u_reference(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_422_mcu_to_bgr0_mjpg_8u_reference(pSaveMCU);
}
