// The AVX2 rows of the MCU saves, on 256-bit vectors, two image rows a step:
// the packed rows of qv_codec_save_mcu_avx2_skeleton.h, the colour rows of
// qv_codec_save_mcu_avx2_colour_skeleton.h. One unit holds an instruction
// set's rows: its name gives them their compiler options.

#include "qv_codec/save_mcu/asm/qv_codec_save_mcu_avx2_skeleton.h"
#include "qv_codec/save_mcu/asm/qv_codec_save_mcu_avx2_colour_skeleton.h"

void qv_save_422_mcu_to_0yuv_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu256<Packed::zyuv>(pSaveMCU);
}

void qv_save_422_mcu_to_ayuv_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu256<Packed::ayuv>(pSaveMCU);
}

void qv_save_422_mcu_to_bgr0_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_colour_mjpg422_avx2<Colour::bgr0>(pSaveMCU);
}

// Two image rows a step in 256-bit vectors, streaming stores on 64-byte areas.
void qv_save_422_mcu_to_bgr0_non_temporal_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_colour_mjpg422_avx2_non_temporal<Colour::bgr0>(pSaveMCU);
}

void qv_save_422_mcu_to_bgr_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_colour_mjpg422_avx2<Colour::bgr>(pSaveMCU);
}

void qv_save_422_mcu_to_bgra_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_colour_mjpg422_avx2<Colour::bgra>(pSaveMCU);
}

// Two image rows a step in 256-bit vectors, streaming stores on 64-byte areas.
void qv_save_422_mcu_to_bgra_non_temporal_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_colour_mjpg422_avx2_non_temporal<Colour::bgra>(pSaveMCU);
}

void qv_save_422_mcu_to_uyvy_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu256<Packed::uyvy>(pSaveMCU);
}

void qv_save_422_mcu_to_yuy2_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu256<Packed::yuy2>(pSaveMCU);
}

void qv_save_422_mcu_to_yvyu_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu256<Packed::yvyu>(pSaveMCU);
}
