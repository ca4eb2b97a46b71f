// Registry lines of the 16-bit to 8-bit families: every source depth from 8
// to 16 bits, with samples in range and past it up to 65535.
#include "qv_color_conversion/qv_to_8bit/qv_to_8bit_families.h"
#include "qv_color_conversion/tests/qv_conversion_checkers.h"

namespace {

using qv_conversion_tests::image_pairs_checker;
using qv_conversion_tests::merged;
using qv_conversion_tests::packed_pair;

// Source depths 8 to 16 (destination depth d for I420 to S420).
image_pairs_checker every_depth(eColorFormat destination, eColorFormat source, uint32_t heightStep, bool widening = false)
{
    image_pairs_checker c = packed_pair(destination, source, 2, heightStep);
    c.pairs.front().depths.clear();
    for (uint8_t s = 0; s <= 8; ++s)
        c.pairs.front().depths.push_back(widening ? qvts::ImageDepth{0, s} : qvts::ImageDepth{s, 0});
    return c;
}

} // namespace

QVTS_REGISTER_FAMILY(qv_convert_s420_to_i420_16u8u_namespace::impl, every_depth(QV_FORMAT_I420, QV_FORMAT_S420, 2));
QVTS_REGISTER_FAMILY(qv_convert_s420_to_yxyz_16u8u_namespace::impl, merged({every_depth(QV_FORMAT_UYVY, QV_FORMAT_S420, 2), every_depth(QV_FORMAT_YUY2, QV_FORMAT_S420, 2), every_depth(QV_FORMAT_YVYU, QV_FORMAT_S420, 2)}));
QVTS_REGISTER_FAMILY(qv_convert_s422_to_uyvy_16u8u_namespace::impl, every_depth(QV_FORMAT_UYVY, QV_FORMAT_S422, 1));
QVTS_REGISTER_FAMILY(qv_convert_s422_to_yuy2_16u8u_namespace::impl, every_depth(QV_FORMAT_YUY2, QV_FORMAT_S422, 1));
QVTS_REGISTER_FAMILY(qv_convert_s422_to_y422_16u8u_namespace::impl, every_depth(QV_FORMAT_Y422, QV_FORMAT_S422, 1));
QVTS_REGISTER_FAMILY(qv_convert_i420_to_s420_8u16u_namespace::impl, every_depth(QV_FORMAT_S420, QV_FORMAT_I420, 2, true));
