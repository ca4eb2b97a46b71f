/*
 * Scalar YUY2 load of the 4:1:1 edge shape, with two chroma pairs averaged into one sample.
 */
#include "qv_codec/load_mcu/qv_codec_load_mcu_model.h"
#include "qv_codec/load_mcu/qv_codec_load_mcu_rows.h"

using namespace QuovantSoftware::codec::load_model;

// A whole 16x16 edge macroblock.
void qv_load_411_mcu_from_yuy2_edge_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU)
{
    load_411_edge_dv<source::yuy2>(pLoadMCU);
}
