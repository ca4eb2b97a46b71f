// Registry lines of the board block families.
#include "qv_color_conversion/qv_board_block/qv_board_block_families.h"
#include "qv_color_conversion/tests/qv_conversion_checkers.h"

using qv_conversion_tests::image_pairs_checker;
using qv_conversion_tests::merged;
using qv_conversion_tests::packed_pair;

// Registers every board block family with the kernel checker, together with the formats of the
// images it runs on. In packed_pair the destination format comes first and the source second, the
// reverse of the family name. The 16 equals the pixels in one block, the step in which the
// reference rows advance.
QVTS_REGISTER_FAMILY(qv_convert_uyvy_to_y16_8u_namespace::impl, packed_pair(QV_FORMAT_Y16, QV_FORMAT_UYVY, 16));
QVTS_REGISTER_FAMILY(qv_convert_yuy2_to_y16_8u_namespace::impl, packed_pair(QV_FORMAT_Y16, QV_FORMAT_YUY2, 16));
QVTS_REGISTER_FAMILY(qv_convert_yvyu_to_y16_8u_namespace::impl, packed_pair(QV_FORMAT_Y16, QV_FORMAT_YVYU, 16));
// The y16x families are registered with the Y16A format, because Y16X is only a way of reading or
// writing Y16A blocks.
QVTS_REGISTER_FAMILY(qv_convert_uyvy_to_y16x_8u_namespace::impl, packed_pair(QV_FORMAT_Y16A, QV_FORMAT_UYVY, 16));
QVTS_REGISTER_FAMILY(qv_convert_yuy2_to_y16x_8u_namespace::impl, packed_pair(QV_FORMAT_Y16A, QV_FORMAT_YUY2, 16));
QVTS_REGISTER_FAMILY(qv_convert_yvyu_to_y16x_8u_namespace::impl, packed_pair(QV_FORMAT_Y16A, QV_FORMAT_YVYU, 16));
// From here the block format is the source, so it moves to the second argument.
QVTS_REGISTER_FAMILY(qv_convert_y16_to_uyvy_8u_namespace::impl, packed_pair(QV_FORMAT_UYVY, QV_FORMAT_Y16, 16));
QVTS_REGISTER_FAMILY(qv_convert_y16_to_yuy2_8u_namespace::impl, packed_pair(QV_FORMAT_YUY2, QV_FORMAT_Y16, 16));
QVTS_REGISTER_FAMILY(qv_convert_y16_to_yvyu_8u_namespace::impl, packed_pair(QV_FORMAT_YVYU, QV_FORMAT_Y16, 16));
QVTS_REGISTER_FAMILY(qv_convert_y16x_to_uyvy_8u_namespace::impl, packed_pair(QV_FORMAT_UYVY, QV_FORMAT_Y16A, 16));
QVTS_REGISTER_FAMILY(qv_convert_y16x_to_yuy2_8u_namespace::impl, packed_pair(QV_FORMAT_YUY2, QV_FORMAT_Y16A, 16));
QVTS_REGISTER_FAMILY(qv_convert_y16x_to_yvyu_8u_namespace::impl, packed_pair(QV_FORMAT_YVYU, QV_FORMAT_Y16A, 16));
QVTS_REGISTER_FAMILY(qv_convert_y16_to_y16x_8u_namespace::impl, packed_pair(QV_FORMAT_Y16A, QV_FORMAT_Y16, 16));
QVTS_REGISTER_FAMILY(qv_convert_y16x_to_y16_8u_namespace::impl, packed_pair(QV_FORMAT_Y16, QV_FORMAT_Y16A, 16));
// These four families have one row each, so there is no second row to compare against the
// reference. A new family needs a line here as well as its entry in the families header.
QVTS_REGISTER_FAMILY(qv_convert_y422_to_y16_8u_namespace::impl, packed_pair(QV_FORMAT_Y16, QV_FORMAT_Y422, 16));
QVTS_REGISTER_FAMILY(qv_convert_y422_to_y16x_8u_namespace::impl, packed_pair(QV_FORMAT_Y16A, QV_FORMAT_Y422, 16));
QVTS_REGISTER_FAMILY(qv_convert_y16_to_y422_8u_namespace::impl, packed_pair(QV_FORMAT_Y422, QV_FORMAT_Y16, 16));
QVTS_REGISTER_FAMILY(qv_convert_y16x_to_y422_8u_namespace::impl, packed_pair(QV_FORMAT_Y422, QV_FORMAT_Y16A, 16));
