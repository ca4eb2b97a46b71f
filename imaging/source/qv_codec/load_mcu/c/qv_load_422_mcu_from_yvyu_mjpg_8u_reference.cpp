/*
 * Scalar YVYU load for motion JPEG that accepts narrow areas and leaves block rows past height
 * unwritten.
 */
#include "qv_codec/load_mcu/qv_codec_load_mcu_model.h"
#include "qv_codec/load_mcu/qv_codec_load_mcu_rows.h"

using namespace QuovantSoftware::codec::load_model;

void qv_load_422_mcu_from_yvyu_mjpg_8u_reference(const QV_LOAD_MCU* pLoadMCU)
{
    load_422<source::yvyu, layout422::mjpg>(pLoadMCU, pLoadMCU->width, pLoadMCU->height);
}
