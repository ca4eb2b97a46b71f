// Row qv_save_422_mcu_to_bgra_non_temporal_mjpg_8u_avx512bw_asm: four image
// rows a step in 512-bit vectors, one whole-line streaming store a row on
// 64-byte areas.
#include "qv_codec/save_mcu/asm/qv_codec_save_mcu_avx512_colour_skeleton.h"

void qv_save_422_mcu_to_bgra_non_temporal_mjpg_8u_avx512bw_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_colour_mjpg422_avx512_non_temporal<Colour::bgra>(pSaveMCU);
}
