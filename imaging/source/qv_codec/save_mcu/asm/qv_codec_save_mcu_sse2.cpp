// The SSE2 rows of the MCU saves, on the 128-bit vectors of
// qv_codec_save_mcu_skeleton.h, but the DV 4:2:0 BGR0 row, which keeps its own
// unit. One unit holds an instruction set's rows: its name gives them their
// compiler options.

#include "qv_codec/save_mcu/asm/qv_codec_save_mcu_skeleton.h"

// Writes 32 by 8 pixels, 128 bytes a row, the fourth byte of each pixel 255. These stores can
// stream, so a caller handing the area to another thread needs its own sfence first.
void qv_save_411_mcu_to_bgr0_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv411, Out::bgr0>(pSaveMCU);
}

// The right half of the segment goes 8 rows below the left, so the area must hold 16 rows of 16
// pixels.
void qv_save_411_mcu_to_bgr0_edge_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv411edge, Out::bgr0>(pSaveMCU);
}

// Chroma is interpolated across the segment: columns 10 and 20 give pixels 0 to 3 the weighted
// sums 40, 50, 60 and 70, and times 32 these are 128 times 10, 12.5, 15 and 17.5.
void qv_save_411_mcu_to_bgr_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv411, Out::bgr>(pSaveMCU);
}

// The last column of each band is its own neighbour, so pixels 12 to 15 get flat chroma and
// nothing crosses between bands.
void qv_save_411_mcu_to_bgr_edge_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv411edge, Out::bgr>(pSaveMCU);
}

// Odd pairs take a mean that rounds up: chroma bytes 10 and 13 give 12.
void qv_save_411_mcu_to_uyvy_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv411, Out::uyvy>(pSaveMCU);
}

// streams() is false for the edge shape here, so even a 64-byte aligned area gets ordinary aligned
// stores.
void qv_save_411_mcu_to_uyvy_edge_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv411edge, Out::uyvy>(pSaveMCU);
}

// Planar only within 16 pixels: 16 luma, 8 Cb and 8 Cr bytes, then the next 16 pixels start at
// byte 32.
void qv_save_411_mcu_to_y16_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv411, Out::y16>(pSaveMCU);
}

void qv_save_411_mcu_to_y16_edge_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv411edge, Out::y16>(pSaveMCU);
}

// The row goes out in 8-byte stores that need no alignment, so save_mcu takes the unaligned path
// whatever the pointer.
void qv_save_411_mcu_to_y41p_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv411, Out::y41p>(pSaveMCU);
}

void qv_save_411_mcu_to_y41p_edge_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv411edge, Out::y41p>(pSaveMCU);
}

void qv_save_411_mcu_to_yuy2_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv411, Out::yuy2>(pSaveMCU);
}

void qv_save_411_mcu_to_yuy2_edge_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv411edge, Out::yuy2>(pSaveMCU);
}

void qv_save_411_mcu_to_yvyu_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv411, Out::yvyu>(pSaveMCU);
}

void qv_save_411_mcu_to_yvyu_edge_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv411edge, Out::yvyu>(pSaveMCU);
}

// Two rows share each chroma row, so the height must be even: height 6 makes three steps, on
// chroma rows 0 to 2.
void qv_save_420_mcu_to_bgr0_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mjpg420, Out::bgr0>(pSaveMCU);
}

void qv_save_420_mcu_to_bgr_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv420, Out::bgr>(pSaveMCU);
}

void qv_save_420_mcu_to_bgr_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mjpg420, Out::bgr>(pSaveMCU);
}

// Both planes share imageStep, and one misaligned plane pointer moves both to unaligned stores.
void qv_save_420_mcu_to_dv12_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_dv12(pSaveMCU);
}

// Where a row has a single chroma line, it is averaged with itself, which leaves its bytes
// unchanged.
void qv_save_420_mcu_to_uyvy_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv420, Out::uyvy>(pSaveMCU);
}

void qv_save_420_mcu_to_uyvy_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mjpg420, Out::uyvy>(pSaveMCU);
}

void qv_save_420_mcu_to_y16_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv420, Out::y16>(pSaveMCU);
}

void qv_save_420_mcu_to_yuy2_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv420, Out::yuy2>(pSaveMCU);
}

void qv_save_420_mcu_to_yuy2_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mjpg420, Out::yuy2>(pSaveMCU);
}

void qv_save_420_mcu_to_yvyu_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv420, Out::yvyu>(pSaveMCU);
}

void qv_save_420_mcu_to_yvyu_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mjpg420, Out::yvyu>(pSaveMCU);
}

// Alpha is 255 and pbAlpha is not read. Both pixels of a pair repeat its chroma bytes.
void qv_save_422_mcu_to_0yuv_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mjpg422, Out::zyuv>(pSaveMCU);
}

// Loads 16 bytes a row from pbAlpha, at any alignment, so all 16 must be readable.
void qv_save_422_mcu_to_ayuv_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mjpg422, Out::ayuv>(pSaveMCU);
}

// The Cr block comes before Cb in this shape, and 8 rows are written whatever the height.
void qv_save_422_mcu_to_bgr0_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv422, Out::bgr0>(pSaveMCU);
}

void qv_save_422_mcu_to_bgr0_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mjpg422, Out::bgr0>(pSaveMCU);
}

// These samples already carry the 128 offset, so it is taken off before the colour maths: 400
// clamps to 383 and becomes 255.
void qv_save_422_mcu_to_bgr0_mpeg2_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mpeg2_422, Out::bgr0>(pSaveMCU);
}

// 128-bit vectors, streaming stores on 64-byte areas.
void qv_save_422_mcu_to_bgr0_non_temporal_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    // A 64-byte aligned pointer with a step of 96 fails the test for 64, and save_mcu then picks
    // aligned stores.
    save_mcu_non_temporal<Isa::sse2, Shape::mjpg422, Out::bgr0>(pSaveMCU);
}

void qv_save_422_mcu_to_bgr_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv422, Out::bgr>(pSaveMCU);
}

void qv_save_422_mcu_to_bgr_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mjpg422, Out::bgr>(pSaveMCU);
}

void qv_save_422_mcu_to_bgr_mpeg2_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mpeg2_422, Out::bgr>(pSaveMCU);
}

void qv_save_422_mcu_to_bgra_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mjpg422, Out::bgra>(pSaveMCU);
}

// 128-bit vectors, streaming stores on 64-byte areas.
void qv_save_422_mcu_to_bgra_non_temporal_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu_non_temporal<Isa::sse2, Shape::mjpg422, Out::bgra>(pSaveMCU);
}

void qv_save_422_mcu_to_uyvy_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv422, Out::uyvy>(pSaveMCU);
}

void qv_save_422_mcu_to_uyvy_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mjpg422, Out::uyvy>(pSaveMCU);
}

// No 128 is added here; packing alone saturates, so 300 becomes 255 and -5 becomes 0.
void qv_save_422_mcu_to_uyvy_mpeg2_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mpeg2_422, Out::uyvy>(pSaveMCU);
}

void qv_save_422_mcu_to_y160_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mjpg422, Out::y160>(pSaveMCU);
}

void qv_save_422_mcu_to_y16_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv422, Out::y16>(pSaveMCU);
}

void qv_save_422_mcu_to_y16_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mjpg422, Out::y16>(pSaveMCU);
}

void qv_save_422_mcu_to_y16_mpeg2_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mpeg2_422, Out::y16>(pSaveMCU);
}

// The alpha row sits between the luma and the chroma bytes.
void qv_save_422_mcu_to_y16a_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mjpg422, Out::y16a>(pSaveMCU);
}

void qv_save_422_mcu_to_yuy2_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv422, Out::yuy2>(pSaveMCU);
}

void qv_save_422_mcu_to_yuy2_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mjpg422, Out::yuy2>(pSaveMCU);
}

void qv_save_422_mcu_to_yuy2_mpeg2_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mpeg2_422, Out::yuy2>(pSaveMCU);
}

void qv_save_422_mcu_to_yvyu_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::dv422, Out::yvyu>(pSaveMCU);
}

void qv_save_422_mcu_to_yvyu_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mjpg422, Out::yvyu>(pSaveMCU);
}

void qv_save_422_mcu_to_yvyu_mpeg2_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU)
{
    save_mcu<Isa::sse2, Shape::mpeg2_422, Out::yvyu>(pSaveMCU);
}
