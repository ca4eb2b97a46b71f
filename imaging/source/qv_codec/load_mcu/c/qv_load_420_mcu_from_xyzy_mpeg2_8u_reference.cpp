/*
 * Scalar MPEG-2 4:2:0 load that picks the packed byte order from colorFormat on each call.
 */
#include "qv_codec/load_mcu/qv_codec_load_mcu_model.h"
#include "qv_codec/load_mcu/qv_codec_load_mcu_rows.h"

using namespace QuovantSoftware::codec::load_model;

void qv_load_420_mcu_from_xyzy_mpeg2_8u_reference(const QV_LOAD_MCU* pLoadMCU)
{
    load_420_xyzy_mpeg2(pLoadMCU);
}
