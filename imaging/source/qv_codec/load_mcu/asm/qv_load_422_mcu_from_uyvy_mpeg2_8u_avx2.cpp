// Row qv_load_422_mcu_from_uyvy_mpeg2_8u_avx2_asm: two image rows a step,
// 32-byte stores (psMCU[0] 32-byte aligned).
#include "qv_codec/load_mcu/asm/qv_codec_load_mcu_avx2_skeleton.h"

void qv_load_422_mcu_from_uyvy_mpeg2_8u_avx2_asm(const QV_LOAD_MCU* pLoadMCU)
{
    if (aligned32(pLoadMCU))
        mpeg2_uyvy_pairs<true>(pLoadMCU, 0);
    else
        mpeg2_uyvy_pairs<false>(pLoadMCU, 0);
}
