// Registry lines of the to 420 families.
#include "qv_color_conversion/qv_to_420/qv_to_420_families.h"
#include "qv_color_conversion/tests/qv_conversion_checkers.h"

using qv_conversion_tests::image_pairs_checker;
using qv_conversion_tests::merged;
using qv_conversion_tests::packed_pair;

QVTS_REGISTER_FAMILY(qv_convert_uyvy_to_nv12_8u_namespace::impl, packed_pair(QV_FORMAT_NV12, QV_FORMAT_UYVY, 2, 2));
QVTS_REGISTER_FAMILY(qv_convert_yuy2_to_nv12_8u_namespace::impl, packed_pair(QV_FORMAT_NV12, QV_FORMAT_YUY2, 2, 2));
QVTS_REGISTER_FAMILY(qv_convert_yvyu_to_nv12_8u_namespace::impl, packed_pair(QV_FORMAT_NV12, QV_FORMAT_YVYU, 2, 2));
QVTS_REGISTER_FAMILY(qv_convert_xyzy_to_i420_8u_namespace::impl, merged({packed_pair(QV_FORMAT_I420, QV_FORMAT_UYVY, 2, 2), packed_pair(QV_FORMAT_I420, QV_FORMAT_YUY2, 2, 2), packed_pair(QV_FORMAT_I420, QV_FORMAT_YVYU, 2, 2)}));
QVTS_REGISTER_FAMILY(qv_convert_y16_to_i420_8u_namespace::impl, packed_pair(QV_FORMAT_I420, QV_FORMAT_Y16, 16, 2));
QVTS_REGISTER_FAMILY(qv_convert_y16x_to_i420_8u_namespace::impl, packed_pair(QV_FORMAT_I420, QV_FORMAT_Y16A, 16, 2));
QVTS_REGISTER_FAMILY(qv_convert_y422_to_i420_chroma_8u_namespace::impl, packed_pair(QV_FORMAT_I420, QV_FORMAT_Y422, 2, 2));
