// The MCU save families in the kernel check, with the MCU save checker,
// each with the entry point that calls it and how it routes a record.
#include "qv_codec/save_mcu/tests/qv_codec_save_mcu_checker.h"
#include "qv_codec/qv_codec_save_mcu.h"
#include "qv_codec/tests/qv_codec_entry_points.h"

#include "qv_test_system/kernel_registry.h"

using qv_codec_test::save_mcu_checker;

// Registers each save family with the kernel check as a name, the entry point that calls it, a
// routing rule and a checker. The name is data: save_geometry searches it for parts such as _411_,
// _edge_ or _mjpg_ and derives row bytes, row count and sample count from them, so a new family
// must carry the right parts. The routing test in qv_codec_save_mcu_test.cpp holds each registered
// entry to its rule at widths 1 to 16.
QV_CODEC_FAMILY(qv_save_411_mcu_to_bgr_dv_8u, qvSave411MCUToBGRImage_DV, plain, save_mcu_checker{});
// _edge_ halves the width and doubles the rows: 3 * 16 = 48 bytes on 16 rows, where the family
// above has 3 * 32 = 96 bytes on 8 rows.
QV_CODEC_FAMILY(qv_save_411_mcu_to_bgr_edge_dv_8u, qvSave411MCUToBGRImageEdge_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_411_mcu_to_bgr0_dv_8u, qvSave411MCUToBGRAImage_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_411_mcu_to_bgr0_edge_dv_8u, qvSave411MCUToBGRAImageEdge_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_411_mcu_to_uyvy_dv_8u, qvSave411MCUToUYVYImage_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_411_mcu_to_uyvy_edge_dv_8u, qvSave411MCUToUYVYImageEdge_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_411_mcu_to_yuy2_dv_8u, qvSave411MCUToYUY2Image_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_411_mcu_to_yuy2_edge_dv_8u, qvSave411MCUToYUY2ImageEdge_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_411_mcu_to_yvyu_dv_8u, qvSave411MCUToYVYUImage_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_411_mcu_to_yvyu_edge_dv_8u, qvSave411MCUToYVYUImageEdge_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_411_mcu_to_y16_dv_8u, qvSave411MCUToY16Image_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_411_mcu_to_y16_edge_dv_8u, qvSave411MCUToY16ImageEdge_DV, plain, save_mcu_checker{});
// Three bytes for two pixels: 3 * 32 / 2 = 48 bytes a row here and 24 in the edge family, which
// the checker pads by 40, 56 and 45 to steps of 64, 80 and 69.
QV_CODEC_FAMILY(qv_save_411_mcu_to_y41p_dv_8u, qvSave411MCUToY41PImage_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_411_mcu_to_y41p_edge_dv_8u, qvSave411MCUToY41PImageEdge_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_420_mcu_to_bgr_dv_8u, qvSave420MCUToBGRImage_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_420_mcu_to_bgr0_dv_8u, qvSave420MCUToBGRAImage_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_420_mcu_to_uyvy_dv_8u, qvSave420MCUToUYVYImage_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_420_mcu_to_yuy2_dv_8u, qvSave420MCUToYUY2Image_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_420_mcu_to_yvyu_dv_8u, qvSave420MCUToYVYUImage_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_420_mcu_to_y16_dv_8u, qvSave420MCUToY16Image_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_420_mcu_to_dv12_dv_8u, qvSave420MCUToDV12Image_DV, plain, save_mcu_checker{});
// The even-height rule has to agree with evenHeights in save_geometry, which _420_ together with
// _mjpg_ switches on: the checker then tries heights 0, 2, ..., 16 and no odd one.
QV_CODEC_FAMILY(qv_save_420_mcu_to_bgr_mjpg_8u, qvSave420MCUToBGRImage_MJPG, width16_even_height, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_420_mcu_to_bgr0_mjpg_8u, qvSave420MCUToBGRAImage_MJPG, width16_even_height, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_420_mcu_to_uyvy_mjpg_8u, qvSave420MCUToUYVYImage_MJPG, width16_even_height, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_420_mcu_to_yuy2_mjpg_8u, qvSave420MCUToYUY2Image_MJPG, width16_even_height, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_420_mcu_to_yvyu_mjpg_8u, qvSave420MCUToYVYUImage_MJPG, width16_even_height, save_mcu_checker{});
// Each image row has its own chroma row in 4:2:2, so odd heights reach the rows too and the
// checker tries all of 0 to 8.
QV_CODEC_FAMILY(qv_save_422_mcu_to_bgr_mjpg_8u, qvSave422MCUToBGRImage_MJPG, width16, save_mcu_checker{});
// Two families stand behind one entry point, so the routing test gets a call count for each. Both
// names give the same geometry, 4 * 16 = 64 bytes a row.
QV_CODEC_FAMILY_PAIR(qv_save_422_mcu_to_bgra_mjpg_8u, qv_save_422_mcu_to_bgr0_mjpg_8u, qvSave422MCUToBGRAImage_MJPG,
                     alpha_then_width16, save_mcu_checker{});
QV_CODEC_FAMILY_PAIR(qv_save_422_mcu_to_bgra_non_temporal_mjpg_8u, qv_save_422_mcu_to_bgr0_non_temporal_mjpg_8u,
                     qvSave422MCUToBGRAImageNonTemporal_MJPG, alpha_then_width16, save_mcu_checker{});
QV_CODEC_FAMILY_PAIR(qv_save_422_mcu_to_ayuv_mjpg_8u, qv_save_422_mcu_to_0yuv_mjpg_8u, qvSave422MCUToAYUVImage_MJPG,
                     alpha_then_width16, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_422_mcu_to_uyvy_mjpg_8u, qvSave422MCUToUYVYImage_MJPG, width16, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_422_mcu_to_yuy2_mjpg_8u, qvSave422MCUToYUY2Image_MJPG, width16, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_422_mcu_to_yvyu_mjpg_8u, qvSave422MCUToYVYUImage_MJPG, width16, save_mcu_checker{});
// No width condition: the entry writes the whole 32-byte group of 16 pixels at any width, as the
// rectangle test expects.
QV_CODEC_FAMILY(qv_save_422_mcu_to_y16_mjpg_8u, qvSave422MCUToY16Image_MJPG, plain, save_mcu_checker{});
// Only the alpha plane matters to the routing. A row is 48 bytes at any width, and its middle 16
// bytes are alpha, or 255 without a plane.
QV_CODEC_FAMILY_PAIR(qv_save_422_mcu_to_y16a_mjpg_8u, qv_save_422_mcu_to_y160_mjpg_8u, qvSave422MCUToY16AImage_MJPG,
                     alpha_only, save_mcu_checker{});
// DV names mark no height as read, so the checker puts a random height of 0 to 16 in the record,
// which a row has to ignore.
QV_CODEC_FAMILY(qv_save_422_mcu_to_bgr_dv_8u, qvSave422MCUToBGRImage_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_422_mcu_to_bgr0_dv_8u, qvSave422MCUToBGRAImage_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_422_mcu_to_uyvy_dv_8u, qvSave422MCUToUYVYImage_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_422_mcu_to_yuy2_dv_8u, qvSave422MCUToYUY2Image_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_422_mcu_to_yvyu_dv_8u, qvSave422MCUToYVYUImage_DV, plain, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_422_mcu_to_y16_dv_8u, qvSave422MCUToY16Image_DV, plain, save_mcu_checker{});
// _xyzy_ limits psMCU to its 128 luma samples, placed right before the guard page; chroma comes
// from psMCUChroma instead.
QV_CODEC_FAMILY(qv_save_420_mcu_to_xyzy_mpeg2_8u, qvSave420MCUToXYZYImage_MPEG2, width16, save_mcu_checker{});
// 384 samples rather than the 256 of other 4:2:2 families, because the chroma blocks start 256
// samples after psMCU.
QV_CODEC_FAMILY(qv_save_422_mcu_to_bgr_mpeg2_8u, qvSave422MCUToBGRImage_MPEG2, width16, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_422_mcu_to_bgr0_mpeg2_8u, qvSave422MCUToBGRAImage_MPEG2, width16, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_422_mcu_to_uyvy_mpeg2_8u, qvSave422MCUToUYVYImage_MPEG2, width16, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_422_mcu_to_yuy2_mpeg2_8u, qvSave422MCUToYUY2Image_MPEG2, width16, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_422_mcu_to_yvyu_mpeg2_8u, qvSave422MCUToYVYUImage_MPEG2, width16, save_mcu_checker{});
QV_CODEC_FAMILY(qv_save_422_mcu_to_y16_mpeg2_8u, qvSave422MCUToY16Image_MPEG2, plain, save_mcu_checker{});
