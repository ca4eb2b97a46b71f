// MCU save entry points, DV 4:2:0.
#include "qv_codec/qv_codec_save_mcu.h"
#include "qv_codec/qv_codec_dispatch.h"
#include "qv_codec/save_mcu/qv_codec_save_mcu_families.h"

using namespace QuovantSoftware::codec;

// Called without a routing test: the model's walk writes the full 16x16 area whatever width and
// height say.
void qvSave420MCUToBGRImage_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_420_mcu_to_bgr_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave420MCUToBGRAImage_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_420_mcu_to_bgr0_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave420MCUToUYVYImage_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_420_mcu_to_uyvy_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave420MCUToYUY2Image_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_420_mcu_to_yuy2_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave420MCUToYVYUImage_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_420_mcu_to_yvyu_dv_8u_namespace::impl::p(pSaveMCU);
}

void qvSave420MCUToY16Image_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_420_mcu_to_y16_dv_8u_namespace::impl::p(pSaveMCU);
}

// The one DV 4:2:0 save with two targets: pbImage[0] takes 16 luma rows and pbImage[1] 8 rows of
// interleaved chroma, both stepped by imageStep, so both pointers must be set.
void qvSave420MCUToDV12Image_DV(const QV_SAVE_MCU* pSaveMCU)
{
    qv_save_420_mcu_to_dv12_dv_8u_namespace::impl::p(pSaveMCU);
}
