// MCU load entry points, DV 4:2:0.
#include "qv_codec/qv_codec_load_mcu.h"
#include "qv_codec/qv_codec_dispatch.h"
#include "qv_codec/load_mcu/qv_codec_load_mcu_families.h"

using namespace QuovantSoftware::codec;

void qvLoad420MCUFromBGRImage_DV(const QV_LOAD_MCU* pLoadMCU)
{
    // Called with no route policy; the scalar row loads 16x16 pixels whatever width and height
    // say.
    qv_load_420_mcu_from_bgr_dv_8u_namespace::impl::p(pLoadMCU);
}

void qvLoad420MCUFromBGRAImage_DV(const QV_LOAD_MCU* pLoadMCU)
{
    // The alpha byte is skipped, hence the bgrx family.
    qv_load_420_mcu_from_bgrx_dv_8u_namespace::impl::p(pLoadMCU);
}

void qvLoad420MCUFromUYVYImage_DV(const QV_LOAD_MCU* pLoadMCU)
{
    qv_load_420_mcu_from_uyvy_dv_8u_namespace::impl::p(pLoadMCU);
}

void qvLoad420MCUFromY16Image_DV(const QV_LOAD_MCU* pLoadMCU)
{
    // One 32-byte group a row. Row 0 gives its V bytes 24..31 to Cr, row 2 its U bytes 16..23 to
    // Cb.
    qv_load_420_mcu_from_y16_dv_8u_namespace::impl::p(pLoadMCU);
}

void qvLoad420MCUFromYUY2Image_DV(const QV_LOAD_MCU* pLoadMCU)
{
    qv_load_420_mcu_from_yuy2_dv_8u_namespace::impl::p(pLoadMCU);
}

void qvLoad420MCUFromYVYUImage_DV(const QV_LOAD_MCU* pLoadMCU)
{
    qv_load_420_mcu_from_yvyu_dv_8u_namespace::impl::p(pLoadMCU);
}
