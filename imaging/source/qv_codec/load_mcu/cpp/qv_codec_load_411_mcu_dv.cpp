// MCU load entry points, DV 4:1:1, normal 32x8 and edge 16x16 macroblocks.
#include "qv_codec/qv_codec_load_mcu.h"
#include "qv_codec/qv_codec_dispatch.h"
#include "qv_codec/load_mcu/qv_codec_load_mcu_families.h"

using namespace QuovantSoftware::codec;

void qvLoad411MCUFromBGRImage_DV(const QV_LOAD_MCU* pLoadMCU)
{
    // Goes straight through the family's pointer with no route policy. The scalar row ignores
    // width and height, so the caller must supply 32 readable pixels on 8 rows.
    qv_load_411_mcu_from_bgr_dv_8u_namespace::impl::p(pLoadMCU);
}

void qvLoad411MCUFromBGRImageEdge_DV(const QV_LOAD_MCU* pLoadMCU)
{
    // The edge shape needs 16 readable rows of 16 pixels instead.
    qv_load_411_mcu_from_bgr_edge_dv_8u_namespace::impl::p(pLoadMCU);
}

void qvLoad411MCUFromBGRAImage_DV(const QV_LOAD_MCU* pLoadMCU)
{
    // BGRA images share the bgrx family: DV takes no alpha, so pbAlpha is not written by the
    // scalar row.
    qv_load_411_mcu_from_bgrx_dv_8u_namespace::impl::p(pLoadMCU);
}

void qvLoad411MCUFromBGRAImageEdge_DV(const QV_LOAD_MCU* pLoadMCU)
{
    qv_load_411_mcu_from_bgrx_edge_dv_8u_namespace::impl::p(pLoadMCU);
}

void qvLoad411MCUFromUYVYImage_DV(const QV_LOAD_MCU* pLoadMCU)
{
    qv_load_411_mcu_from_uyvy_dv_8u_namespace::impl::p(pLoadMCU);
}

void qvLoad411MCUFromUYVYImageEdge_DV(const QV_LOAD_MCU* pLoadMCU)
{
    qv_load_411_mcu_from_uyvy_edge_dv_8u_namespace::impl::p(pLoadMCU);
}

void qvLoad411MCUFromY16Image_DV(const QV_LOAD_MCU* pLoadMCU)
{
    // Y16 rows come in groups of 32 bytes for 16 pixels, 16 Y then 8 U and 8 V. A 32-pixel row
    // spans two groups, which puts the luma of pixel 20 at byte 36.
    qv_load_411_mcu_from_y16_dv_8u_namespace::impl::p(pLoadMCU);
}

void qvLoad411MCUFromY16ImageEdge_DV(const QV_LOAD_MCU* pLoadMCU)
{
    qv_load_411_mcu_from_y16_edge_dv_8u_namespace::impl::p(pLoadMCU);
}

void qvLoad411MCUFromYUY2Image_DV(const QV_LOAD_MCU* pLoadMCU)
{
    qv_load_411_mcu_from_yuy2_dv_8u_namespace::impl::p(pLoadMCU);
}

void qvLoad411MCUFromYUY2ImageEdge_DV(const QV_LOAD_MCU* pLoadMCU)
{
    qv_load_411_mcu_from_yuy2_edge_dv_8u_namespace::impl::p(pLoadMCU);
}

void qvLoad411MCUFromYVYUImage_DV(const QV_LOAD_MCU* pLoadMCU)
{
    qv_load_411_mcu_from_yvyu_dv_8u_namespace::impl::p(pLoadMCU);
}

void qvLoad411MCUFromYVYUImageEdge_DV(const QV_LOAD_MCU* pLoadMCU)
{
    qv_load_411_mcu_from_yvyu_edge_dv_8u_namespace::impl::p(pLoadMCU);
}
