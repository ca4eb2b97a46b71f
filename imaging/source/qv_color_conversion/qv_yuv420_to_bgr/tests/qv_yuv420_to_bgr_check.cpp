// The 4:2:0 to BGR families in the kernel check: every later row is held
// against the reference over widths past each row's steps, even heights,
// odd offsets, padded and negative strides, guard pages and the
// colour-space rows.
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_families.h"

#include "qv_test_system/kernel_registry.h"

#include <vector>

namespace {

using qvts::image_pair_checker;

// One of each coefficient row, and a code past the table's end.
const std::vector<eColorSpace> kSpaces = {DEFAULT, ITUR_BT709_5, ITUR_BT601_5_FULL_RANGE, GRAYSCALE, UNKNOWN};

} // namespace

QVTS_REGISTER_FAMILY(qv_convert_nv12_to_bgr_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_NV12, .widthStep = 2,
                                        .heightStep = 2, .vectorStep = 48, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_nv12_to_bgrx_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_NV12, .widthStep = 2,
                                        .heightStep = 2, .vectorStep = 48, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_i420_to_bgr_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_I420, .widthStep = 2,
                                        .heightStep = 2, .vectorStep = 48, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_i420_to_bgrx_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_I420, .widthStep = 2,
                                        .heightStep = 2, .vectorStep = 48, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_dv12_to_bgr_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_DV12, .widthStep = 16,
                                        .heightStep = 2, .vectorStep = 48, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_dv12_to_bgrx_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_DV12, .widthStep = 16,
                                        .heightStep = 2, .vectorStep = 48, .colorSpaces = kSpaces});
