// The MCU load families in the kernel check, with the MCU load checker,
// each with the entry point that calls it and how it routes a record.
#include "qv_codec/load_mcu/tests/qv_codec_load_mcu_checker.h"
#include "qv_codec/qv_codec_load_mcu.h"
#include "qv_codec/tests/qv_codec_entry_points.h"

#include "qv_test_system/kernel_registry.h"

using qv_codec_test::load_mcu_checker;

// The checker derives line size, line count and sample count from substrings of the family name,
// so a renamed family can be checked with another geometry. This one runs 3 paddings x 8 offsets x
// 2 step signs x 5 fills = 240 cases at height 8, then 2 more behind a low guard page.
QV_CODEC_FAMILY(qv_load_411_mcu_from_bgr_dv_8u, qvLoad411MCUFromBGRImage_DV, plain, load_mcu_checker{});
// "_edge_" in the name turns the area from 96 by 8 into 48 by 16.
QV_CODEC_FAMILY(qv_load_411_mcu_from_bgr_edge_dv_8u, qvLoad411MCUFromBGRImageEdge_DV, plain, load_mcu_checker{});
// The BGRA entry point is paired with the bgrx family, as no DV family here writes alpha; the
// alpha buffer is compared all the same.
QV_CODEC_FAMILY(qv_load_411_mcu_from_bgrx_dv_8u, qvLoad411MCUFromBGRAImage_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_411_mcu_from_bgrx_edge_dv_8u, qvLoad411MCUFromBGRAImageEdge_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_411_mcu_from_uyvy_dv_8u, qvLoad411MCUFromUYVYImage_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_411_mcu_from_uyvy_edge_dv_8u, qvLoad411MCUFromUYVYImageEdge_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_411_mcu_from_y16_dv_8u, qvLoad411MCUFromY16Image_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_411_mcu_from_y16_edge_dv_8u, qvLoad411MCUFromY16ImageEdge_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_411_mcu_from_yuy2_dv_8u, qvLoad411MCUFromYUY2Image_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_411_mcu_from_yuy2_edge_dv_8u, qvLoad411MCUFromYUY2ImageEdge_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_411_mcu_from_yvyu_dv_8u, qvLoad411MCUFromYVYUImage_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_411_mcu_from_yvyu_edge_dv_8u, qvLoad411MCUFromYVYUImageEdge_DV, plain, load_mcu_checker{});
// A mismatch is reported by sample: byte 300 of the MCU is sample 150, which is block 2, row 2,
// column 6.
QV_CODEC_FAMILY(qv_load_420_mcu_from_bgr_dv_8u, qvLoad420MCUFromBGRImage_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_420_mcu_from_bgrx_dv_8u, qvLoad420MCUFromBGRAImage_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_420_mcu_from_uyvy_dv_8u, qvLoad420MCUFromUYVYImage_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_420_mcu_from_y16_dv_8u, qvLoad420MCUFromY16Image_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_420_mcu_from_yuy2_dv_8u, qvLoad420MCUFromYUY2Image_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_420_mcu_from_yvyu_dv_8u, qvLoad420MCUFromYVYUImage_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_422_mcu_from_bgr_dv_8u, qvLoad422MCUFromBGRImage_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_422_mcu_from_bgrx_dv_8u, qvLoad422MCUFromBGRAImage_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_422_mcu_from_uyvy_dv_8u, qvLoad422MCUFromUYVYImage_DV, plain, load_mcu_checker{});
// "_y16_" makes the checker vary height from 1 to 8, which gives 1920 cases instead of 240 in the
// first pass.
QV_CODEC_FAMILY(qv_load_422_mcu_from_y16_dv_8u, qvLoad422MCUFromY16Image_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_422_mcu_from_yuy2_dv_8u, qvLoad422MCUFromYUY2Image_DV, plain, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_422_mcu_from_yvyu_dv_8u, qvLoad422MCUFromYVYUImage_DV, plain, load_mcu_checker{});
// Routed by width16, unlike the DV families above: rows are written for 16-pixel areas, and the
// checker passes no other width.
QV_CODEC_FAMILY(qv_load_422_mcu_from_bgr_mjpg_8u, qvLoad422MCUFromBGRImage_MJPG, width16, load_mcu_checker{});
// Two families behind one entry point, the alpha one named first. Each name gets its own geometry;
// both read 64-byte lines, and the order of the two arguments matters to the routing.
QV_CODEC_FAMILY_PAIR(qv_load_422_mcu_from_bgra_mjpg_8u, qv_load_422_mcu_from_bgrx_mjpg_8u,
                     qvLoad422MCUFromBGRAImage_MJPG, alpha_then_width16, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_422_mcu_from_uyvy_mjpg_8u, qvLoad422MCUFromUYVYImage_MJPG, width16, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_422_mcu_from_yuy2_mjpg_8u, qvLoad422MCUFromYUY2Image_MJPG, width16, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_422_mcu_from_yvyu_mjpg_8u, qvLoad422MCUFromYVYUImage_MJPG, width16, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_422_mcu_from_y16_mjpg_8u, qvLoad422MCUFromY16Image_MJPG, plain, load_mcu_checker{});
// Also a pair, but with alpha_only routing, in line with the plain routing of y16 above.
QV_CODEC_FAMILY_PAIR(qv_load_422_mcu_from_y16a_mjpg_8u, qv_load_422_mcu_from_y16x_mjpg_8u,
                     qvLoad422MCUFromY16AImage_MJPG, alpha_only, load_mcu_checker{});
// The case name carries the colorFormat for this family, since the same image gives different
// results under different formats.
QV_CODEC_FAMILY(qv_load_420_mcu_from_xyzy_mpeg2_8u, qvLoad420MCUFromXYZYImage_MPEG2, width16, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_422_mcu_from_bgr_mpeg2_8u, qvLoad422MCUFromBGRImage_MPEG2, width16, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_422_mcu_from_bgrx_mpeg2_8u, qvLoad422MCUFromBGRAImage_MPEG2, width16, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_422_mcu_from_uyvy_mpeg2_8u, qvLoad422MCUFromUYVYImage_MPEG2, width16, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_422_mcu_from_yuy2_mpeg2_8u, qvLoad422MCUFromYUY2Image_MPEG2, width16, load_mcu_checker{});
QV_CODEC_FAMILY(qv_load_422_mcu_from_yvyu_mpeg2_8u, qvLoad422MCUFromYVYUImage_MPEG2, width16, load_mcu_checker{});
// After eight mismatches the checker gives up on a family and skips the low guard pass, so a clean
// first pass is needed before reads below the area are tested.
QV_CODEC_FAMILY(qv_load_422_mcu_from_y16_mpeg2_8u, qvLoad422MCUFromY16Image_MPEG2, plain, load_mcu_checker{});
