// The deep-colour to BGR families in the kernel check: every later row is
// held against the reference over even widths, odd offsets, padded and
// negative strides, guard pages, words past their depth and the
// colour-space rows; S420 at the depths its callers pass. The P210, QV10
// and P010 rows also with each plane laid out on its own, rows exactly as
// wide as their bytes.
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_families.h"

#include "qv_color_conversion/tests/qv_bgr_row_walk_checker.h"

#include "qv_test_system/kernel_registry.h"

#include <vector>

namespace {

using qv_conversion_tests::bgr_row_walk_checker;
using qv_conversion_tests::both_checkers;
using qvts::image_pair_checker;

// One of each coefficient row, and a code past the table's end.
const std::vector<eColorSpace> kSpaces = {DEFAULT, ITUR_BT709_5, ITUR_BT601_5_FULL_RANGE, GRAYSCALE, UNKNOWN};
// 8, 10 and 16 significant bits.
const std::vector<qvts::ImageDepth> kS420Depths = {{0, 0}, {2, 0}, {8, 0}};

} // namespace

QVTS_REGISTER_FAMILY(qv_convert_p010_to_bgr_16u8u_namespace::impl,
                     both_checkers{image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_P010,
                                                      .widthStep = 2, .heightStep = 2, .vectorStep = 32,
                                                      .colorSpaces = kSpaces},
                                   bgr_row_walk_checker{QV_FORMAT_P010, QV_FORMAT_BGR}});
QVTS_REGISTER_FAMILY(qv_convert_p010_to_bgrx_16u8u_namespace::impl,
                     both_checkers{image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_P010,
                                                      .widthStep = 2, .heightStep = 2, .vectorStep = 32,
                                                      .colorSpaces = kSpaces},
                                   bgr_row_walk_checker{QV_FORMAT_P010, QV_FORMAT_BGRA}});
QVTS_REGISTER_FAMILY(qv_convert_p210_to_bgr_16u8u_namespace::impl,
                     both_checkers{image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_P210,
                                                      .widthStep = 2, .heightStep = 1, .vectorStep = 48,
                                                      .colorSpaces = kSpaces},
                                   bgr_row_walk_checker{QV_FORMAT_P210, QV_FORMAT_BGR}});
QVTS_REGISTER_FAMILY(qv_convert_p210_to_bgrx_16u8u_namespace::impl,
                     both_checkers{image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_P210,
                                                      .widthStep = 2, .heightStep = 1, .vectorStep = 48,
                                                      .colorSpaces = kSpaces},
                                   bgr_row_walk_checker{QV_FORMAT_P210, QV_FORMAT_BGRA}});
QVTS_REGISTER_FAMILY(qv_convert_s420_to_bgr_16u8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_S420, .widthStep = 2,
                                        .heightStep = 2, .vectorStep = 32, .depths = kS420Depths, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_s420_to_bgrx_16u8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_S420, .widthStep = 2,
                                        .heightStep = 2, .vectorStep = 32, .depths = kS420Depths, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_qv10_to_bgr_16u8u_namespace::impl,
                     both_checkers{image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_QV10,
                                                      .widthStep = 2, .heightStep = 1, .vectorStep = 48,
                                                      .colorSpaces = kSpaces},
                                   bgr_row_walk_checker{QV_FORMAT_QV10, QV_FORMAT_BGR}});
QVTS_REGISTER_FAMILY(qv_convert_qv10_to_bgrx_16u8u_namespace::impl,
                     both_checkers{image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_QV10,
                                                      .widthStep = 2, .heightStep = 1, .vectorStep = 48,
                                                      .colorSpaces = kSpaces},
                                   bgr_row_walk_checker{QV_FORMAT_QV10, QV_FORMAT_BGRA}});
