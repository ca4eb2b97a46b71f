// MCU save entry points, DV 4:2:2.
#include "qv_codec/qv_codec_save_mcu.h"
#include "qv_codec/qv_codec_dispatch.h"
#include "qv_codec/save_mcu/qv_codec_save_mcu_families.h"

using namespace QuovantSoftware::codec;

void qvSave422MCUToBGRImage_DV(const QV_SAVE_MCU* pSaveMCU)
{
    // DV 4:2:2 is a fixed 16x8 save, so the call goes straight to the row with no route test on
    // the size.
    qv_save_422_mcu_to_bgr_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave422MCUToBGRAImage_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_422_mcu_to_bgr0_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave422MCUToUYVYImage_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_422_mcu_to_uyvy_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave422MCUToYUY2Image_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_422_mcu_to_yuy2_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave422MCUToYVYUImage_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_422_mcu_to_yvyu_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave422MCUToY16Image_DV(const QV_SAVE_MCU* pSaveMCU)
{
    // Each of the 8 rows is one 32-byte group: 16 luma bytes, then 8 of U and 8 of V.
    qv_save_422_mcu_to_y16_dv_8u_namespace::impl::p(pSaveMCU);
}
