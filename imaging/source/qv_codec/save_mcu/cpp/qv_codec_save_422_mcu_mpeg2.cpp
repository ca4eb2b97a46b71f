// MCU save entry points, MPEG-2 half macroblocks: full-width halves reach the rows.
#include "qv_codec/qv_codec_save_mcu.h"
#include "qv_codec/qv_codec_dispatch.h"
#include "qv_codec/save_mcu/qv_codec_save_mcu_families.h"

using namespace QuovantSoftware::codec;

void qvSave420MCUToXYZYImage_MPEG2(const QV_SAVE_MCU* pSaveMCU)
{
    // One family serves three byte orders, picked at run time from colorFormat: UYVY and YVYU by
    // name, and YUY2 for every other value. Chroma comes from psMCUChroma, not from behind the
    // luma in psMCU.
    route_mcu<qv_save_420_mcu_to_xyzy_mpeg2_8u_namespace::impl, route::width16>(pSaveMCU);
}

void qvSave422MCUToBGRImage_MPEG2(const QV_SAVE_MCU* pSaveMCU)
{
    route_mcu<qv_save_422_mcu_to_bgr_mpeg2_8u_namespace::impl, route::width16>(pSaveMCU);
}

void qvSave422MCUToBGRAImage_MPEG2(const QV_SAVE_MCU* pSaveMCU)
{
    // No alpha variant is offered here; the fourth byte is 255.
    route_mcu<qv_save_422_mcu_to_bgr0_mpeg2_8u_namespace::impl, route::width16>(pSaveMCU);
}

void qvSave422MCUToUYVYImage_MPEG2(const QV_SAVE_MCU* pSaveMCU)
{
    route_mcu<qv_save_422_mcu_to_uyvy_mpeg2_8u_namespace::impl, route::width16>(pSaveMCU);
}

void qvSave422MCUToYUY2Image_MPEG2(const QV_SAVE_MCU* pSaveMCU)
{
    route_mcu<qv_save_422_mcu_to_yuy2_mpeg2_8u_namespace::impl, route::width16>(pSaveMCU);
}

void qvSave422MCUToYVYUImage_MPEG2(const QV_SAVE_MCU* pSaveMCU)
{
    route_mcu<qv_save_422_mcu_to_yvyu_mpeg2_8u_namespace::impl, route::width16>(pSaveMCU);
}

void qvSave422MCUToY16Image_MPEG2(const QV_SAVE_MCU* pSaveMCU)
{
    // Goes straight to the row, since Y16 takes 16 columns whatever the width is.
    qv_save_422_mcu_to_y16_mpeg2_8u_namespace::impl::p(pSaveMCU);
}
