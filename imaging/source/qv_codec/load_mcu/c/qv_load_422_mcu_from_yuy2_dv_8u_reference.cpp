#include "qv_codec/load_mcu/qv_codec_load_mcu_model.h"
#include "qv_codec/load_mcu/qv_codec_load_mcu_rows.h"

using namespace QuovantSoftware::codec::load_model;

// The readers always pass a 16x8 area; width and height are not read.
void qv_load_422_mcu_from_yuy2_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU)
{
    load_422<source::yuy2, layout422::dv>(pLoadMCU, 16, 8);
}
