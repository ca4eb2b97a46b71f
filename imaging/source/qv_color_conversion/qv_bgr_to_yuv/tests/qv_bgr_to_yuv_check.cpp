// The BGR and BGRX to YUV families in the kernel check: every later row is
// held against the reference over widths past each row's steps, odd
// offsets, padded and negative strides, guard pages and the colour-space
// rows of the destination.
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_families.h"
#include "qv_bgr_to_packed_sweep.h"

#include "qv_test_system/kernel_registry.h"

#include <vector>

namespace {

using qvts::image_pair_checker;
namespace sweep = qv_bgr_to_packed_sweep;

// One of each coefficient row, and a code past the table's end.
const std::vector<eColorSpace> kSpaces = {DEFAULT, ITUR_BT709_5, ITUR_BT601_5_FULL_RANGE, GRAYSCALE, UNKNOWN};

} // namespace

// The pair checker covers image shapes, and sweep::both adds the packed sweep to it. The sweep's
// arguments fit the source bytes per pixel, the destination bytes per two pixels, whether alpha
// goes to a plane of its own and, for block formats, a step of 16 pixels. Here a BGR pixel takes 3
// bytes and U Y0 V Y1 takes 4. Braces do not hide commas from the preprocessor, so the macro has
// to accept a variable number of arguments. kSpaces must stay above these lines, because objects
// in one file are initialised from top to bottom.
QVTS_REGISTER_FAMILY(qv_convert_bgr_to_uyvy_8u_namespace::impl,
                     sweep::both{image_pair_checker{.destination = QV_FORMAT_UYVY, .source = QV_FORMAT_BGR, .widthStep = 2,
                                                     .heightStep = 1, .vectorStep = 64, .colorSpaces = kSpaces},
                                 sweep::checker<3, 4, false>{{QV_FORMAT_UYVY}}});
// YUY2 holds Y0 U Y1 V, the same four bytes per pair as UYVY with luma first, so only the
// destination code changes, and it must change in both checkers.
QVTS_REGISTER_FAMILY(qv_convert_bgr_to_yuy2_8u_namespace::impl,
                     sweep::both{image_pair_checker{.destination = QV_FORMAT_YUY2, .source = QV_FORMAT_BGR, .widthStep = 2,
                                                     .heightStep = 1, .vectorStep = 64, .colorSpaces = kSpaces},
                                 sweep::checker<3, 4, false>{{QV_FORMAT_YUY2}}});
// YVYU differs from YUY2 only in having U and V exchanged. Grey pixels have equal chroma and
// cannot show a mix-up; coloured ones can.
QVTS_REGISTER_FAMILY(qv_convert_bgr_to_yvyu_8u_namespace::impl,
                     sweep::both{image_pair_checker{.destination = QV_FORMAT_YVYU, .source = QV_FORMAT_BGR, .widthStep = 2,
                                                     .heightStep = 1, .vectorStep = 64, .colorSpaces = kSpaces},
                                 sweep::checker<3, 4, false>{{QV_FORMAT_YVYU}}});
// Chroma is shared by two neighbouring pixels but not by two rows, hence an even width and any
// height. Y422 is not one of the three packed codes, and this family runs without the packed
// sweep.
QVTS_REGISTER_FAMILY(qv_convert_bgr_to_y422_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_Y422, .source = QV_FORMAT_BGR, .widthStep = 2,
                                        .heightStep = 1, .vectorStep = 64, .colorSpaces = kSpaces});
// In 4:2:0 one chroma sample serves a 2 by 2 square of pixels, so the height also goes in steps of
// 2: a 6 by 4 image has 3 by 2 samples each of U and V.
QVTS_REGISTER_FAMILY(qv_convert_bgr_to_i420_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_I420, .source = QV_FORMAT_BGR, .widthStep = 2,
                                        .heightStep = 2, .vectorStep = 64, .colorSpaces = kSpaces});
// NV12 has the same 4:2:0 sampling as I420, with U and V interleaved in one plane, so both steps
// stay at 2.
QVTS_REGISTER_FAMILY(qv_convert_bgr_to_nv12_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_NV12, .source = QV_FORMAT_BGR, .widthStep = 2,
                                        .heightStep = 2, .vectorStep = 64, .colorSpaces = kSpaces});
// BGRX is described by the BGRA code, and the sweep's first argument becomes 4 for the extra
// source byte. This ladder has four rows, with an SSE2 row between the reference and the SSSE3
// row.
QVTS_REGISTER_FAMILY(qv_convert_bgrx_to_uyvy_8u_namespace::impl,
                     sweep::both{image_pair_checker{.destination = QV_FORMAT_UYVY, .source = QV_FORMAT_BGRA, .widthStep = 2,
                                                     .heightStep = 1, .vectorStep = 64, .colorSpaces = kSpaces},
                                 sweep::checker<4, 4, false>{{QV_FORMAT_UYVY}}});
QVTS_REGISTER_FAMILY(qv_convert_bgrx_to_yuy2_8u_namespace::impl,
                     sweep::both{image_pair_checker{.destination = QV_FORMAT_YUY2, .source = QV_FORMAT_BGRA, .widthStep = 2,
                                                     .heightStep = 1, .vectorStep = 64, .colorSpaces = kSpaces},
                                 sweep::checker<4, 4, false>{{QV_FORMAT_YUY2}}});
QVTS_REGISTER_FAMILY(qv_convert_bgrx_to_yvyu_8u_namespace::impl,
                     sweep::both{image_pair_checker{.destination = QV_FORMAT_YVYU, .source = QV_FORMAT_BGRA, .widthStep = 2,
                                                     .heightStep = 1, .vectorStep = 64, .colorSpaces = kSpaces},
                                 sweep::checker<4, 4, false>{{QV_FORMAT_YVYU}}});
// The fourth source byte has no counterpart in this destination, so destinationAlpha is left out
// and keeps its default.
QVTS_REGISTER_FAMILY(qv_convert_bgrx_to_y422_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_Y422, .source = QV_FORMAT_BGRA, .widthStep = 2,
                                        .heightStep = 1, .vectorStep = 64, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_bgrx_to_i420_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_I420, .source = QV_FORMAT_BGRA, .widthStep = 2,
                                        .heightStep = 2, .vectorStep = 64, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_bgrx_to_nv12_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_NV12, .source = QV_FORMAT_BGRA, .widthStep = 2,
                                        .heightStep = 2, .vectorStep = 64, .colorSpaces = kSpaces});
// Y400 is luma alone. No chroma is shared between pixels, so the width step is 1 and odd widths
// are valid here, unlike in the subsampled families.
QVTS_REGISTER_FAMILY(qv_convert_bgr_to_y400_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_Y400, .source = QV_FORMAT_BGR, .widthStep = 1,
                                        .heightStep = 1, .vectorStep = 64, .colorSpaces = kSpaces});
// Y16 is stored in blocks of 16 pixels, so widths go in whole blocks: 16, 32, 48. The sweep needs
// the same 16 as its last argument. Its 4 bytes per two pixels give 4 * 8 = 32 bytes a block: 16
// luma, 8 U and 8 V.
QVTS_REGISTER_FAMILY(qv_convert_bgr_to_y16_8u_namespace::impl,
                     sweep::both{image_pair_checker{.destination = QV_FORMAT_Y16, .source = QV_FORMAT_BGR,
                                                    .widthStep = 16, .heightStep = 1, .vectorStep = 64,
                                                    .colorSpaces = kSpaces},
                                 sweep::checker<3, 4, false, 16>{{QV_FORMAT_Y16}}});
QVTS_REGISTER_FAMILY(qv_convert_bgrx_to_y16_8u_namespace::impl,
                     sweep::both{image_pair_checker{.destination = QV_FORMAT_Y16, .source = QV_FORMAT_BGRA,
                                                    .widthStep = 16, .heightStep = 1, .vectorStep = 64,
                                                    .colorSpaces = kSpaces},
                                 sweep::checker<4, 4, false, 16>{{QV_FORMAT_Y16}}});
// The destination code is Y16A although the family is named y16x, because the blocks have the Y16A
// size: 6 * 8 = 48 bytes, 16 more than Y16. The BGR source brings no alpha of its own.
QVTS_REGISTER_FAMILY(qv_convert_bgr_to_y16x_8u_namespace::impl,
                     sweep::both{image_pair_checker{.destination = QV_FORMAT_Y16A, .source = QV_FORMAT_BGR,
                                                    .widthStep = 16, .heightStep = 1, .vectorStep = 64,
                                                    .colorSpaces = kSpaces},
                                 sweep::checker<3, 6, false, 16>{{QV_FORMAT_Y16A}}});
// Alpha lies inside the Y16A block, in the same plane as luma and chroma. That is why
// destinationAlpha is not set and the sweep's third argument stays false, even though source and
// destination both carry alpha.
QVTS_REGISTER_FAMILY(qv_convert_bgra_to_y16a_8u_namespace::impl,
                     sweep::both{image_pair_checker{.destination = QV_FORMAT_Y16A, .source = QV_FORMAT_BGRA,
                                                    .widthStep = 16, .heightStep = 1, .vectorStep = 64,
                                                    .colorSpaces = kSpaces},
                                 sweep::checker<4, 6, false, 16>{{QV_FORMAT_Y16A}}});
// The mixing buffer's order comes from the destination code; a code other
// than the three packed ones writes YUY2.
QVTS_REGISTER_FAMILY(qv_convert_bgra_to_xyzy_8u_namespace::impl,
                     sweep::both{image_pair_checker{.destination = QV_FORMAT_UYVY, .source = QV_FORMAT_BGRA,
                                                    .widthStep = 2, .heightStep = 1, .vectorStep = 64,
                                                    .colorSpaces = kSpaces, .destinationAlpha = true},
                                 sweep::checker<4, 4, true>{{QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU,
                                                             QV_FORMAT_Y422, QV_FORMAT_BGRA}}});
// Two pixels pack into four 10-bit fields, 40 bits in all, which is the 5 in the sweep's
// arguments. Alpha does not fit in that group and goes to plane 3, so destinationAlpha and the
// sweep's third argument must both be true.
QVTS_REGISTER_FAMILY(qv_convert_bgra_to_qv10_8u16u_namespace::impl,
                     sweep::both{image_pair_checker{.destination = QV_FORMAT_QV10, .source = QV_FORMAT_BGRA,
                                                    .widthStep = 2, .heightStep = 1, .vectorStep = 64,
                                                    .colorSpaces = kSpaces, .destinationAlpha = true},
                                 sweep::checker<4, 5, true>{{QV_FORMAT_QV10}}});
// Same source code and packing as the family above, but no alpha plane is asked for:
// destinationAlpha is omitted and the sweep's third argument is false. The two settings have to
// change together.
QVTS_REGISTER_FAMILY(qv_convert_bgrx_to_qv10_8u16u_namespace::impl,
                     sweep::both{image_pair_checker{.destination = QV_FORMAT_QV10, .source = QV_FORMAT_BGRA,
                                                    .widthStep = 2, .heightStep = 1, .vectorStep = 64,
                                                    .colorSpaces = kSpaces},
                                 sweep::checker<4, 5, false>{{QV_FORMAT_QV10}}});
