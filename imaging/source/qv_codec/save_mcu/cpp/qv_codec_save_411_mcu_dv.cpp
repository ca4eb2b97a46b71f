// MCU save entry points, DV 4:1:1, ordinary 32x8 and edge 16x16 macroblocks.
#include "qv_codec/qv_codec_save_mcu.h"
#include "qv_codec/qv_codec_dispatch.h"
#include "qv_codec/save_mcu/qv_codec_save_mcu_families.h"

using namespace QuovantSoftware::codec;

// Nothing is tested before the jump through impl::p: a DV macroblock has one size, and the model's
// walk ignores width and height. The target must hold 8 rows of 32 pixels, 96 bytes each in BGR.
void qvSave411MCUToBGRImage_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_411_mcu_to_bgr_dv_8u_namespace::impl::p(pSaveMCU);
}

// The edge shape needs 16 rows of 48 bytes, so swapping the two entry points would write outside
// the intended area.
void qvSave411MCUToBGRImageEdge_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_411_mcu_to_bgr_edge_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave411MCUToBGRAImage_DV(const QV_SAVE_MCU* pSaveMCU)
{
    // DV saves pass no alpha plane, so BGRA goes to the bgr0 family, whose fourth byte is 255.
    qv_save_411_mcu_to_bgr0_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave411MCUToBGRAImageEdge_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_411_mcu_to_bgr0_edge_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave411MCUToUYVYImage_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_411_mcu_to_uyvy_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave411MCUToUYVYImageEdge_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_411_mcu_to_uyvy_edge_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave411MCUToYUY2Image_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_411_mcu_to_yuy2_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave411MCUToYUY2ImageEdge_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_411_mcu_to_yuy2_edge_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave411MCUToYVYUImage_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_411_mcu_to_yvyu_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave411MCUToYVYUImageEdge_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_411_mcu_to_yvyu_edge_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave411MCUToY16Image_DV(const QV_SAVE_MCU* pSaveMCU)
{
    // 32 pixels make two 16-pixel groups, 64 bytes a row.
    qv_save_411_mcu_to_y16_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave411MCUToY16ImageEdge_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_411_mcu_to_y16_edge_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave411MCUToY41PImage_DV(const QV_SAVE_MCU* pSaveMCU)
{
    // Four groups of 8 pixels at 12 bytes each make 48 bytes a row.
    qv_save_411_mcu_to_y41p_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave411MCUToY41PImageEdge_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_411_mcu_to_y41p_edge_dv_8u_namespace::impl::p(pSaveMCU);
}
