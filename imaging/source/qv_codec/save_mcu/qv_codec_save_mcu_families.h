// The ladders of the MCU save families, rows in rising order.
#pragma once

#include "qv_codec/save_mcu/qv_codec_save_mcu_rows.h"
#include "qv_cpu_features/qv_kernel_dispatch.h"

// The family name is also the stem of the namespace the entry points call through, so renaming one
// breaks the other. Row 0 is the plain reference, and each later row needs the CPU level beside
// it. In the model, pixel 5 blends chroma columns 1 and 2 as 3 to 1, scaled by 32 to give 128
// times the mean.
QV_KERNEL_FAMILY(qv_save_411_mcu_to_bgr_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_bgr_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_bgr_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_bgr_dv_8u_sse3s_asm, eCpu_sse3s));

// Here a chroma segment is 4 columns, not 8. Pixel 13 would blend columns 3 and 4, but column 4
// belongs to the image row 8 lines below, so column 3 is repeated.
QV_KERNEL_FAMILY(qv_save_411_mcu_to_bgr_edge_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_bgr_edge_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_bgr_edge_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_bgr_edge_dv_8u_sse3s_asm, eCpu_sse3s));

// Four-byte pixels can be built with SSE2 interleaves alone; this ladder has no byte-shuffle row,
// unlike the three-byte BGR one.
QV_KERNEL_FAMILY(qv_save_411_mcu_to_bgr0_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_bgr0_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_bgr0_dv_8u_sse2_asm,  eCpu_sse2));

// The edge twin writes 16 rows of 64 bytes, where the ordinary shape writes 8 rows of 128.
QV_KERNEL_FAMILY(qv_save_411_mcu_to_bgr0_edge_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_bgr0_edge_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_bgr0_edge_dv_8u_sse2_asm,  eCpu_sse2));

// Chroma is widened from 4:1:1 to 4:2:2 on bytes, not on raw samples: pair 2 takes column 1 alone,
// pair 3 the mean of columns 1 and 2. Bytes 100 and 103 give (100 + 103 + 1) >> 1 = 102.
QV_KERNEL_FAMILY(qv_save_411_mcu_to_uyvy_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_uyvy_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_uyvy_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_uyvy_dv_8u_sse3s_asm, eCpu_sse3s));

// The last pair, 7, has no right neighbour in its segment and averages column 3 with itself, which
// leaves the byte as it is.
QV_KERNEL_FAMILY(qv_save_411_mcu_to_uyvy_edge_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_uyvy_edge_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_uyvy_edge_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_uyvy_edge_dv_8u_sse3s_asm, eCpu_sse3s));

// Same values as UYVY in another order: luma on bytes 0 and 2 of a pair, U on 1, V on 3.
QV_KERNEL_FAMILY(qv_save_411_mcu_to_yuy2_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_yuy2_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_yuy2_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_yuy2_dv_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_save_411_mcu_to_yuy2_edge_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_yuy2_edge_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_yuy2_edge_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_yuy2_edge_dv_8u_sse3s_asm, eCpu_sse3s));

// Differs from YUY2 only in the chroma places: V on byte 1, U on byte 3.
QV_KERNEL_FAMILY(qv_save_411_mcu_to_yvyu_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_yvyu_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_yvyu_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_yvyu_dv_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_save_411_mcu_to_yvyu_edge_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_yvyu_edge_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_yvyu_edge_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_yvyu_edge_dv_8u_sse3s_asm, eCpu_sse3s));

// The second group starts at byte 32 and holds pixels 16..31 with chroma pairs 8..15.
QV_KERNEL_FAMILY(qv_save_411_mcu_to_y16_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_y16_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_y16_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_y16_dv_8u_sse3s_asm, eCpu_sse3s));

// Only one 32-byte group a row, but 16 rows.
QV_KERNEL_FAMILY(qv_save_411_mcu_to_y16_edge_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_y16_edge_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_y16_edge_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_y16_edge_dv_8u_sse3s_asm, eCpu_sse3s));

// Y41P keeps 4:1:1 chroma. Its writer picks pairs 0 and 2 of each group, and even pairs are
// unblended columns: group 1 reads pairs 4 and 6, which are columns 2 and 3.
QV_KERNEL_FAMILY(qv_save_411_mcu_to_y41p_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_y41p_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_y41p_dv_8u_sse2_asm,  eCpu_sse2));

// Two groups, 24 bytes a row; the lower 8 image rows draw on chroma columns 4..7.
QV_KERNEL_FAMILY(qv_save_411_mcu_to_y41p_edge_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_y41p_edge_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_411_mcu_to_y41p_edge_dv_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_save_420_mcu_to_bgr_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_bgr_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_bgr_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_bgr_dv_8u_sse3s_asm, eCpu_sse3s));

// A pixel blends one, two or four chroma samples. Row 2, pixel 1 sums four and multiplies by 32;
// row 0, pixel 0 counts its one sample twice and multiplies by 64. Both give 128 times the mean.
QV_KERNEL_FAMILY(qv_save_420_mcu_to_bgr0_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_bgr0_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_bgr0_dv_8u_sse2_asm,  eCpu_sse2));

// Only the vertical step is needed here, as 4:2:0 already has one chroma column a pair. It
// averages clamped bytes, halves up: 10 and 13 give 12.
QV_KERNEL_FAMILY(qv_save_420_mcu_to_uyvy_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_uyvy_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_uyvy_dv_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_save_420_mcu_to_yuy2_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_yuy2_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_yuy2_dv_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_save_420_mcu_to_yvyu_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_yvyu_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_yvyu_dv_8u_sse2_asm,  eCpu_sse2));

// The output is 4:2:2, so the 8 chroma lines of the macroblock are spread over 16 rows of 32
// bytes.
QV_KERNEL_FAMILY(qv_save_420_mcu_to_y16_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_y16_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_y16_dv_8u_sse2_asm,  eCpu_sse2));

// Chroma stays 4:2:0 and is not interpolated: each of the 8 lines is clamped and written once, Cb
// before Cr, to the second image pointer.
QV_KERNEL_FAMILY(qv_save_420_mcu_to_dv12_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_dv12_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_dv12_dv_8u_sse2_asm,  eCpu_sse2));

// Unlike the DV form, chroma rows are repeated and not blended between lines: rows 4 and 5 both
// take chroma row 2.
QV_KERNEL_FAMILY(qv_save_420_mcu_to_bgr_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_bgr_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_bgr_mjpg_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_bgr_mjpg_8u_sse3s_asm, eCpu_sse3s));

// Motion JPEG 4:2:0 keeps Cb at 256 and Cr at 320, the reverse of DV. A row wired to the wrong
// family would swap the two chroma planes.
QV_KERNEL_FAMILY(qv_save_420_mcu_to_bgr0_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_bgr0_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_bgr0_mjpg_8u_sse2_asm,  eCpu_sse2));

// With a width of 5 the model writes 11 bytes: the third pair gets U, luma and V on bytes 8, 9 and
// 10, and byte 11 is left alone.
QV_KERNEL_FAMILY(qv_save_420_mcu_to_uyvy_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_uyvy_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_uyvy_mjpg_8u_sse2_asm,  eCpu_sse2));

// At odd width the untouched byte lies inside the last pair: for 5 pixels, byte 10 is skipped
// while byte 11 takes V.
QV_KERNEL_FAMILY(qv_save_420_mcu_to_yuy2_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_yuy2_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_yuy2_mjpg_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_save_420_mcu_to_yvyu_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_yvyu_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_yvyu_mjpg_8u_sse2_asm,  eCpu_sse2));

// The only ladder with all five levels. In the model the last pair never blends to the right: at
// width 10, pixel 9 takes column 4 alone although column 5 exists in the block.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_bgr_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr_mjpg_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr_mjpg_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr_mjpg_8u_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr_mjpg_8u_avx512bw_asm, eCpu_avx512bw));

// Reads one alpha byte a pixel, so it must be called only with an alpha plane set. There is no
// SSSE3 step; a machine at that level is left with the SSE2 row.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_bgra_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgra_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgra_mjpg_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgra_mjpg_8u_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgra_mjpg_8u_avx512bw_asm, eCpu_avx512bw));

// The partner for records without alpha: colour is computed as for BGRA, and the fourth byte is
// 255.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_bgr0_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr0_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr0_mjpg_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr0_mjpg_8u_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr0_mjpg_8u_avx512bw_asm, eCpu_avx512bw));

// The BGRA and BGR0 ladders again with streaming stores: the image writers
// take them for pictures past the temporal limit of qv_memory.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_bgra_non_temporal_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgra_non_temporal_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgra_non_temporal_mjpg_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgra_non_temporal_mjpg_8u_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgra_non_temporal_mjpg_8u_avx512bw_asm, eCpu_avx512bw));

// Row 0 forwards to the ordinary BGR0 reference, so in plain code both families give the same
// bytes. A full 16-pixel row is 64 bytes, the size of the areas the streaming rows work on.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_bgr0_non_temporal_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr0_non_temporal_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr0_non_temporal_mjpg_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr0_non_temporal_mjpg_8u_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr0_non_temporal_mjpg_8u_avx512bw_asm, eCpu_avx512bw));

// Bytes run V, U, Y, alpha. Chroma is repeated and not blended: pixels 6 and 7 both take column 3,
// where the BGR saves would mix columns 3 and 4 for pixel 7.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_ayuv_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_ayuv_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_ayuv_mjpg_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_ayuv_mjpg_8u_avx2_asm,  eCpu_avx2));

// In the model's AYUV form without alpha the fourth byte is 255, not 0.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_0yuv_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_0yuv_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_0yuv_mjpg_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_0yuv_mjpg_8u_avx2_asm,  eCpu_avx2));

// A full row is 32 bytes, just one 256-bit vector.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_uyvy_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_uyvy_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_uyvy_mjpg_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_uyvy_mjpg_8u_avx2_asm,  eCpu_avx2));

// Samples are centred on zero, so 128 is added before the clamp: a luma sample of 140 gives 268
// and is stored as 255.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_yuy2_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_yuy2_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_yuy2_mjpg_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_yuy2_mjpg_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_save_422_mcu_to_yvyu_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_yvyu_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_yvyu_mjpg_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_yvyu_mjpg_8u_avx2_asm,  eCpu_avx2));

// Height is still honoured up to 8 rows, but width is not: 16 columns are read and written in
// every case.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_y16_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_y16_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_y16_mjpg_8u_sse2_asm,  eCpu_sse2));

// A 48-byte group holds luma at 0, alpha at 16, U at 32 and V at 40. The alpha row needs 16
// readable bytes even when the MCU is narrower.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_y16a_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_y16a_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_y16a_mjpg_8u_sse2_asm,  eCpu_sse2));

// Keeps the 48-byte group of Y16A, with bytes 16..31 set to 255.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_y160_mjpg_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_y160_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_y160_mjpg_8u_sse2_asm,  eCpu_sse2));

// DV 4:2:2 keeps Cr at 128 and Cb at 192, the reverse of motion JPEG 4:2:2, so the rows of the two
// cannot stand in for each other.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_bgr_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr_dv_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_save_422_mcu_to_bgr0_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr0_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr0_dv_8u_sse2_asm,  eCpu_sse2));

// Chroma is already one column a pair and one line a row, so samples are only shifted by 128 and
// clamped.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_uyvy_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_uyvy_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_uyvy_dv_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_save_422_mcu_to_yuy2_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_yuy2_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_yuy2_dv_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_save_422_mcu_to_yvyu_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_yvyu_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_yvyu_dv_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_save_422_mcu_to_y16_dv_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_y16_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_y16_dv_8u_sse2_asm,  eCpu_sse2));

// Row 0 alone: its values are judged by qv_codec_save_mcu_test's
// SaveMcuChroma.XyzyVerticalMeansAndOrders (worked chroma means and every
// byte order) and the rectangle, routing and placement cases.
QV_KERNEL_FAMILY(qv_save_420_mcu_to_xyzy_mpeg2_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_420_mcu_to_xyzy_mpeg2_8u_reference, eCpu_plain));

// MPEG-2 samples are codes from 0 to 255, not centred on zero. The colour path subtracts 128
// first, so a chroma code of 128 becomes 0 and adds no colour.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_bgr_mpeg2_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr_mpeg2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr_mpeg2_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr_mpeg2_8u_sse3s_asm, eCpu_sse3s));

// A call covers 8 rows from the two luma blocks at 0 and 64, while chroma lies at 256 and 320; the
// 128 samples between are not read.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_bgr0_mpeg2_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr0_mpeg2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_bgr0_mpeg2_8u_sse2_asm,  eCpu_sse2));

// No offset is added for these codes, only the clamp: 300 is stored as 255 and -5 as 0.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_uyvy_mpeg2_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_uyvy_mpeg2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_uyvy_mpeg2_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_save_422_mcu_to_yuy2_mpeg2_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_yuy2_mpeg2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_yuy2_mpeg2_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_save_422_mcu_to_yvyu_mpeg2_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_yvyu_mpeg2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_yvyu_mpeg2_8u_sse2_asm,  eCpu_sse2));

// Takes 16 columns whatever the width, which is why its entry point has no width test.
QV_KERNEL_FAMILY(qv_save_422_mcu_to_y16_mpeg2_8u, qv_save_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_y16_mpeg2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_save_422_mcu_to_y16_mpeg2_8u_sse2_asm,  eCpu_sse2));
