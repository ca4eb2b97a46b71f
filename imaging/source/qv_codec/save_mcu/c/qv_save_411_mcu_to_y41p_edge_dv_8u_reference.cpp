/*
 * Saves a 16x16 edge macroblock as Y41P by instantiating the shared model's edge walk.
 */
#include "qv_codec/save_mcu/qv_codec_save_mcu_model.h"
#include "qv_codec/save_mcu/qv_codec_save_mcu_rows.h"

using namespace QuovantSoftware::codec::save_model;

void qv_save_411_mcu_to_y41p_edge_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU)
{
    save_411_edge_dv<out::y41p>(pSaveMCU);
}
