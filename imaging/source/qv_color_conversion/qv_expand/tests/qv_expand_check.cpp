// Registry lines of the widening families.
#include "qv_color_conversion/qv_expand/qv_expand_families.h"
#include "qv_color_conversion/tests/qv_conversion_checkers.h"

namespace {

qvts::image_pair_checker y400_to_s400()
{
    qvts::image_pair_checker c = qv_conversion_tests::packed_pair(QV_FORMAT_S400, QV_FORMAT_Y400, 1);
    c.depths = {{0, 0}, {0, 2}, {0, 7}, {0, 8}};
    return c;
}

qvts::plane_checker expand()
{
    qvts::plane_checker c;
    c.sourceSamples = {1, 8, false};
    c.destinationBytesPerSample = 2;
    c.vectorStep = 64;
    return c;
}

} // namespace

QVTS_REGISTER_FAMILY(qv_convert_y400_to_s400_8u16u_namespace::impl, y400_to_s400());
QVTS_REGISTER_FAMILY(qv_copy_plane_expand_8u16u_namespace::impl, expand());
