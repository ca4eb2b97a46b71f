// The 4:4:4, grey and 4:1:1 to BGR families in the kernel check: every
// later row is held against the reference over the widths each accepts,
// odd offsets, padded and negative strides, guard pages and the
// colour-space rows.
#include "qv_color_conversion/qv_y4xx_to_bgr/qv_y4xx_to_bgr_families.h"

#include "qv_test_system/kernel_registry.h"

#include <vector>

namespace {

using qvts::image_pair_checker;

// One of each coefficient row, and a code past the table's end.
const std::vector<eColorSpace> kSpaces = {DEFAULT, ITUR_BT709_5, ITUR_BT601_5_FULL_RANGE, GRAYSCALE, UNKNOWN};

} // namespace

QVTS_REGISTER_FAMILY(qv_convert_y444_to_bgr_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_Y444, .widthStep = 1,
                                        .heightStep = 1, .vectorStep = 32, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_y444_to_bgrx_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_Y444, .widthStep = 1,
                                        .heightStep = 1, .vectorStep = 32, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_y400_to_bgr_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_Y400, .widthStep = 1,
                                        .heightStep = 1, .vectorStep = 32, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_y41p_to_bgr_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_Y41P, .widthStep = 8,
                                        .heightStep = 1, .vectorStep = 32, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_y41p_to_bgrx_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_Y41P, .widthStep = 8,
                                        .heightStep = 1, .vectorStep = 32, .colorSpaces = kSpaces});
