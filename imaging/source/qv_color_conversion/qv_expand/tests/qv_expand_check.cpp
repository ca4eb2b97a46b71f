// Registry lines of the widening families.
#include "qv_color_conversion/qv_expand/qv_expand_families.h"
#include "qv_color_conversion/tests/qv_conversion_checkers.h"

namespace {

// Builds a checker for each widening family and registers it with that family's ladder. One covers
// the Y400 to S400 image pair, the other the bare plane expansion.
qv_conversion_tests::image_pairs_checker y400_to_s400()
{
    qv_conversion_tests::image_pairs_checker c = qv_conversion_tests::packed_pair(QV_FORMAT_S400, QV_FORMAT_Y400, 1);
    // The last entry, 8, is the largest shift that keeps a byte within 16 bits: 255 << 8 is 65280.
    c.pairs[0].depths = {{0, 0}, {0, 2}, {0, 7}, {0, 8}};
    return c;
}

qv_conversion_tests::expansion_checker expand()
{
    qv_conversion_tests::expansion_checker e;
    qvts::plane_checker& c = e.sweep;
    c.sourceSamples = {1, 8, false};
    c.destinationBytesPerSample = 2;
    c.vectorStep = 64;
    return e;
}

} // namespace

QVTS_REGISTER_FAMILY(qv_convert_y400_to_s400_8u16u_namespace::impl, y400_to_s400());
QVTS_REGISTER_FAMILY(qv_copy_plane_expand_8u16u_namespace::impl, expand());
