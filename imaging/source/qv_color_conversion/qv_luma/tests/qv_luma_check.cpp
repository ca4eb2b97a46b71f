// Registry lines of the luma families.
#include "qv_color_conversion/qv_luma/qv_luma_families.h"
#include "qv_color_conversion/tests/qv_conversion_checkers.h"

using qv_conversion_tests::image_pairs_checker;
using qv_conversion_tests::merged;
using qv_conversion_tests::packed_pair;

QVTS_REGISTER_FAMILY(qv_convert_xyzy_to_y400_8u_namespace::impl, merged({packed_pair(QV_FORMAT_Y400, QV_FORMAT_UYVY), packed_pair(QV_FORMAT_Y400, QV_FORMAT_YUY2), packed_pair(QV_FORMAT_Y400, QV_FORMAT_YVYU)}));
QVTS_REGISTER_FAMILY(qv_convert_xyzy_to_xyzy_grayscale_8u_namespace::impl, merged({packed_pair(QV_FORMAT_UYVY, QV_FORMAT_UYVY), packed_pair(QV_FORMAT_YUY2, QV_FORMAT_UYVY), packed_pair(QV_FORMAT_YVYU, QV_FORMAT_UYVY), packed_pair(QV_FORMAT_UYVY, QV_FORMAT_YUY2), packed_pair(QV_FORMAT_YUY2, QV_FORMAT_YUY2), packed_pair(QV_FORMAT_YVYU, QV_FORMAT_YUY2), packed_pair(QV_FORMAT_UYVY, QV_FORMAT_YVYU), packed_pair(QV_FORMAT_YUY2, QV_FORMAT_YVYU), packed_pair(QV_FORMAT_YVYU, QV_FORMAT_YVYU)}));
