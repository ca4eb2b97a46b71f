// The Y41P to 4:2:2 families in the kernel check: every later row against
// the reference over widths of whole groups (blocks for Y16), 24 and 32
// among them, odd offsets, padded and negative strides and guard pages.
#include "qv_color_conversion/qv_y41p_to_422/qv_y41p_to_422_families.h"

#include "qv_test_system/kernel_registry.h"

using qvts::image_pair_checker;

QVTS_REGISTER_FAMILY(qv_convert_y41p_to_uyvy_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_UYVY, .source = QV_FORMAT_Y41P, .widthStep = 8,
                                        .heightStep = 1, .vectorStep = 32});
QVTS_REGISTER_FAMILY(qv_convert_y41p_to_yuy2_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_YUY2, .source = QV_FORMAT_Y41P, .widthStep = 8,
                                        .heightStep = 1, .vectorStep = 32});
QVTS_REGISTER_FAMILY(qv_convert_y41p_to_yvyu_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_YVYU, .source = QV_FORMAT_Y41P, .widthStep = 8,
                                        .heightStep = 1, .vectorStep = 32});
QVTS_REGISTER_FAMILY(qv_convert_y41p_to_y16_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_Y16, .source = QV_FORMAT_Y41P, .widthStep = 16,
                                        .heightStep = 1, .vectorStep = 32});
