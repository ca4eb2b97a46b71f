// The board-block to BGR families in the kernel check: every later row is
// held against the reference over widths of whole blocks, odd offsets,
// padded and negative strides, guard pages and the colour-space rows.
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_families.h"

#include "qv_test_system/kernel_registry.h"

#include <vector>

namespace {

using qvts::image_pair_checker;

// Every coefficient row, and codes past the table's end (6, 10 and UNKNOWN
// wrap modulo 6 in the rows' block getter as in the reference's record).
const std::vector<eColorSpace> kSpaces = {DEFAULT,
                                          ITUR_BT601_5,
                                          ITUR_BT709_5,
                                          ITUR_BT2020,
                                          ITUR_BT601_5_FULL_RANGE,
                                          GRAYSCALE,
                                          static_cast<eColorSpace>(6),
                                          static_cast<eColorSpace>(10),
                                          UNKNOWN};

} // namespace

// Widths step by 16 because the kernels convert whole blocks only, so the pixels of a partial
// block would stay unwritten. Heights can step by 1, as each output row is made from one source
// row without its neighbours.
QVTS_REGISTER_FAMILY(qv_convert_y16_to_bgr_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_Y16, .widthStep = 16,
                                        .heightStep = 1, .vectorStep = 32, .colorSpaces = kSpaces});
// The destination is declared BGRA for a BGRX family: its fourth byte has a defined value, 255,
// and is not left over from the buffer.
QVTS_REGISTER_FAMILY(qv_convert_y16_to_bgrx_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_Y16, .widthStep = 16,
                                        .heightStep = 1, .vectorStep = 32, .colorSpaces = kSpaces});
// Alpha is part of the result here, so the source format must be one that carries it.
QVTS_REGISTER_FAMILY(qv_convert_y16a_to_bgra_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_Y16A, .widthStep = 16,
                                        .heightStep = 1, .vectorStep = 32, .colorSpaces = kSpaces});
// The source stays Y16A although the output has three bytes a pixel: the blocks still contain
// alpha, and the kernel has to step over it to reach the right samples.
QVTS_REGISTER_FAMILY(qv_convert_y16x_to_bgr_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_Y16A, .widthStep = 16,
                                        .heightStep = 1, .vectorStep = 32, .colorSpaces = kSpaces});
// A Y32 buffer holds two sample sets, and this family converts set 1.
QVTS_REGISTER_FAMILY(qv_convert_y32_to_bgr_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_Y32, .widthStep = 16,
                                        .heightStep = 1, .vectorStep = 32, .colorSpaces = kSpaces});
// Set 1 again, with 255 in the fourth byte, as Y32 has no alpha to copy.
QVTS_REGISTER_FAMILY(qv_convert_y32_to_bgrx_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_Y32, .widthStep = 16,
                                        .heightStep = 1, .vectorStep = 32, .colorSpaces = kSpaces});
// The samples are those of set 1, joined by the block's own alpha in the fourth byte.
QVTS_REGISTER_FAMILY(qv_convert_y32a_to_bgra_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_Y32A, .widthStep = 16,
                                        .heightStep = 1, .vectorStep = 32, .colorSpaces = kSpaces});
// Same source format as the BGRA family before it, with the alpha ignored.
QVTS_REGISTER_FAMILY(qv_convert_y32x_to_bgr_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_Y32A, .widthStep = 16,
                                        .heightStep = 1, .vectorStep = 32, .colorSpaces = kSpaces});
// The source is Y32A_2 and not Y32A, because this kernel reads the second sample set. Naming Y32A
// would describe set 1, which has no effect on its output. The block alpha is ignored too, and the
// fourth byte is 255.
QVTS_REGISTER_FAMILY(qv_convert_y32x_to_bgrx_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_Y32A_2, .widthStep = 16,
                                        .heightStep = 1, .vectorStep = 32, .colorSpaces = kSpaces});
