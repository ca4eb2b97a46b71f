// Registry lines of the P010/P210 to 8-bit families, every destination
// order each family serves, and chroma rows whose pairs of words sum to 511
// modulo 512: there a rounding mean and a truncating one part by one.
#include "qv_color_conversion/qv_deep_to_8bit/qv_deep_to_8bit_families.h"
#include "qv_color_conversion/tests/qv_conversion_checkers.h"

#include <cstring>

using qv_conversion_tests::image_pairs_checker;
using qv_conversion_tests::merged;
using qv_conversion_tests::packed_pair;

namespace {

// Builds a checker whose chroma words are paired so that the two ways of averaging differ, then
// registers each family with the destination orders it serves. Families that average chroma rows
// get these images merged in beside the plain pairs; the others need only the plain ones.
image_pairs_checker odd_sums(eColorFormat destination, eColorFormat source, uint32_t heightStep)
{
    image_pairs_checker c = packed_pair(destination, source, 2, heightStep);
    c.pairs.front().values = [](qvts::GuardedImage& image, qvts::Values, std::mt19937_64& rng) {
        image.fill_random(rng);
        qvts::GuardedPlane& chroma = image.plane(1);
        // Pairs rows 0 and 1, 2 and 3, and so on; i counts bytes, two to a word.
        for (size_t y = 1; y < chroma.height(); y += 2)
            for (size_t i = 0; i + 1 < chroma.width(); i += 2) {
                uint16_t a;
                std::memcpy(&a, chroma.row(y - 1) + i, 2);
                // With a = 0x80C0 the low nine bits are 0xC0, so b gets 0x13F there and a random
                // top seven bits. The sum ends in 511: adding one carries into the output byte,
                // truncating does not.
                const auto b = static_cast<uint16_t>(((511u - (a & 511u)) & 511u) | (rng() & 0xFE00u));
                std::memcpy(chroma.row(y) + i, &b, 2);
            }
    };
    return c;
}

} // namespace

QVTS_REGISTER_FAMILY(qv_convert_p010_to_nv12_16u8u_namespace::impl, packed_pair(QV_FORMAT_NV12, QV_FORMAT_P010, 2, 2));
QVTS_REGISTER_FAMILY(qv_convert_p210_to_nv12_16u8u_namespace::impl,
                     merged({packed_pair(QV_FORMAT_NV12, QV_FORMAT_P210, 2, 2), odd_sums(QV_FORMAT_NV12, QV_FORMAT_P210, 2)}));
QVTS_REGISTER_FAMILY(qv_convert_p010_to_yxyz_16u8u_namespace::impl,
                     merged({packed_pair(QV_FORMAT_UYVY, QV_FORMAT_P010, 2, 2), packed_pair(QV_FORMAT_YUY2, QV_FORMAT_P010, 2, 2),
                             odd_sums(QV_FORMAT_UYVY, QV_FORMAT_P010, 2)}));
// Every row has its own chroma, so no mean is taken.
QVTS_REGISTER_FAMILY(qv_convert_p210_to_xyzy_16u8u_namespace::impl,
                     merged({packed_pair(QV_FORMAT_UYVY, QV_FORMAT_P210), packed_pair(QV_FORMAT_YUY2, QV_FORMAT_P210),
                             packed_pair(QV_FORMAT_YVYU, QV_FORMAT_P210)}));
