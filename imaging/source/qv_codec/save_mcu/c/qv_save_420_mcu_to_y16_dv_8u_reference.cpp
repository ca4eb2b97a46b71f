/*
 * Saves a 16x16 DV 4:2:0 macroblock as Y16, 32 bytes a row, through the shared model.
 */
#include "qv_codec/save_mcu/qv_codec_save_mcu_model.h"
#include "qv_codec/save_mcu/qv_codec_save_mcu_rows.h"

using namespace QuovantSoftware::codec::save_model;

void qv_save_420_mcu_to_y16_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU)
{
    save_420_dv<out::y16>(pSaveMCU);
}
