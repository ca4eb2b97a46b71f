// Registry lines of the 16-bit planar and semi-planar to Y21X families:
// both destinations, odd heights, and for S420/S422 every source depth from
// 8 to 16 bits.
#include "qv_color_conversion/qv_to_y21x/qv_to_y21x_families.h"
#include "qv_color_conversion/tests/qv_conversion_checkers.h"

namespace {

using qv_conversion_tests::image_pairs_checker;
using qv_conversion_tests::merged;
using qv_conversion_tests::packed_pair;

// Swaps packed_pair's depth list for nine source depths, so S420 and S422 run with each left shift
// that high_shift can return, from 8 for 8-bit samples down to 0 for 16-bit ones.
image_pairs_checker every_depth(eColorFormat destination, eColorFormat source)
{
    // A height step of 1 brings in odd heights, where the last chroma row serves a single output
    // row.
    image_pairs_checker c = packed_pair(destination, source, 2, 1);
    c.pairs.front().depths.clear();
    for (uint8_t s = 0; s <= 8; ++s)
        c.pairs.front().depths.push_back(qvts::ImageDepth{s, 0});
    return c;
}

// Keeps packed_pair's own depths: the P01X and P21X kernels pass a shift of 0 and never read the
// source's depth fields.
image_pairs_checker both_destinations(eColorFormat source)
{
    return merged({packed_pair(QV_FORMAT_Y210, source, 2, 1), packed_pair(QV_FORMAT_Y216, source, 2, 1)});
}

} // namespace

QVTS_REGISTER_FAMILY(qv_convert_p01x_to_y21x_16u_namespace::impl, merged({both_destinations(QV_FORMAT_P010), both_destinations(QV_FORMAT_P016)}));
QVTS_REGISTER_FAMILY(qv_convert_p21x_to_y21x_16u_namespace::impl, merged({both_destinations(QV_FORMAT_P210), both_destinations(QV_FORMAT_P216)}));
QVTS_REGISTER_FAMILY(qv_convert_s420_to_y21x_16u_namespace::impl, merged({every_depth(QV_FORMAT_Y210, QV_FORMAT_S420), every_depth(QV_FORMAT_Y216, QV_FORMAT_S420)}));
QVTS_REGISTER_FAMILY(qv_convert_s422_to_y21x_16u_namespace::impl, merged({every_depth(QV_FORMAT_Y210, QV_FORMAT_S422), every_depth(QV_FORMAT_Y216, QV_FORMAT_S422)}));
