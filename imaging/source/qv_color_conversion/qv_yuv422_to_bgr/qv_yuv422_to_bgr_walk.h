// The row walk shared by the 4:2:2 to BGR references: pairs of pixels
// sharing one U and one V; the odd pixel takes the exact mean of its pair's
// chroma and the next pair's, except in the last pair of a row, whose two
// pixels both keep its own so that nothing past the row is read. Source
// rows are read top-down and written from the destination's last row up.
#pragma once

#include "qv_color_conversion/qv_color_converters.h"

#include <cstddef>
#include <cstdint>

namespace QuovantSoftware::color_conversion::yuv422_walk {

// Byte positions of the samples in a 4-byte packed pair.
template <unsigned Y0, unsigned U, unsigned Y1, unsigned V>
class PackedSource {
public:
    explicit PackedSource(const IMAGE* s)
        : m_row(static_cast<const uint8_t*>(s->pvPlane[0])), m_stride(s->planeStride[0])
    {
    }
    int32_t y0(uint32_t k) const { return m_row[4 * k + Y0]; }
    int32_t y1(uint32_t k) const { return m_row[4 * k + Y1]; }
    int32_t u(uint32_t k) const { return m_row[4 * k + U]; }
    int32_t v(uint32_t k) const { return m_row[4 * k + V]; }
    void next() { m_row = Advance(m_row, m_stride); }

private:
    const uint8_t* m_row;
    ptrdiff_t m_stride;
};

using UYVYSource = PackedSource<1, 0, 3, 2>;
using YUY2Source = PackedSource<0, 1, 2, 3>;
using YVYUSource = PackedSource<0, 3, 2, 1>;

// Y422: luma, U and V planes, each with its own stride.
class PlanarSource {
public:
    explicit PlanarSource(const IMAGE* s)
    {
        for (int i = 0; i < 3; ++i) {
            m_row[i] = static_cast<const uint8_t*>(s->pvPlane[i]);
            m_stride[i] = s->planeStride[i];
        }
    }
    int32_t y0(uint32_t k) const { return m_row[0][2 * k]; }
    int32_t y1(uint32_t k) const { return m_row[0][2 * k + 1]; }
    int32_t u(uint32_t k) const { return m_row[1][k]; }
    int32_t v(uint32_t k) const { return m_row[2][k]; }
    void next()
    {
        for (int i = 0; i < 3; ++i)
            m_row[i] = Advance(m_row[i], m_stride[i]);
    }

private:
    const uint8_t* m_row[3];
    ptrdiff_t m_stride[3];
};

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

template <class Source, size_t Bytes>
void convert(const IMAGE* pDestination, const IMAGE* pSource, uint8_t fourth)
{
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    if (width == 0 || height == 0)
        return;
    const yuv_to_bgr::Converter c(yuv_to_bgr::GetConstants(pSource->format), 0, 0);
    const ptrdiff_t dstStride = pDestination->planeStride[0];
    uint8_t* dst = Advance(static_cast<uint8_t*>(pDestination->pvPlane[0]),
                           static_cast<ptrdiff_t>(height - 1) * dstStride);
    Source src(pSource);
    const uint32_t pairs = width / 2;
    for (uint32_t row = 0; row < height; ++row) {
        uint8_t* out = dst;
        for (uint32_t k = 0; k < pairs; ++k) {
            const int32_t u = src.u(k), v = src.v(k);
            out = put_pixel<Bytes>(out, c, 0, src.y0(k), u, v, fourth);
            if (k + 1 < pairs)
                out = put_pixel<Bytes>(out, c, 1, src.y1(k), u + src.u(k + 1), v + src.v(k + 1), fourth);
            else
                out = put_pixel<Bytes>(out, c, 0, src.y1(k), u, v, fourth);
        }
        src.next();
        dst = Advance(dst, -dstStride);
    }
}

} // namespace QuovantSoftware::color_conversion::yuv422_walk
