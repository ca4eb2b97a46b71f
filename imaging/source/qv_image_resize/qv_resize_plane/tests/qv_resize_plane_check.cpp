// Registry lines of the plane resampling families.
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_families.h"
#include "qv_image_resize/qv_resize_plane/tests/qv_resize_plane_checkers.h"

using qv_resize_tests::Direction;
using qv_resize_tests::plane_checker;
using qv_resize_tests::Ratio;

#define QV_RESIZE_REGISTER(family, dir, ratio, sixteen)                                                       \
    QVTS_REGISTER_FAMILY(family##_namespace::impl,                                                             \
                         (plane_checker<family##_namespace::impl>{Direction::dir, Ratio::ratio, sixteen}))

QV_RESIZE_REGISTER(qv_scale_plane_image_down_horz_8u, width, reduce_any, false);
QV_RESIZE_REGISTER(qv_scale_plane_image_down_horz_2to1_8u, width, reduce_2to1, false);
QV_RESIZE_REGISTER(qv_scale_plane_image_down_horz_1till3to1_8u, width, reduce_1till3to1, false);
QV_RESIZE_REGISTER(qv_resize_plane_image_width_out_8u, width, enlarge, false);
QV_RESIZE_REGISTER(qv_resize_plane_image_height_in_8u, height, reduce_any, false);
QV_RESIZE_REGISTER(qv_resize_plane_image_height_out_8u, height, enlarge, false);
QV_RESIZE_REGISTER(qv_scale_plane_image_down_horz_16u, width, reduce_any, true);
QV_RESIZE_REGISTER(qv_resize_plane_image_width_out_16u, width, enlarge, true);
QV_RESIZE_REGISTER(qv_resize_plane_image_height_in_16u, height, reduce_any, true);
QV_RESIZE_REGISTER(qv_resize_plane_image_height_out_16u, height, enlarge, true);
