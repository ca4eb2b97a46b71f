// The ladders of the MCU load families, rows in rising order.
#pragma once

#include "qv_codec/load_mcu/qv_codec_load_mcu_rows.h"
#include "qv_cpu_features/qv_kernel_dispatch.h"

// Every ladder here starts with an eCpu_plain row, so one row needs no vector support. The family
// name is also the stem of the namespace the entry points call (name_namespace::impl::p), so
// renaming a family means changing its entry point too.
QV_KERNEL_FAMILY(qv_load_411_mcu_from_bgr_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_bgr_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_bgr_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_bgr_dv_8u_sse3s_asm, eCpu_sse3s));

// Kept apart from the 32x8 family because the two read different areas: 16 rows of 16 pixels here,
// 8 rows of 32 there. Both fill the same six blocks, 384 samples, so a mix-up would not show in
// the size of the output.
QV_KERNEL_FAMILY(qv_load_411_mcu_from_bgr_edge_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_bgr_edge_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_bgr_edge_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_bgr_edge_dv_8u_sse3s_asm, eCpu_sse3s));

// Differs from bgr in pixel spacing: pixel 5 starts at byte 20 here and at byte 15 there.
QV_KERNEL_FAMILY(qv_load_411_mcu_from_bgrx_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_bgrx_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_bgrx_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_bgrx_dv_8u_sse3s_asm, eCpu_sse3s));

// Chroma sample 3 of a row sums pixels 12..15, bytes 48..63, the end of the 16-pixel row.
QV_KERNEL_FAMILY(qv_load_411_mcu_from_bgrx_edge_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_bgrx_edge_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_bgrx_edge_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_bgrx_edge_dv_8u_sse3s_asm, eCpu_sse3s));

// A chroma sample j averages pairs 2j and 2j + 1: for j = 1 the U bytes are 8 and 12 of the row.
QV_KERNEL_FAMILY(qv_load_411_mcu_from_uyvy_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_uyvy_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_uyvy_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_uyvy_dv_8u_sse3s_asm, eCpu_sse3s));

// Rows 8..15 put their four chroma samples in the right half of a block row: sample 1 of row 9 has
// its Cb at 320 + 8 + 4 + 1 = 333.
QV_KERNEL_FAMILY(qv_load_411_mcu_from_uyvy_edge_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_uyvy_edge_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_uyvy_edge_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_uyvy_edge_dv_8u_sse3s_asm, eCpu_sse3s));

// The top row for this source asks for eCpu_sse41, not eCpu_sse3s as with the RGB and packed
// sources.
QV_KERNEL_FAMILY(qv_load_411_mcu_from_y16_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_y16_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_y16_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_y16_dv_8u_sse41_asm, eCpu_sse41));

// A row of 16 pixels is a single 32-byte group, with U at byte 16 and V at byte 24.
QV_KERNEL_FAMILY(qv_load_411_mcu_from_y16_edge_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_y16_edge_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_y16_edge_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_y16_edge_dv_8u_sse41_asm, eCpu_sse41));

// Luma sits on the even bytes, U at byte 1 and V at byte 3 of each four.
QV_KERNEL_FAMILY(qv_load_411_mcu_from_yuy2_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_yuy2_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_yuy2_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_yuy2_dv_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_load_411_mcu_from_yuy2_edge_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_yuy2_edge_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_yuy2_edge_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_yuy2_edge_dv_8u_sse3s_asm, eCpu_sse3s));

// Same luma bytes as yuy2 with U and V exchanged; a yuy2 row listed here would swap Cb and Cr and
// leave luma right.
QV_KERNEL_FAMILY(qv_load_411_mcu_from_yvyu_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_yvyu_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_yvyu_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_yvyu_dv_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_load_411_mcu_from_yvyu_edge_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_yvyu_edge_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_yvyu_edge_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_411_mcu_from_yvyu_edge_dv_8u_sse3s_asm, eCpu_sse3s));

// Pair chroma shifts by 9 where the 4:1:1 quads shift by 10, which keeps the gain on the mean: two
// pixels of 100 sum to 200, four to 400, and both scale alike.
QV_KERNEL_FAMILY(qv_load_420_mcu_from_bgr_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_bgr_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_bgr_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_bgr_dv_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_load_420_mcu_from_bgrx_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_bgrx_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_bgrx_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_bgrx_dv_8u_sse3s_asm, eCpu_sse3s));

// Packed chroma needs no averaging in this layout, just centring: row 3 sends its U samples to Cb
// row 1, from 328. The ladder ends at eCpu_sse2.
QV_KERNEL_FAMILY(qv_load_420_mcu_from_uyvy_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_uyvy_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_uyvy_dv_8u_sse2_asm,  eCpu_sse2));

// Unlike the packed 4:2:0 ladders around it, this one has a third row, for eCpu_sse41.
QV_KERNEL_FAMILY(qv_load_420_mcu_from_y16_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_y16_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_y16_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_y16_dv_8u_sse41_asm, eCpu_sse41));

QV_KERNEL_FAMILY(qv_load_420_mcu_from_yuy2_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_yuy2_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_yuy2_dv_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_load_420_mcu_from_yvyu_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_yvyu_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_yvyu_dv_8u_sse2_asm,  eCpu_sse2));

// The DV 4:2:2 blocks are two luma, then Cr at 128 and Cb at 192.
QV_KERNEL_FAMILY(qv_load_422_mcu_from_bgr_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgr_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgr_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgr_dv_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_load_422_mcu_from_bgrx_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgrx_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgrx_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgrx_dv_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_load_422_mcu_from_uyvy_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_uyvy_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_uyvy_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_uyvy_dv_8u_sse3s_asm, eCpu_sse3s));

// Ends at eCpu_sse2, though the 4:1:1 and 4:2:0 ladders of this source go on to eCpu_sse41.
QV_KERNEL_FAMILY(qv_load_422_mcu_from_y16_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_y16_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_y16_dv_8u_sse2_asm,  eCpu_sse2));

// The scalar row passes a fixed 16x8 to the shared 4:2:2 load, so a partial area in width and
// height has no effect on it.
QV_KERNEL_FAMILY(qv_load_422_mcu_from_yuy2_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yuy2_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yuy2_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yuy2_dv_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_load_422_mcu_from_yvyu_dv_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yvyu_dv_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yvyu_dv_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yvyu_dv_8u_sse3s_asm, eCpu_sse3s));

// Cb at 128 and Cr at 192, the reverse of DV. Width may be 1..16: at width 5 the scalar row pairs
// pixel 4 with itself, then repeats that luma through column 15 and chroma sample 2 through sample
// 7.
QV_KERNEL_FAMILY(qv_load_422_mcu_from_bgr_mjpg_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgr_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgr_mjpg_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgr_mjpg_8u_sse3s_asm, eCpu_sse3s));

// Also writes alpha. The scalar row copies 16 bytes a row even for a narrower area, repeating the
// last alpha, so the alpha plane must have room for all 16.
QV_KERNEL_FAMILY(qv_load_422_mcu_from_bgra_mjpg_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgra_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgra_mjpg_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgra_mjpg_8u_sse3s_asm, eCpu_sse3s));

// The partner of the bgra family for calls that want no alpha; the BGRA entry point hands both to
// route_mcu_alpha.
QV_KERNEL_FAMILY(qv_load_422_mcu_from_bgrx_mjpg_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgrx_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgrx_mjpg_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgrx_mjpg_8u_sse3s_asm, eCpu_sse3s));

// The three packed motion JPEG ladders go on to an eCpu_avx2 row; the RGB ones stop at eCpu_sse3s.
QV_KERNEL_FAMILY(qv_load_422_mcu_from_uyvy_mjpg_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_uyvy_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_uyvy_mjpg_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_uyvy_mjpg_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_uyvy_mjpg_8u_avx2_asm,  eCpu_avx2));

// With an odd width the last pair is read whole: at width 5 the scalar row reads bytes 8..11 and
// keeps the real luma of pixel 5, where an RGB row would double pixel 4.
QV_KERNEL_FAMILY(qv_load_422_mcu_from_yuy2_mjpg_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yuy2_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yuy2_mjpg_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yuy2_mjpg_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yuy2_mjpg_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_load_422_mcu_from_yvyu_mjpg_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yvyu_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yvyu_mjpg_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yvyu_mjpg_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yvyu_mjpg_8u_avx2_asm,  eCpu_avx2));

// Groups of 32 bytes without alpha, so chroma begins at byte 16.
QV_KERNEL_FAMILY(qv_load_422_mcu_from_y16_mjpg_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_y16_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_y16_mjpg_8u_sse2_asm,  eCpu_sse2));

// Groups of 48 bytes: 16 Y, 16 alpha, 8 U, 8 V. Chroma begins at byte 32 and the alpha bytes go to
// pbAlpha.
QV_KERNEL_FAMILY(qv_load_422_mcu_from_y16a_mjpg_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_y16a_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_y16a_mjpg_8u_sse2_asm,  eCpu_sse2));

// The same 48-byte groups with the alpha skipped. The y16 rows cannot stand in for these: they
// would take alpha bytes 16..31 for chroma.
QV_KERNEL_FAMILY(qv_load_422_mcu_from_y16x_mjpg_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_y16x_mjpg_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_y16x_mjpg_8u_sse2_asm,  eCpu_sse2));

// No eCpu_sse2 row: below eCpu_sse3s the reference is the one row listed. Chroma is the mean of
// two image rows, halves going up and not centred: 100 over 103 gives 102.
QV_KERNEL_FAMILY(qv_load_420_mcu_from_xyzy_mpeg2_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_xyzy_mpeg2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_xyzy_mpeg2_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_load_420_mcu_from_xyzy_mpeg2_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_load_422_mcu_from_bgr_mpeg2_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgr_mpeg2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgr_mpeg2_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgr_mpeg2_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_load_422_mcu_from_bgrx_mpeg2_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgrx_mpeg2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgrx_mpeg2_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_bgrx_mpeg2_8u_sse3s_asm, eCpu_sse3s));

// The longest ladder here, with rows up to eCpu_avx512bwvl. The AVX2 row tests the alignment of
// its output at run time and has a variant for either case.
QV_KERNEL_FAMILY(qv_load_422_mcu_from_uyvy_mpeg2_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_uyvy_mpeg2_8u_reference,      eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_uyvy_mpeg2_8u_sse2_asm,       eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_uyvy_mpeg2_8u_sse3s_asm,      eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_uyvy_mpeg2_8u_avx2_asm,       eCpu_avx2),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_uyvy_mpeg2_8u_avx512bwvl_asm, eCpu_avx512bwvl));

// Ends at eCpu_sse3s, though the motion JPEG ladder of the same source has an AVX2 row; the block
// layouts and sample range differ, so that row cannot be listed here.
QV_KERNEL_FAMILY(qv_load_422_mcu_from_yuy2_mpeg2_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yuy2_mpeg2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yuy2_mpeg2_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yuy2_mpeg2_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_load_422_mcu_from_yvyu_mpeg2_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yvyu_mpeg2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yvyu_mpeg2_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_yvyu_mpeg2_8u_sse3s_asm, eCpu_sse3s));

// Two rows, and its entry point calls the pointer with no route policy, so whichever row is chosen
// gets areas of any width the caller passes.
QV_KERNEL_FAMILY(qv_load_422_mcu_from_y16_mpeg2_8u, qv_load_mcu_kind::function_t,
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_y16_mpeg2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_load_422_mcu_from_y16_mpeg2_8u_sse2_asm,  eCpu_sse2));
