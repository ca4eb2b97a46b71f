// Registry lines of the BGR, BGRA and NV12 chroma families.
#include "qv_image_resize/qv_scale_pixel/qv_scale_pixel_families.h"
#include "qv_image_resize/qv_scale_pixel/tests/qv_scale_pixel_checkers.h"

using qv_resize_tests::PixelKind;
using qv_resize_tests::pixel_checker;
using qv_resize_tests::Ratio;

#define QV_PIXEL_REGISTER(family, kind, ratio)                                                                 \
    QVTS_REGISTER_FAMILY(family##_namespace::impl,                                                             \
                         (pixel_checker<family##_namespace::impl>{PixelKind::kind, Ratio::ratio}))

QV_PIXEL_REGISTER(qv_resize_bgra_image_width_out_8u, bgra, enlarge);
QV_PIXEL_REGISTER(qv_scale_bgra_image_down_horz_8u, bgra, reduce_any);
QV_PIXEL_REGISTER(qv_scale_bgra_image_down_horz_1till3to1_8u, bgra, reduce_1till3to1);
QV_PIXEL_REGISTER(qv_resize_bgr_image_width_out_8u, bgr, enlarge);
QV_PIXEL_REGISTER(qv_scale_bgr_image_down_horz_8u, bgr, reduce_any);
QV_PIXEL_REGISTER(qv_scale_uv_plane_up_horz_8u, uv, enlarge);
QV_PIXEL_REGISTER(qv_scale_uv_plane_down_horz_8u, uv, reduce_any);
QV_PIXEL_REGISTER(qv_scale_uv_plane_down_horz_1till3to1_8u, uv, reduce_1till3to1);
