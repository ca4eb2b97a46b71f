/*
 * Scalar YVYU load for 4:1:1, its size fixed, so width and height are not read.
 */
#include "qv_codec/load_mcu/qv_codec_load_mcu_model.h"
#include "qv_codec/load_mcu/qv_codec_load_mcu_rows.h"

using namespace QuovantSoftware::codec::load_model;

// A whole 32x8 macroblock.
void qv_load_411_mcu_from_yvyu_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU)
{
    load_411_dv<source::yvyu>(pLoadMCU);
}
