// The 4:2:2 to BGR families in the kernel check: every later row is held
// against the reference over widths past each row's steps, odd offsets,
// padded and negative strides, guard pages, the colour-space rows and, for
// the BGRA rows, alpha values.
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_families.h"

#include "qv_test_system/kernel_registry.h"

#include <vector>

namespace {

using qvts::image_pair_checker;

// One of each coefficient row, and a code past the table's end.
const std::vector<eColorSpace> kSpaces = {DEFAULT, ITUR_BT709_5, ITUR_BT601_5_FULL_RANGE, GRAYSCALE, UNKNOWN};
// Only the low byte reaches the image; the front end passes no more.
const std::vector<std::vector<int64_t>> kAlphas = {{0}, {1}, {127}, {255}};

} // namespace

QVTS_REGISTER_FAMILY(qv_convert_uyvy_to_bgr_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_UYVY, .widthStep = 2,
                                        .heightStep = 1, .vectorStep = 48, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_uyvy_to_bgra_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_UYVY, .widthStep = 2,
                                        .heightStep = 1, .vectorStep = 48, .extras = kAlphas, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_yuy2_to_bgr_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_YUY2, .widthStep = 2,
                                        .heightStep = 1, .vectorStep = 48, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_yuy2_to_bgra_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_YUY2, .widthStep = 2,
                                        .heightStep = 1, .vectorStep = 48, .extras = kAlphas, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_yvyu_to_bgr_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_YVYU, .widthStep = 2,
                                        .heightStep = 1, .vectorStep = 48, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_yvyu_to_bgra_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_YVYU, .widthStep = 2,
                                        .heightStep = 1, .vectorStep = 48, .extras = kAlphas, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_y422_to_bgr_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_Y422, .widthStep = 2,
                                        .heightStep = 1, .vectorStep = 48, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_y422_to_bgrx_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_Y422, .widthStep = 2,
                                        .heightStep = 1, .vectorStep = 48, .colorSpaces = kSpaces});
