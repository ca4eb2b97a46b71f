// The SSSE3 rows of the MCU loads (named sse3s, their processor mask), each
// the 128-bit loads of qv_codec_load_mcu_skeleton.h for its source and block
// shape, one image row a step unless said. One unit holds an instruction
// set's rows: its name gives them their compiler options.

#include "qv_codec/load_mcu/asm/qv_codec_load_mcu_skeleton.h"

void qv_load_411_mcu_from_bgr_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    // Going by the scalar model, 32 pixels of a row spread over four luma blocks: pixel 19 of row
    // 2 lands at 64 * 2 + 8 * 2 + 3 = 147. One Cr and one Cb sample stand for four pixels.
    load_mcu<Isa::ssse3, Src::bgr, Shape::dv411>(pLoadMCU);
}

void qv_load_411_mcu_from_bgr_edge_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    // The edge shape takes 16 rows of 16 pixels, so the source must be readable for twice as many
    // rows as in the 32x8 shape. In the model, pixel 10 of row 9 goes to 64 * 3 + 8 + 2 = 202.
    load_mcu<Isa::ssse3, Src::bgr, Shape::dv411edge>(pLoadMCU);
}

void qv_load_411_mcu_from_bgrx_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    // Pixels are four bytes apart and the model's reader leaves the fourth byte out of luma and
    // chroma.
    load_mcu<Isa::ssse3, Src::bgrx, Shape::dv411>(pLoadMCU);
}

void qv_load_411_mcu_from_bgrx_edge_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::bgrx, Shape::dv411edge>(pLoadMCU);
}

void qv_load_411_mcu_from_uyvy_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    // Chroma comes ready made in this source; the model averages two neighbouring pairs with
    // halves going up, then centres: 100 and 103 give 102, stored as -26.
    load_mcu<Isa::ssse3, Src::uyvy, Shape::dv411>(pLoadMCU);
}

void qv_load_411_mcu_from_uyvy_edge_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::uyvy, Shape::dv411edge>(pLoadMCU);
}

void qv_load_411_mcu_from_yuy2_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::yuy2, Shape::dv411>(pLoadMCU);
}

void qv_load_411_mcu_from_yuy2_edge_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::yuy2, Shape::dv411edge>(pLoadMCU);
}

void qv_load_411_mcu_from_yvyu_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::yvyu, Shape::dv411>(pLoadMCU);
}

void qv_load_411_mcu_from_yvyu_edge_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::yvyu, Shape::dv411edge>(pLoadMCU);
}

void qv_load_420_mcu_from_bgr_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    // Chroma rows alternate in twos: in the model row 6 has bit 1 set, so its Cb goes to 320 + 8 *
    // 2 = 336 and its Cr is dropped.
    load_mcu<Isa::ssse3, Src::bgr, Shape::dv420>(pLoadMCU);
}

void qv_load_420_mcu_from_bgrx_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::bgrx, Shape::dv420>(pLoadMCU);
}

void qv_load_422_mcu_from_bgr_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    // A 16x8 area into four blocks, with Cr at 128 ahead of Cb at 192.
    load_mcu<Isa::ssse3, Src::bgr, Shape::dv422>(pLoadMCU);
}

void qv_load_422_mcu_from_bgrx_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::bgrx, Shape::dv422>(pLoadMCU);
}

void qv_load_422_mcu_from_uyvy_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::uyvy, Shape::dv422>(pLoadMCU);
}

void qv_load_422_mcu_from_yuy2_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::yuy2, Shape::dv422>(pLoadMCU);
}

void qv_load_422_mcu_from_yvyu_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::yvyu, Shape::dv422>(pLoadMCU);
}

void qv_load_422_mcu_from_bgr_mjpg_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    // Same four blocks as the DV shape but with Cb at 128 and Cr at 192, so swapping the two
    // shapes would swap the colours.
    load_mcu<Isa::ssse3, Src::bgr, Shape::mjpg422>(pLoadMCU);
}

void qv_load_422_mcu_from_bgra_mjpg_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    // The bgra source also fills pbAlpha in the model, 16 bytes a row at alphaStep, which the bgrx
    // one leaves alone.
    load_mcu<Isa::ssse3, Src::bgra, Shape::mjpg422>(pLoadMCU);
}

void qv_load_422_mcu_from_bgrx_mjpg_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::bgrx, Shape::mjpg422>(pLoadMCU);
}

void qv_load_422_mcu_from_uyvy_mjpg_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::uyvy, Shape::mjpg422>(pLoadMCU);
}

void qv_load_422_mcu_from_yuy2_mjpg_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::yuy2, Shape::mjpg422>(pLoadMCU);
}

void qv_load_422_mcu_from_yvyu_mjpg_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::yvyu, Shape::mjpg422>(pLoadMCU);
}

// A pair of image rows a step.
void qv_load_420_mcu_from_xyzy_mpeg2_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    // No source argument here: the packed order is a run-time matter, named by colorFormat.
    load_xyzy(pLoadMCU);
}

void qv_load_422_mcu_from_bgr_mpeg2_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    // The MPEG-2 layout puts chroma at 256 and 320 and adds 128 to the centred samples.
    load_mcu<Isa::ssse3, Src::bgr, Shape::mpeg2_422>(pLoadMCU);
}

void qv_load_422_mcu_from_bgrx_mpeg2_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::bgrx, Shape::mpeg2_422>(pLoadMCU);
}

void qv_load_422_mcu_from_uyvy_mpeg2_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::uyvy, Shape::mpeg2_422>(pLoadMCU);
}

void qv_load_422_mcu_from_yuy2_mpeg2_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::yuy2, Shape::mpeg2_422>(pLoadMCU);
}

void qv_load_422_mcu_from_yvyu_mpeg2_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU)
{
    load_mcu<Isa::ssse3, Src::yvyu, Shape::mpeg2_422>(pLoadMCU);
}
