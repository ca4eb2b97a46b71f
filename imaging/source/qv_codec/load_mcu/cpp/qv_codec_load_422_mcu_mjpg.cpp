// MCU load entry points, motion JPEG 4:2:2.
#include "qv_codec/qv_codec_load_mcu.h"
#include "qv_codec/qv_codec_dispatch.h"
#include "qv_codec/load_mcu/qv_codec_load_mcu_families.h"

using namespace QuovantSoftware::codec;

void qvLoad422MCUFromBGRImage_MJPG(const QV_LOAD_MCU* pLoadMCU)
{
    // The area may be narrower than 16 pixels, so the call passes a route policy instead of using
    // the pointer outright.
    route_mcu<qv_load_422_mcu_from_bgr_mjpg_8u_namespace::impl, route::width16>(pLoadMCU);
}

void qvLoad422MCUFromBGRAImage_MJPG(const QV_LOAD_MCU* pLoadMCU)
{
    // Both families are handed over because the scalar bgra row writes pbAlpha with no null test,
    // while the bgrx row never touches it.
    route_mcu_alpha<qv_load_422_mcu_from_bgra_mjpg_8u_namespace::impl, qv_load_422_mcu_from_bgrx_mjpg_8u_namespace::impl,
                    route::width16>(pLoadMCU);
}

void qvLoad422MCUFromUYVYImage_MJPG(const QV_LOAD_MCU* pLoadMCU)
{
    route_mcu<qv_load_422_mcu_from_uyvy_mjpg_8u_namespace::impl, route::width16>(pLoadMCU);
}

void qvLoad422MCUFromYUY2Image_MJPG(const QV_LOAD_MCU* pLoadMCU)
{
    route_mcu<qv_load_422_mcu_from_yuy2_mjpg_8u_namespace::impl, route::width16>(pLoadMCU);
}

void qvLoad422MCUFromYVYUImage_MJPG(const QV_LOAD_MCU* pLoadMCU)
{
    route_mcu<qv_load_422_mcu_from_yvyu_mjpg_8u_namespace::impl, route::width16>(pLoadMCU);
}

void qvLoad422MCUFromY16Image_MJPG(const QV_LOAD_MCU* pLoadMCU)
{
    // No route policy here: the width plays no part in this call.
    qv_load_422_mcu_from_y16_mjpg_8u_namespace::impl::p(pLoadMCU);
}

void qvLoad422MCUFromY16AImage_MJPG(const QV_LOAD_MCU* pLoadMCU)
{
    // Both families use 48-byte groups with alpha in the middle; the alpha_only policy replaces
    // width16.
    route_mcu_alpha<qv_load_422_mcu_from_y16a_mjpg_8u_namespace::impl, qv_load_422_mcu_from_y16x_mjpg_8u_namespace::impl,
                    route::alpha_only>(pLoadMCU);
}
