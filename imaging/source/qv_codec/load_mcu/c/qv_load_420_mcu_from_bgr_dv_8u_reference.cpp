/*
 * Scalar BGR load for DV 4:2:0, with chroma summed over two neighbouring pixels of one row.
 */
#include "qv_codec/load_mcu/qv_codec_load_mcu_model.h"
#include "qv_codec/load_mcu/qv_codec_load_mcu_rows.h"

using namespace QuovantSoftware::codec::load_model;

// A whole 16x16 macroblock.
void qv_load_420_mcu_from_bgr_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU)
{
    load_420_dv<source::bgr>(pLoadMCU);
}
