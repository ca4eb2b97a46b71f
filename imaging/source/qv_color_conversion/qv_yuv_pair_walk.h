// The 4:2:2 pair rule of the YUV to BGR references, over any row that can
// name a pixel's luma and a pair's chroma: pixel 2p takes pair p; pixel
// 2p + 1 the mean of pairs p and p + 1, except in the row's last pair, whose
// two pixels keep its own, so nothing past the row is read.
#pragma once

#include "qv_color_conversion/qv_color_converters.h"

#include <cstddef>
#include <cstdint>

namespace QuovantSoftware::color_conversion::pair_walk {

// Bytes is 3 (B, G, R) or 4 (B, G, R and the given fourth byte).
template <size_t Bytes>
inline uint8_t* put_pixel(uint8_t* out, const yuv_to_bgr::Converter& c, int32_t addScale, int32_t y, int32_t u,
                          int32_t v, uint8_t fourth)
{
    out[0] = c.B(addScale, y, u);
    out[1] = c.G(addScale, y, u, v);
    out[2] = c.R(addScale, y, v);
    if constexpr (Bytes == 4)
        out[3] = fourth;
    return out + Bytes;
}

// The 8-bit layouts and QV10: the sum of the two pairs at addScale 1, which
// keeps the half of an odd sum.
struct ExactMean {
    static constexpr int32_t addScale = 1;
    static int32_t of(int32_t a, int32_t b) { return a + b; }
};
// The layouts in 16-bit words: the integer mean, halves rounded up.
struct RoundedMean {
    static constexpr int32_t addScale = 0;
    static int32_t of(int32_t a, int32_t b) { return (a + b + 1) >> 1; }
};

// Row: y(x), u(p), v(p) and fourth(x), the byte a 4-byte pixel ends with.
template <size_t Bytes, class Mean, class Row>
void pair_row(uint8_t* out, const Row& row, uint32_t pairs, const yuv_to_bgr::Converter& c)
{
    for (uint32_t p = 0; p < pairs; ++p) {
        const int32_t u = row.u(p), v = row.v(p);
        out = put_pixel<Bytes>(out, c, 0, row.y(2 * p), u, v, row.fourth(2 * p));
        if (p + 1 < pairs)
            out = put_pixel<Bytes>(out, c, Mean::addScale, row.y(2 * p + 1), Mean::of(u, row.u(p + 1)),
                                   Mean::of(v, row.v(p + 1)), row.fourth(2 * p + 1));
        else
            out = put_pixel<Bytes>(out, c, 0, row.y(2 * p + 1), u, v, row.fourth(2 * p + 1));
    }
}

// A destination walked from its last row up: source row r lands in row
// height - 1 - r. Only built for a height above 0.
class BottomUp {
public:
    BottomUp(const IMAGE* d, uint32_t height)
        : m_row(Advance(static_cast<uint8_t*>(d->pvPlane[0]), static_cast<ptrdiff_t>(height - 1) * d->planeStride[0])),
          m_stride(d->planeStride[0])
    {
    }
    uint8_t* row() const { return m_row; }
    void next() { m_row = Advance(m_row, -m_stride); }

private:
    uint8_t* m_row;
    ptrdiff_t m_stride;
};

} // namespace QuovantSoftware::color_conversion::pair_walk
