// The SSSE3 rows of the MCU saves, on the 128-bit vectors of
// qv_codec_save_mcu_skeleton.h with byte shuffles. One unit holds an
// instruction set's rows: its name gives them their compiler options.

#include "qv_codec/save_mcu/asm/qv_codec_save_mcu_skeleton.h"

// Nothing here checks the processor, so the caller must know it has SSSE3. The shuffle zeroes the
// top 4 bytes of each 12-byte group, which lets neighbouring groups be shifted and ORed into three
// full vectors.
void qv_save_411_mcu_to_bgr_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::ssse3, Shape::dv411, Out::bgr>(pSaveMCU);
}

void qv_save_411_mcu_to_bgr_edge_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::ssse3, Shape::dv411edge, Out::bgr>(pSaveMCU);
}

// The shuffle interleaves column bytes with their means, giving the same bytes as the SSE2 unpack.
void qv_save_411_mcu_to_uyvy_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::ssse3, Shape::dv411, Out::uyvy>(pSaveMCU);
}

void qv_save_411_mcu_to_uyvy_edge_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::ssse3, Shape::dv411edge, Out::uyvy>(pSaveMCU);
}

void qv_save_411_mcu_to_y16_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::ssse3, Shape::dv411, Out::y16>(pSaveMCU);
}

void qv_save_411_mcu_to_y16_edge_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::ssse3, Shape::dv411edge, Out::y16>(pSaveMCU);
}

void qv_save_411_mcu_to_yuy2_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::ssse3, Shape::dv411, Out::yuy2>(pSaveMCU);
}

void qv_save_411_mcu_to_yuy2_edge_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::ssse3, Shape::dv411edge, Out::yuy2>(pSaveMCU);
}

void qv_save_411_mcu_to_yvyu_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::ssse3, Shape::dv411, Out::yvyu>(pSaveMCU);
}

void qv_save_411_mcu_to_yvyu_edge_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::ssse3, Shape::dv411edge, Out::yvyu>(pSaveMCU);
}

// Where two chroma lines meet, four clamped samples are summed and scaled by 32: the extremes are
// 4 * 255 * 32 = 32640 and 4 * -256 * 32 = -32768, which just fit 16 bits.
void qv_save_420_mcu_to_bgr_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::ssse3, Shape::dv420, Out::bgr>(pSaveMCU);
}

void qv_save_420_mcu_to_bgr_mjpg_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::ssse3, Shape::mjpg420, Out::bgr>(pSaveMCU);
}

void qv_save_422_mcu_to_bgr_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::ssse3, Shape::dv422, Out::bgr>(pSaveMCU);
}

// Writes at most 8 rows, fewer when the height is smaller.
void qv_save_422_mcu_to_bgr_mjpg_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::ssse3, Shape::mjpg422, Out::bgr>(pSaveMCU);
}

// Centring must come before the pair sums, since the chroma terms expect samples around zero.
void qv_save_422_mcu_to_bgr_mpeg2_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::ssse3, Shape::mpeg2_422, Out::bgr>(pSaveMCU);
}
