// Signatures and rows of the MCU save families: one record in, the image
// area written. The only header the asm/ units of these families see.
#pragma once

#include "qv_codec/qv_codec_records.h"

namespace qv_save_411_mcu_to_bgr_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// The record is the whole contract: samples, destination, steps and size all travel inside
// pSaveMCU. The const pointer means a row writes through the pointers the record holds, not into
// the record. The benchmark leans on this, filling one record and then changing just pbImage[0]
// and pbImage[1] between calls. The void result carries no status, so the record must be complete
// before the call.
void qv_save_411_mcu_to_bgr_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
// The rows are global functions with C++ linkage, so the parameter types are part of the symbol.
// If a declaration changes without its definition, callers still compile and the mismatch surfaces
// at link time, because the definition has become a different overload.
void qv_save_411_mcu_to_bgr_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
// Running a row on a processor without its instructions ends in an illegal-instruction fault, not
// an error return. The benchmark therefore tests can_execute with the row's requiredCpu before it
// registers that row, and a direct caller needs an equivalent check.
void qv_save_411_mcu_to_bgr_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_411_mcu_to_bgr_edge_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// The edge form has the same signature as the plain one, so the compiler accepts either in place
// of the other and the caller must choose. Edge families are declared for 411 input alone, each
// with the same set of rows as its plain counterpart.
void qv_save_411_mcu_to_bgr_edge_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_bgr_edge_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_bgr_edge_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_411_mcu_to_bgr0_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// Row sets differ by destination: for 411 input, bgr has an sse3s row while bgr0 stops at sse2.
// Code that picks a row has to look at the family's own set and not assume one from a neighbour.
void qv_save_411_mcu_to_bgr0_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_bgr0_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_411_mcu_to_bgr0_edge_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_411_mcu_to_bgr0_edge_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_bgr0_edge_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_411_mcu_to_uyvy_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// The benchmark names a run "save/", family, "/", short row name, and record_save_mcu_run splits
// it at the first slash from offset 5. With the 29-character family qv_save_411_mcu_to_uyvy_dv_8u
// that slash is at 34, so substr(5, 29) gives the family back. A slash inside a family name would
// break the split.
void qv_save_411_mcu_to_uyvy_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_uyvy_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_uyvy_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_411_mcu_to_uyvy_edge_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_411_mcu_to_uyvy_edge_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_uyvy_edge_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_uyvy_edge_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_411_mcu_to_yuy2_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// The record also has a colorFormat field. The benchmark sets it to QV_FORMAT_YUY2 whichever
// family it times, so its figures cover that one setting.
void qv_save_411_mcu_to_yuy2_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_yuy2_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_yuy2_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_411_mcu_to_yuy2_edge_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_411_mcu_to_yuy2_edge_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_yuy2_edge_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_yuy2_edge_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_411_mcu_to_yvyu_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// UYVY, YUY2 and YVYU all take two bytes per pixel, 32 bytes for 16 pixels, and differ just in
// byte order. Calling the wrong one of the three therefore shows up as wrong colours or
// brightness, not as an overrun.
void qv_save_411_mcu_to_yvyu_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_yvyu_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_yvyu_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_411_mcu_to_yvyu_edge_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_411_mcu_to_yvyu_edge_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_yvyu_edge_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_yvyu_edge_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_411_mcu_to_y16_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// imageStep counts bytes, not pixels: the benchmark passes 1920 * 4 = 7680 and uses the same value
// to offset a byte pointer. As 7680 is a multiple of 64, each image row starts at the same offset
// within a 64-byte block.
void qv_save_411_mcu_to_y16_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_y16_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_y16_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_411_mcu_to_y16_edge_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_411_mcu_to_y16_edge_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_y16_edge_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_y16_edge_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_411_mcu_to_y41p_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// function_t can keep one short name for each family because it lives in that family's namespace.
// The rows themselves are outside it, so they are called unqualified.
void qv_save_411_mcu_to_y41p_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_y41p_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_411_mcu_to_y41p_edge_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_411_mcu_to_y41p_edge_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_411_mcu_to_y41p_edge_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_420_mcu_to_bgr_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// A 4:2:0 MCU has four 8x8 luma blocks, 4 * 64 = 256 samples, and the benchmark points psMCUChroma
// at mcu + 256, just past them. Luma and chroma have separate pointers in the record, so both must
// be set.
void qv_save_420_mcu_to_bgr_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_420_mcu_to_bgr_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_420_mcu_to_bgr_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_420_mcu_to_bgr0_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// The benchmark places 60 MCUs across, 128 bytes apart, and starts the next line of MCUs 16 rows
// lower. Call 61 thus lands at 1 * 128 + 1 * 16 * 7680 = 123008 bytes, and the 240 calls fill four
// such lines, 64 rows in all.
void qv_save_420_mcu_to_bgr0_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_420_mcu_to_bgr0_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_420_mcu_to_uyvy_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_420_mcu_to_uyvy_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_420_mcu_to_uyvy_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_420_mcu_to_yuy2_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_420_mcu_to_yuy2_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_420_mcu_to_yuy2_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_420_mcu_to_yvyu_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_420_mcu_to_yvyu_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_420_mcu_to_yvyu_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_420_mcu_to_y16_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_420_mcu_to_y16_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_420_mcu_to_y16_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_420_mcu_to_dv12_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// pbImage is an array, and the benchmark supplies pbImage[1] from a separate 8-row buffer, moving
// 16 bytes per MCU. That offset does not depend on the line of MCUs, so calls 0 and 60 both
// receive offset 0.
void qv_save_420_mcu_to_dv12_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_420_mcu_to_dv12_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_420_mcu_to_bgr_mjpg_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// The mjpg and dv families for 420 input share a signature, so nothing but the function name
// separates them. A mix-up between the two compiles without a diagnostic.
void qv_save_420_mcu_to_bgr_mjpg_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_420_mcu_to_bgr_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_420_mcu_to_bgr_mjpg_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_420_mcu_to_bgr0_mjpg_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_420_mcu_to_bgr0_mjpg_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_420_mcu_to_bgr0_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_420_mcu_to_uyvy_mjpg_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_420_mcu_to_uyvy_mjpg_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_420_mcu_to_uyvy_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_420_mcu_to_yuy2_mjpg_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// Samples are signed 16-bit. The benchmark feeds values from -200 to 199, which goes beyond the
// signed 8-bit range, and seeds its generator with a constant so that each run times the same
// samples.
void qv_save_420_mcu_to_yuy2_mjpg_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_420_mcu_to_yuy2_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_420_mcu_to_yvyu_mjpg_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_420_mcu_to_yvyu_mjpg_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_420_mcu_to_yvyu_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_bgr_mjpg_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_422_mcu_to_bgr_mjpg_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_bgr_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
// The benchmark aligns the samples and alpha to 64 bytes, but the image comes from a std::vector
// with no such promise. A wide row that used aligned stores on pbImage could fault there.
void qv_save_422_mcu_to_bgr_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU);
// Rows for avx512bw are declared just for bgr, bgra and bgr0 from 422 mjpg input.
void qv_save_422_mcu_to_bgr_mjpg_8u_avx512bw_asm(const QV_SAVE_MCU* pSaveMCU);
// Declaration order is no ranking, as this row follows avx512bw. The benchmark's table is ordered
// by short name, since its results sit in a std::map.
void qv_save_422_mcu_to_bgr_mjpg_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_bgra_mjpg_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// Alpha comes through the same record, as pbAlpha and alphaStep. The benchmark supplies 8 rows of
// 16 bytes with a step of 16, one byte for each pixel of its 16 by 8 area.
void qv_save_422_mcu_to_bgra_mjpg_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_bgra_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_bgra_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_bgra_mjpg_8u_avx512bw_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_bgr0_mjpg_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_422_mcu_to_bgr0_mjpg_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_bgr0_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_bgr0_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_bgr0_mjpg_8u_avx512bw_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_ayuv_mjpg_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_422_mcu_to_ayuv_mjpg_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_ayuv_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_ayuv_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_0yuv_mjpg_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_422_mcu_to_0yuv_mjpg_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_0yuv_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_0yuv_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_uyvy_mjpg_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// One benchmark iteration is 240 calls, so 48000 ns per iteration is recorded as 200 ns per MCU.
// Against a reference at 600 ns that prints as 3.00x. If the reference was not run, the family's
// rows are left out of the table.
void qv_save_422_mcu_to_uyvy_mjpg_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_uyvy_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_uyvy_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_yuy2_mjpg_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_422_mcu_to_yuy2_mjpg_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_yuy2_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_yuy2_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_yvyu_mjpg_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_422_mcu_to_yvyu_mjpg_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_yvyu_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_yvyu_mjpg_8u_avx2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_y16_mjpg_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_422_mcu_to_y16_mjpg_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_y16_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_y16a_mjpg_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// The 128 bytes between neighbouring MCUs leave 8 bytes for each of 16 pixels. A wider destination
// pixel would run into the next MCU's area in the benchmark.
void qv_save_422_mcu_to_y16a_mjpg_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_y16a_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_y160_mjpg_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_422_mcu_to_y160_mjpg_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_y160_mjpg_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_bgr_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// Timed rows of all families share one static set of buffers and overwrite each other's output.
// The benchmark compares no pixels, so it shows speed and says nothing about whether a row matches
// its reference.
void qv_save_422_mcu_to_bgr_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_bgr_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_bgr_dv_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_bgr0_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_422_mcu_to_bgr0_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_bgr0_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_uyvy_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_422_mcu_to_uyvy_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_uyvy_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_yuy2_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_422_mcu_to_yuy2_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_yuy2_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_yvyu_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_422_mcu_to_yvyu_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_yvyu_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_y16_dv_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_422_mcu_to_y16_dv_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_y16_dv_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_420_mcu_to_xyzy_mpeg2_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// This family declares a reference and no faster row. Registered that way it has one row, and the
// benchmark skips it because it requires more than one.
void qv_save_420_mcu_to_xyzy_mpeg2_8u_reference(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_bgr_mpeg2_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// Row sets also depend on the source kind: bgr from 422 input reaches avx512bw for mjpg, but has
// just sse2 and sse3s beside the reference for mpeg2 and dv.
void qv_save_422_mcu_to_bgr_mpeg2_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_bgr_mpeg2_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_bgr_mpeg2_8u_sse3s_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_bgr0_mpeg2_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_422_mcu_to_bgr0_mpeg2_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_bgr0_mpeg2_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_uyvy_mpeg2_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_422_mcu_to_uyvy_mpeg2_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_uyvy_mpeg2_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_yuy2_mpeg2_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_422_mcu_to_yuy2_mpeg2_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_yuy2_mpeg2_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_yvyu_mpeg2_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
void qv_save_422_mcu_to_yvyu_mpeg2_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_yvyu_mpeg2_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);

namespace qv_save_422_mcu_to_y16_mpeg2_8u_namespace {
using function_t = void (*)(const QV_SAVE_MCU* pSaveMCU);
}
// The benchmark selects families by the "qv_save_" prefix, so a family registered under another
// prefix would drop out of the timings with no message.
void qv_save_422_mcu_to_y16_mpeg2_8u_reference(const QV_SAVE_MCU* pSaveMCU);
void qv_save_422_mcu_to_y16_mpeg2_8u_sse2_asm(const QV_SAVE_MCU* pSaveMCU);
