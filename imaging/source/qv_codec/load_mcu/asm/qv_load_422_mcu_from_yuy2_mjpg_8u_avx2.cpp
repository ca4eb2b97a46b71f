// Row qv_load_422_mcu_from_yuy2_mjpg_8u_avx2_asm: one image row a 256-bit vector.
#include "qv_codec/load_mcu/asm/qv_codec_load_mcu_avx2_skeleton.h"

void qv_load_422_mcu_from_yuy2_mjpg_8u_avx2_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mjpg<Packed::yuy2>(pLoadMCU);
}
