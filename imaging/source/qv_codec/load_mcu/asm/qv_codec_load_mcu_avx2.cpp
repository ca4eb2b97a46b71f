// The AVX2 rows of the MCU loads, on the 256-bit loads of
// qv_codec_load_mcu_avx2_skeleton.h, one image row a vector unless said.
// One unit holds an instruction set's rows: its name gives them their
// compiler options.

#include "qv_codec/load_mcu/asm/qv_codec_load_mcu_avx2_skeleton.h"

void qv_load_422_mcu_from_uyvy_mjpg_8u_avx2_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mjpg<Packed::uyvy>(pLoadMCU);
}

void qv_load_422_mcu_from_yuy2_mjpg_8u_avx2_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mjpg<Packed::yuy2>(pLoadMCU);
}

void qv_load_422_mcu_from_yvyu_mjpg_8u_avx2_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mjpg<Packed::yvyu>(pLoadMCU);
}

// Two image rows a step, 32-byte stores (psMCU[0] 32-byte aligned).
void qv_load_422_mcu_from_uyvy_mpeg2_8u_avx2_asm(const QV_LOAD_MCU* pLoadMCU)
{
    if (aligned32(pLoadMCU))
        mpeg2_uyvy_pairs<true>(pLoadMCU, 0);
    else
        mpeg2_uyvy_pairs<false>(pLoadMCU, 0);
}

// A pair of image rows a step.
void qv_load_420_mcu_from_xyzy_mpeg2_8u_avx2_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_xyzy256(pLoadMCU);
}
