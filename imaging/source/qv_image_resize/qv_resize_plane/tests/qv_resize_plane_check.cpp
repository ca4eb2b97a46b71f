// Registry lines of the plane resampling families.
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_families.h"
#include "qv_image_resize/qv_resize_plane/tests/qv_resize_plane_checkers.h"

using qv_resize_tests::plane_checker;
using enum qv_resize_tests::Direction;
using enum qv_resize_tests::Ratio;

// Each line ties a family's table to the checker for its direction, ratio and sample size. The
// benchmark picks families by the text qv_resize_plane_check in their source, so renaming this
// file would empty it.
QVTS_REGISTER_FAMILY(qv_scale_plane_image_down_horz_8u_namespace::impl, plane_checker{width, reduce_any, false});
// Limited to S = 2 × D, the one ratio at which pairs cover the row exactly.
QVTS_REGISTER_FAMILY(qv_scale_plane_image_down_horz_2to1_8u_namespace::impl, plane_checker{width, reduce_2to1, false});
QVTS_REGISTER_FAMILY(qv_scale_plane_image_down_horz_1till3to1_8u_namespace::impl,
                     plane_checker{width, reduce_1till3to1, false});
// Width, enlarge and 8 bits together select the comparison that tolerates ties.
QVTS_REGISTER_FAMILY(qv_resize_plane_image_width_out_8u_namespace::impl, plane_checker{width, enlarge, false});
QVTS_REGISTER_FAMILY(qv_resize_plane_image_height_in_8u_namespace::impl, plane_checker{height, reduce_any, false});
QVTS_REGISTER_FAMILY(qv_resize_plane_image_height_out_8u_namespace::impl, plane_checker{height, enlarge, false});
// The last argument switches to two-byte samples and even layout offsets.
QVTS_REGISTER_FAMILY(qv_scale_plane_image_down_horz_16u_namespace::impl, plane_checker{width, reduce_any, true});
QVTS_REGISTER_FAMILY(qv_resize_plane_image_width_out_16u_namespace::impl, plane_checker{width, enlarge, true});
QVTS_REGISTER_FAMILY(qv_resize_plane_image_height_in_16u_namespace::impl, plane_checker{height, reduce_any, true});
QVTS_REGISTER_FAMILY(qv_resize_plane_image_height_out_16u_namespace::impl, plane_checker{height, enlarge, true});
