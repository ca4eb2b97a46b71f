// Row qv_save_422_mcu_to_bgra_non_temporal_mjpg_8u_avx2_asm: two image rows a
// step in 256-bit vectors, streaming stores on 64-byte areas.
#include "qv_codec/save_mcu/asm/qv_codec_save_mcu_avx2_colour_skeleton.h"

void qv_save_422_mcu_to_bgra_non_temporal_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_colour_mjpg422_avx2_non_temporal<Colour::bgra>(pSaveMCU);
}
