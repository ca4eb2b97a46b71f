// Registry lines of the reorder families.
#include "qv_color_conversion/qv_reorder/qv_reorder_families.h"
#include "qv_color_conversion/tests/qv_conversion_checkers.h"

using qv_conversion_tests::image_pairs_checker;
using qv_conversion_tests::merged;
using qv_conversion_tests::packed_pair;

QVTS_REGISTER_FAMILY(qv_convert_uyvy_to_yuy2_8u_namespace::impl, packed_pair(QV_FORMAT_YUY2, QV_FORMAT_UYVY));
QVTS_REGISTER_FAMILY(qv_convert_uyvy_to_yvyu_8u_namespace::impl, packed_pair(QV_FORMAT_YVYU, QV_FORMAT_UYVY));
QVTS_REGISTER_FAMILY(qv_convert_yuy2_to_yvyu_8u_namespace::impl, packed_pair(QV_FORMAT_YVYU, QV_FORMAT_YUY2));
QVTS_REGISTER_FAMILY(qv_convert_yvyu_to_uyvy_8u_namespace::impl, packed_pair(QV_FORMAT_UYVY, QV_FORMAT_YVYU));
QVTS_REGISTER_FAMILY(qv_convert_uyvy_to_y422_8u_namespace::impl, packed_pair(QV_FORMAT_Y422, QV_FORMAT_UYVY));
QVTS_REGISTER_FAMILY(qv_convert_yuy2_to_y422_8u_namespace::impl, packed_pair(QV_FORMAT_Y422, QV_FORMAT_YUY2));
QVTS_REGISTER_FAMILY(qv_convert_y422_to_uyvy_8u_namespace::impl, packed_pair(QV_FORMAT_UYVY, QV_FORMAT_Y422));
QVTS_REGISTER_FAMILY(qv_convert_y422_to_yuy2_8u_namespace::impl, packed_pair(QV_FORMAT_YUY2, QV_FORMAT_Y422));
QVTS_REGISTER_FAMILY(qv_convert_y400_to_uyvy_8u_namespace::impl, packed_pair(QV_FORMAT_UYVY, QV_FORMAT_Y400));
QVTS_REGISTER_FAMILY(qv_convert_y400_to_yuy2_8u_namespace::impl, packed_pair(QV_FORMAT_YUY2, QV_FORMAT_Y400));
