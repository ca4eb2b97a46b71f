// Reference of QV10 into Y210/Y216: one 5-byte group into four words a pair.
#include "qv_color_conversion/qv_to_10bit/qv_to_10bit_rows.h"

#include "qv_color_conversion/qv_deep_colour_layout.h"

#include <cstddef>
#include <cstdint>

// Expands each 5-byte QV10 group into the words Y0, U, Y1, V, with the 10-bit sample at the top of
// its word, so 0x3FF becomes 0xFFC0. Words go out a byte at a time, low byte first, so the
// destination needs no alignment. The bound x + 1 < width admits complete pairs only: widths 0 and
// 1 write nothing.
void qv_convert_qv10_to_y21x_16u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y) {
        const auto* in = static_cast<const uint8_t*>(pSource->pvPlane[0]) + ptrdiff_t{y} * pSource->planeStride[0];
        auto* out = static_cast<uint8_t*>(pDestination->pvPlane[0]) + ptrdiff_t{y} * pDestination->planeStride[0];
        for (uint32_t x = 0; x + 1 < width; x += 2, in += qv_qv10::kGroupBytes, out += 8) {
            const qv_qv10::group g = qv_qv10::unpack(in);
            const uint16_t words[4] = {static_cast<uint16_t>(g.y0 << 6), static_cast<uint16_t>(g.u << 6),
                                       static_cast<uint16_t>(g.y1 << 6), static_cast<uint16_t>(g.v << 6)};
            for (int i = 0; i < 4; ++i) {
                out[2 * i] = static_cast<uint8_t>(words[i]);
                out[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
            }
        }
    }
}
