// MCU save entry points, motion JPEG 4:2:0: full-width MCUs of even height reach the rows.
#include "qv_codec/qv_codec_save_mcu.h"
#include "qv_codec/qv_codec_dispatch.h"
#include "qv_codec/save_mcu/qv_codec_save_mcu_families.h"

using namespace QuovantSoftware::codec;

void qvSave420MCUToBGRImage_MJPG(const QV_SAVE_MCU* pSaveMCU)
{
    // The height must be even for a row because two image rows share one chroma row: rows 0 and 1
    // take chroma row 0, rows 2 and 3 chroma row 1.
    route_mcu<qv_save_420_mcu_to_bgr_mjpg_8u_namespace::impl, route::width16_even_height>(pSaveMCU);
}

void qvSave420MCUToBGRAImage_MJPG(const QV_SAVE_MCU* pSaveMCU)
{
    // The family is bgr0, so the fourth byte comes out as 255 and an alpha plane in the record has
    // no effect.
    route_mcu<qv_save_420_mcu_to_bgr0_mjpg_8u_namespace::impl, route::width16_even_height>(pSaveMCU);
}

void qvSave420MCUToUYVYImage_MJPG(const QV_SAVE_MCU* pSaveMCU)
{
    route_mcu<qv_save_420_mcu_to_uyvy_mjpg_8u_namespace::impl, route::width16_even_height>(pSaveMCU);
}

void qvSave420MCUToYUY2Image_MJPG(const QV_SAVE_MCU* pSaveMCU)
{
    route_mcu<qv_save_420_mcu_to_yuy2_mjpg_8u_namespace::impl, route::width16_even_height>(pSaveMCU);
}

void qvSave420MCUToYVYUImage_MJPG(const QV_SAVE_MCU* pSaveMCU)
{
    route_mcu<qv_save_420_mcu_to_yvyu_mjpg_8u_namespace::impl, route::width16_even_height>(pSaveMCU);
}
