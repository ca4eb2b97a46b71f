/*
 * Saves a DV 4:2:2 macroblock as YUY2 by instantiating the shared block walk for one layout.
 */
#include "qv_codec/save_mcu/qv_codec_save_mcu_model.h"
#include "qv_codec/save_mcu/qv_codec_save_mcu_rows.h"

using namespace QuovantSoftware::codec::save_model;

void qv_save_422_mcu_to_yuy2_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU)
{
    // The size is fixed here, so the record's width and height are not read.
    save_blocks<out::yuy2, blocks::dv422>(pSaveMCU, 16, 8);
}
