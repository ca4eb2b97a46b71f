// Signatures and rows of the MCU load families: one record in, the MCU
// (and for the alpha families the alpha rows) out. The only header the
// asm/ units of these families see.
#pragma once

#include "qv_codec/qv_codec_records.h"

namespace qv_load_411_mcu_from_bgr_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// The area is 96 bytes a line by 8 lines, 32 pixels of 3 bytes, and becomes 384 samples, or six
// blocks of 64. imageStep can be negative or unaligned (96 + 5 = 101 in the kernel check), so a
// row must not count on aligned lines.
void qv_load_411_mcu_from_bgr_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_bgr_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
// Has to agree with the reference bit for bit, rounding included: the check compares all 768 bytes
// of the MCU with no tolerance.
void qv_load_411_mcu_from_bgr_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_411_mcu_from_bgr_edge_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// Edge areas are half as wide and twice as tall: 48 bytes by 16 lines. Both shapes hold 256 pixels
// (32 x 8 or 16 x 16) and give 384 samples. A 720-pixel line takes 22 wide areas and leaves 16
// pixels, which is the width of this shape.
void qv_load_411_mcu_from_bgr_edge_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_bgr_edge_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_bgr_edge_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_411_mcu_from_bgrx_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
void qv_load_411_mcu_from_bgrx_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_bgrx_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_bgrx_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_411_mcu_from_bgrx_edge_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// 64 bytes by 16 lines. Using the 128-byte line of the wide family here would read 64 bytes too
// far, which on the last line can reach an inaccessible page.
void qv_load_411_mcu_from_bgrx_edge_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_bgrx_edge_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_bgrx_edge_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_411_mcu_from_uyvy_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// Packed 4:2:2 input, 64 bytes a line by 8 lines. Luma sits in the odd bytes here and in the even
// bytes of YUY2 and YVYU.
void qv_load_411_mcu_from_uyvy_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_uyvy_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_uyvy_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_411_mcu_from_uyvy_edge_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// 32 bytes by 16 lines, so two 16-byte loads cover a line exactly; a 16-byte load at byte 24 would
// end at 40, outside the line.
void qv_load_411_mcu_from_uyvy_edge_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_uyvy_edge_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_uyvy_edge_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_411_mcu_from_y16_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// Lines are 64 bytes, the same as for UYVY, so mixing up the two inputs stays in bounds and shows
// only as wrong samples.
void qv_load_411_mcu_from_y16_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_y16_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_y16_dv_8u_sse41_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_411_mcu_from_y16_edge_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// 16 lines are loaded whatever height says: the check draws a height of 0 to 8 separately for the
// reference and for the row, so output that depended on it would differ.
void qv_load_411_mcu_from_y16_edge_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_y16_edge_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_y16_edge_dv_8u_sse41_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_411_mcu_from_yuy2_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// Same 64 by 8 area as UYVY with the bytes of each pair exchanged; only the unpacking differs.
void qv_load_411_mcu_from_yuy2_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_yuy2_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_yuy2_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_411_mcu_from_yuy2_edge_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
void qv_load_411_mcu_from_yuy2_edge_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_yuy2_edge_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_yuy2_edge_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_411_mcu_from_yvyu_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// Differs from YUY2 in the order of the two chroma bytes. Confusing them leaves luma right and
// swaps the chroma blocks, which an all-zero or all-255 image cannot reveal but random bytes can.
void qv_load_411_mcu_from_yvyu_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_yvyu_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_yvyu_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_411_mcu_from_yvyu_edge_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// With a negative step the image pointer is at the highest line in memory and 15 more lie below
// it: at a step of -37 the last one starts 555 bytes before the pointer.
void qv_load_411_mcu_from_yvyu_edge_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_yvyu_edge_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_411_mcu_from_yvyu_edge_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_420_mcu_from_bgr_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// Takes the same 48 by 16 area as the 4:1:1 edge family, but chroma is halved both ways: 16 x 16
// pixels give four luma blocks and one 8 x 8 block for each chroma plane.
void qv_load_420_mcu_from_bgr_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_420_mcu_from_bgr_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_420_mcu_from_bgr_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_420_mcu_from_bgrx_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// 64 bytes by 16 lines, with the 4:2:0 sample layout of the BGR family.
void qv_load_420_mcu_from_bgrx_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_420_mcu_from_bgrx_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_420_mcu_from_bgrx_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_420_mcu_from_uyvy_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// The packed input has 8 x 16 chroma samples of each kind for this area and the MCU takes 8 x 8,
// so lines must be reduced vertically in exactly the way the reference does it.
void qv_load_420_mcu_from_uyvy_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_420_mcu_from_uyvy_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_420_mcu_from_y16_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
void qv_load_420_mcu_from_y16_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_420_mcu_from_y16_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_420_mcu_from_y16_dv_8u_sse41_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_420_mcu_from_yuy2_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// Reads 32 bytes by 16 lines, as the UYVY and YVYU families of this format do.
void qv_load_420_mcu_from_yuy2_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_420_mcu_from_yuy2_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_420_mcu_from_yvyu_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
void qv_load_420_mcu_from_yvyu_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_420_mcu_from_yvyu_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_bgr_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// A 4:2:2 MCU is 16 x 8 pixels: two luma and two chroma blocks, 256 samples. The area is 48 bytes
// by 8 lines, and the check runs this family at height 8 only.
void qv_load_422_mcu_from_bgr_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_bgr_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_bgr_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_bgrx_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
void qv_load_422_mcu_from_bgrx_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_bgrx_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_bgrx_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_uyvy_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
void qv_load_422_mcu_from_uyvy_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_uyvy_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_uyvy_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_y16_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// Unlike the other DV 4:2:2 families this one is held to height lines, 1 to 8. At height 3 just
// three 32-byte lines exist, so loading a fixed 8 would leave the area.
void qv_load_422_mcu_from_y16_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_y16_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_yuy2_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
void qv_load_422_mcu_from_yuy2_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_yuy2_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_yuy2_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_yvyu_dv_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
void qv_load_422_mcu_from_yvyu_dv_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_yvyu_dv_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_yvyu_dv_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_bgr_mjpg_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// height limits what may be read here, too. The MCU starts out as random bytes, so for a short
// area the samples of the absent lines must also end up as the reference leaves them.
void qv_load_422_mcu_from_bgr_mjpg_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_bgr_mjpg_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_bgr_mjpg_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_bgra_mjpg_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// Also writes 16 alpha bytes a line, alphaStep apart. At a step of 32 the 16 bytes between two
// alpha rows belong to the caller and must keep their contents.
void qv_load_422_mcu_from_bgra_mjpg_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_bgra_mjpg_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_bgra_mjpg_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_bgrx_mjpg_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// Reads the same 64-byte lines as the bgra family. The check still hands it an alpha buffer, which
// must end up as the reference leaves it.
void qv_load_422_mcu_from_bgrx_mjpg_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_bgrx_mjpg_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_bgrx_mjpg_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_uyvy_mjpg_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
void qv_load_422_mcu_from_uyvy_mjpg_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_uyvy_mjpg_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_uyvy_mjpg_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);
// One line is 32 bytes, a full AVX2 register. A step of 48 keeps 16-byte alignment but breaks
// 32-byte alignment on alternate lines, so testing the first line alone is not enough for aligned
// loads.
void qv_load_422_mcu_from_uyvy_mjpg_8u_avx2_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_yuy2_mjpg_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
void qv_load_422_mcu_from_yuy2_mjpg_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_yuy2_mjpg_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_yuy2_mjpg_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_yuy2_mjpg_8u_avx2_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_yvyu_mjpg_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
void qv_load_422_mcu_from_yvyu_mjpg_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_yvyu_mjpg_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_yvyu_mjpg_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_yvyu_mjpg_8u_avx2_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_y16_mjpg_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
void qv_load_422_mcu_from_y16_mjpg_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_y16_mjpg_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_y16a_mjpg_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// 48 bytes a line, one byte a pixel more than the 32 of y16, and alpha rows are written beside the
// MCU.
void qv_load_422_mcu_from_y16a_mjpg_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_y16a_mjpg_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_y16x_mjpg_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
void qv_load_422_mcu_from_y16x_mjpg_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_y16x_mjpg_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_420_mcu_from_xyzy_mpeg2_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// Puts 128 samples at psMCU[0] and the chroma rows in a separate buffer at psMCU[1]. colorFormat
// is an input here; the check also passes BGR and 0xFFFFFFFF, so the handling of other formats
// must match the reference as well.
void qv_load_420_mcu_from_xyzy_mpeg2_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_420_mcu_from_xyzy_mpeg2_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_420_mcu_from_xyzy_mpeg2_8u_avx2_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_bgr_mpeg2_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// MPEG-2 4:2:2 families are compared over 384 samples, not the 256 of DV and MJPG, so the store
// code of those families cannot be assumed to fit.
void qv_load_422_mcu_from_bgr_mpeg2_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_bgr_mpeg2_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_bgr_mpeg2_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_bgrx_mpeg2_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
void qv_load_422_mcu_from_bgrx_mpeg2_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_bgrx_mpeg2_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_bgrx_mpeg2_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_uyvy_mpeg2_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
void qv_load_422_mcu_from_uyvy_mpeg2_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_uyvy_mpeg2_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_uyvy_mpeg2_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_uyvy_mpeg2_8u_avx2_asm(const QV_LOAD_MCU* pLoadMCU);
// The line is only 32 bytes, so a full 64-byte load would run into the next line, or past the area
// on the last one.
void qv_load_422_mcu_from_uyvy_mpeg2_8u_avx512bwvl_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_yuy2_mpeg2_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
void qv_load_422_mcu_from_yuy2_mpeg2_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_yuy2_mpeg2_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_yuy2_mpeg2_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_yvyu_mpeg2_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
void qv_load_422_mcu_from_yvyu_mpeg2_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_yvyu_mpeg2_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_yvyu_mpeg2_8u_sse3s_asm(const QV_LOAD_MCU* pLoadMCU);

namespace qv_load_422_mcu_from_y16_mpeg2_8u_namespace {
using function_t = void (*)(const QV_LOAD_MCU* pLoadMCU);
}
// 32-byte lines, height of them, with the same 384-sample span as the other MPEG-2 4:2:2 families.
void qv_load_422_mcu_from_y16_mpeg2_8u_reference(const QV_LOAD_MCU* pLoadMCU);
void qv_load_422_mcu_from_y16_mpeg2_8u_sse2_asm(const QV_LOAD_MCU* pLoadMCU);
