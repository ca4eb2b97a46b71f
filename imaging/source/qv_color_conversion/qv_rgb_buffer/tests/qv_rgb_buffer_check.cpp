// The BGRA and BGR add and move mixing-buffer families in the kernel check: every
// later row against the reference over the image pair sweep, each buffer
// order, every colour-space row and the family's region alphas (0..254 for
// the general families, 255 for a255).
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_families.h"

#include "qv_test_system/kernel_checkers.h"
#include "qv_test_system/kernel_registry.h"

#include <vector>

namespace {

// Registers the twelve families with the kernel check, each as a sweep over image pairs.
// buffer_checker fills in what they share, and a registration adds its buffer format, source
// format and region alphas. The 8-bit families each run in one byte order here, UYVY or YUY2;
// qv_rgb_buffer_rows_test runs the vector rows in both. These lists stand above the registrations
// because objects of one source file are initialized in order of definition.
const std::vector<eColorSpace> kSpaces = {DEFAULT,    ITUR_BT601_5,           ITUR_BT709_5, ITUR_BT2020,
                                          ITUR_BT601_5_FULL_RANGE, GRAYSCALE, UNKNOWN};
// Each inner list is one set of extra arguments, here just the region alpha. 255 is left out
// because the a255 families take it.
const std::vector<std::vector<int64_t>> kGeneral = {{254}, {0}, {1}, {127}, {128}, {37}};
const std::vector<std::vector<int64_t>> kA255 = {{255}};

qvts::image_pair_checker buffer_checker(eColorFormat buffer, eColorFormat source, std::vector<std::vector<int64_t>> alphas)
{
    // The width moves in steps of 2 because two pixels share one Cb and one Cr: the reference walk
    // converts width / 2 pairs and would leave the last pixel of an odd row untouched. Rows share
    // no chroma, so any height will do.
    return qvts::image_pair_checker{.destination = buffer, .source = source, .widthStep = 2, .heightStep = 1,
                                    .vectorStep = 32, .extras = std::move(alphas), .colorSpaces = kSpaces};
}

} // namespace

QVTS_REGISTER_FAMILY(qv_add_bgra_to_xyzy_buffer_8u_namespace::impl, buffer_checker(QV_FORMAT_UYVY, QV_FORMAT_BGRA, kGeneral));
QVTS_REGISTER_FAMILY(qv_add_bgra_to_xyzy_buffer_a255_8u_namespace::impl, buffer_checker(QV_FORMAT_YUY2, QV_FORMAT_BGRA, kA255));
// No later row exists to compare in a family like this one; the run still covers canaries and
// determinism.
QVTS_REGISTER_FAMILY(qv_add_bgra_to_y216_buffer_8u16u_namespace::impl, buffer_checker(QV_FORMAT_Y216, QV_FORMAT_BGRA, kGeneral));
QVTS_REGISTER_FAMILY(qv_add_bgra_to_y216_buffer_a255_8u16u_namespace::impl, buffer_checker(QV_FORMAT_Y216, QV_FORMAT_BGRA, kA255));
QVTS_REGISTER_FAMILY(qv_add_bgr_to_xyzy_buffer_8u_namespace::impl, buffer_checker(QV_FORMAT_UYVY, QV_FORMAT_BGR, kGeneral));
QVTS_REGISTER_FAMILY(qv_add_bgr_to_y216_buffer_8u16u_namespace::impl, buffer_checker(QV_FORMAT_Y216, QV_FORMAT_BGR, kGeneral));
QVTS_REGISTER_FAMILY(qv_move_bgra_to_xyzy_buffer_8u_namespace::impl, buffer_checker(QV_FORMAT_YUY2, QV_FORMAT_BGRA, kGeneral));
QVTS_REGISTER_FAMILY(qv_move_bgra_to_xyzy_buffer_a255_8u_namespace::impl, buffer_checker(QV_FORMAT_UYVY, QV_FORMAT_BGRA, kA255));
QVTS_REGISTER_FAMILY(qv_move_bgra_to_y216_buffer_8u16u_namespace::impl, buffer_checker(QV_FORMAT_Y216, QV_FORMAT_BGRA, kGeneral));
QVTS_REGISTER_FAMILY(qv_move_bgra_to_y216_buffer_a255_8u16u_namespace::impl, buffer_checker(QV_FORMAT_Y216, QV_FORMAT_BGRA, kA255));
QVTS_REGISTER_FAMILY(qv_move_bgr_to_xyzy_buffer_8u_namespace::impl, buffer_checker(QV_FORMAT_YUY2, QV_FORMAT_BGR, kGeneral));
QVTS_REGISTER_FAMILY(qv_move_bgr_to_y216_buffer_8u16u_namespace::impl, buffer_checker(QV_FORMAT_Y216, QV_FORMAT_BGR, kGeneral));
