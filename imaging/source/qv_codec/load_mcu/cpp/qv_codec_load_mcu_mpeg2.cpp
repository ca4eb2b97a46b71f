// MCU load entry points, MPEG-2 half macroblocks.
#include "qv_codec/qv_codec_load_mcu.h"
#include "qv_codec/qv_codec_dispatch.h"
#include "qv_codec/load_mcu/qv_codec_load_mcu_families.h"

using namespace QuovantSoftware::codec;

void qvLoad420MCUFromXYZYImage_MPEG2(const QV_LOAD_MCU* pLoadMCU)
{
    // One family covers three packed orders. The scalar row tests for UYVY and YVYU and reads any
    // other colorFormat as YUY2, so a wrong value gives wrong samples, not an error.
    route_mcu<qv_load_420_mcu_from_xyzy_mpeg2_8u_namespace::impl, route::width16>(pLoadMCU);
}

void qvLoad422MCUFromBGRImage_MPEG2(const QV_LOAD_MCU* pLoadMCU)
{
    route_mcu<qv_load_422_mcu_from_bgr_mpeg2_8u_namespace::impl, route::width16>(pLoadMCU);
}

void qvLoad422MCUFromBGRAImage_MPEG2(const QV_LOAD_MCU* pLoadMCU)
{
    // Plain route_mcu on the bgrx family, since this layout stores no alpha, unlike the motion
    // JPEG entry for BGRA.
    route_mcu<qv_load_422_mcu_from_bgrx_mpeg2_8u_namespace::impl, route::width16>(pLoadMCU);
}

void qvLoad422MCUFromUYVYImage_MPEG2(const QV_LOAD_MCU* pLoadMCU)
{
    route_mcu<qv_load_422_mcu_from_uyvy_mpeg2_8u_namespace::impl, route::width16>(pLoadMCU);
}

void qvLoad422MCUFromYUY2Image_MPEG2(const QV_LOAD_MCU* pLoadMCU)
{
    route_mcu<qv_load_422_mcu_from_yuy2_mpeg2_8u_namespace::impl, route::width16>(pLoadMCU);
}

void qvLoad422MCUFromYVYUImage_MPEG2(const QV_LOAD_MCU* pLoadMCU)
{
    route_mcu<qv_load_422_mcu_from_yvyu_mpeg2_8u_namespace::impl, route::width16>(pLoadMCU);
}

void qvLoad422MCUFromY16Image_MPEG2(const QV_LOAD_MCU* pLoadMCU)
{
    // Calls the family's pointer outright, with no width16 policy as the packed and RGB entries
    // have.
    qv_load_422_mcu_from_y16_mpeg2_8u_namespace::impl::p(pLoadMCU);
}
