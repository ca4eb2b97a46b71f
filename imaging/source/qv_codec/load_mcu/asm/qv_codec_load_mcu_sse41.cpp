// The SSE4.1 rows of the MCU loads, each the 128-bit loads of
// qv_codec_load_mcu_skeleton.h for its source and block shape, one image
// row a step. One unit holds an instruction set's rows: its name gives them
// their compiler options.

#include "qv_codec/load_mcu/asm/qv_codec_load_mcu_skeleton.h"

void qv_load_411_mcu_from_y16_dv_8u_sse41_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::sse41, Src::y16, Shape::dv411>(pLoadMCU);
}

void qv_load_411_mcu_from_y16_edge_dv_8u_sse41_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::sse41, Src::y16, Shape::dv411edge>(pLoadMCU);
}

void qv_load_420_mcu_from_y16_dv_8u_sse41_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::sse41, Src::y16, Shape::dv420>(pLoadMCU);
}
