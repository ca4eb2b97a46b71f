// MCU save entry points, motion JPEG 4:2:2: full-width MCUs reach the rows.
#include "qv_codec/qv_codec_save_mcu.h"
#include "qv_codec/qv_codec_dispatch.h"
#include "qv_codec/save_mcu/qv_codec_save_mcu_families.h"

using namespace QuovantSoftware::codec;

void qvSave422MCUToBGRImage_MJPG(const QV_SAVE_MCU* pSaveMCU)
{
    route_mcu<qv_save_422_mcu_to_bgr_mjpg_8u_namespace::impl, route::width16>(pSaveMCU);
}

void qvSave422MCUToBGRAImage_MJPG(const QV_SAVE_MCU* pSaveMCU)
{
    // The family that reads alpha comes first, the one that writes 255 second. The bgra writer
    // indexes the alpha row without a null test, so the order of the two arguments matters.
    route_mcu_alpha<qv_save_422_mcu_to_bgra_mjpg_8u_namespace::impl, qv_save_422_mcu_to_bgr0_mjpg_8u_namespace::impl,
                    route::width16>(pSaveMCU);
}

void qvSave422MCUToBGRAImageNonTemporal_MJPG(const QV_SAVE_MCU* pSaveMCU)
{
    // Same pairing and same width test as the ordinary BGRA save; only the store kind of the rows
    // differs.
    route_mcu_alpha<qv_save_422_mcu_to_bgra_non_temporal_mjpg_8u_namespace::impl,
                    qv_save_422_mcu_to_bgr0_non_temporal_mjpg_8u_namespace::impl, route::width16>(pSaveMCU);
}

void qvSave422MCUToAYUVImage_MJPG(const QV_SAVE_MCU* pSaveMCU)
{
    route_mcu_alpha<qv_save_422_mcu_to_ayuv_mjpg_8u_namespace::impl, qv_save_422_mcu_to_0yuv_mjpg_8u_namespace::impl,
                    route::width16>(pSaveMCU);
}

void qvSave422MCUToUYVYImage_MJPG(const QV_SAVE_MCU* pSaveMCU)
{
    route_mcu<qv_save_422_mcu_to_uyvy_mjpg_8u_namespace::impl, route::width16>(pSaveMCU);
}

void qvSave422MCUToYUY2Image_MJPG(const QV_SAVE_MCU* pSaveMCU)
{
    route_mcu<qv_save_422_mcu_to_yuy2_mjpg_8u_namespace::impl, route::width16>(pSaveMCU);
}

void qvSave422MCUToYVYUImage_MJPG(const QV_SAVE_MCU* pSaveMCU)
{
    route_mcu<qv_save_422_mcu_to_yvyu_mjpg_8u_namespace::impl, route::width16>(pSaveMCU);
}

void qvSave422MCUToY16Image_MJPG(const QV_SAVE_MCU* pSaveMCU)
{
    // No width test: the board layouts fill a whole 16-pixel group even for a narrower MCU, so a
    // width of 10 still writes 32 bytes a row.
    qv_save_422_mcu_to_y16_mjpg_8u_namespace::impl::p(pSaveMCU);
}

void qvSave422MCUToY16AImage_MJPG(const QV_SAVE_MCU* pSaveMCU)
{
    // As the width is always taken as 16, only the alpha choice is left to route. Each row is 48
    // bytes.
    route_mcu_alpha<qv_save_422_mcu_to_y16a_mjpg_8u_namespace::impl, qv_save_422_mcu_to_y160_mjpg_8u_namespace::impl,
                    route::alpha_only>(pSaveMCU);
}
