// Registry lines of the BGR, BGRA and NV12 chroma families.
#include "qv_image_resize/qv_scale_pixel/qv_scale_pixel_families.h"
#include "qv_image_resize/qv_scale_pixel/tests/qv_scale_pixel_checkers.h"

using qv_resize_tests::pixel_checker;
using enum qv_resize_tests::PixelKind;
using enum qv_resize_tests::Ratio;

// The benchmark finds its families by looking for this file's name in their registered source, so
// a line moved to a file named otherwise drops out of the timings.
QVTS_REGISTER_FAMILY(qv_resize_bgra_image_width_out_8u_namespace::impl, pixel_checker{bgra, enlarge});
QVTS_REGISTER_FAMILY(qv_scale_bgra_image_down_horz_8u_namespace::impl, pixel_checker{bgra, reduce_any});
// The Ratio has to match what the kernel accepts: reduce_any would hand this family pairs beyond
// 3:1, such as 40 to 1.
QVTS_REGISTER_FAMILY(qv_scale_bgra_image_down_horz_1till3to1_8u_namespace::impl, pixel_checker{bgra, reduce_1till3to1});
QVTS_REGISTER_FAMILY(qv_resize_bgr_image_width_out_8u_namespace::impl, pixel_checker{bgr, enlarge});
QVTS_REGISTER_FAMILY(qv_scale_bgr_image_down_horz_8u_namespace::impl, pixel_checker{bgr, reduce_any});
QVTS_REGISTER_FAMILY(qv_scale_uv_plane_up_horz_8u_namespace::impl, pixel_checker{uv, enlarge});
QVTS_REGISTER_FAMILY(qv_scale_uv_plane_down_horz_8u_namespace::impl, pixel_checker{uv, reduce_any});
QVTS_REGISTER_FAMILY(qv_scale_uv_plane_down_horz_1till3to1_8u_namespace::impl, pixel_checker{uv, reduce_1till3to1});
