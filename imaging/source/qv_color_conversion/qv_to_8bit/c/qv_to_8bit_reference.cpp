// Reference rows of the 16-bit to 8-bit families and of I420 to S420.
// Samples are read and written through memcpy: a 16-bit plane may start at
// any byte.
#include "qv_color_conversion/qv_packed_422_layout.h"
#include "qv_color_conversion/qv_to_8bit/qv_to_8bit_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using qv_packed_422::order;

unsigned char* row_of(const IMAGE* image, size_t plane, uint32_t y)
{
    return static_cast<unsigned char*>(image->pvPlane[plane]) + ptrdiff_t{y} * image->planeStride[plane];
}

uint32_t word(const unsigned char* row, size_t i)
{
    uint16_t v;
    std::memcpy(&v, row + 2 * i, 2);
    return v;
}

// R(v, s): rounded to 8 bits and clamped; 32-bit sums never overflow.
unsigned char reduce(uint32_t v, uint32_t s)
{
    const uint32_t r = s == 0 ? 0 : 1u << (s - 1);
    return static_cast<unsigned char>(std::min<uint32_t>(255, (v + r) >> s));
}

// M(a, b, s): the mean at full precision, rounded once.
unsigned char reduce_mean(uint32_t a, uint32_t b, uint32_t s)
{
    return static_cast<unsigned char>(std::min<uint32_t>(255, (a + b + (1u << s)) >> (s + 1)));
}

void reduce_plane(const IMAGE* d, const IMAGE* s, size_t plane, uint32_t width, uint32_t height, uint32_t shift)
{
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* in = row_of(s, plane, y);
        unsigned char* out = row_of(d, plane, y);
        for (uint32_t x = 0; x < width; ++x)
            out[x] = reduce(word(in, x), shift);
    }
}

void reduce_planar(const IMAGE* d, const IMAGE* s, uint32_t chromaRows)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    reduce_plane(d, s, 0, width, height, s->format.bitDepthMinus8);
    for (size_t plane = 1; plane <= 2; ++plane)
        reduce_plane(d, s, plane, width / 2, chromaRows, s->format.bitDepthChromaMinus8);
}

// One packed row: luma row y, chroma rows a and b (the same row, or the two
// rows a mean is taken of).
void packed_row(unsigned char* out, const IMAGE* s, uint32_t y, uint32_t a, uint32_t b, bool mean, uint32_t width,
                order to)
{
    const uint32_t sy = s->format.bitDepthMinus8, sc = s->format.bitDepthChromaMinus8;
    const unsigned char* luma = row_of(s, 0, y);
    const unsigned char *ua = row_of(s, 1, a), *ub = row_of(s, 1, b);
    const unsigned char *va = row_of(s, 2, a), *vb = row_of(s, 2, b);
    for (uint32_t j = 0; j < width / 2; ++j, out += 4) {
        out[to.y0] = reduce(word(luma, 2 * j), sy);
        out[to.y1] = reduce(word(luma, 2 * j + 1), sy);
        out[to.u] = mean ? reduce_mean(word(ua, j), word(ub, j), sc) : reduce(word(ua, j), sc);
        out[to.v] = mean ? reduce_mean(word(va, j), word(vb, j), sc) : reduce(word(va, j), sc);
    }
}

void s422_to_packed(const IMAGE* d, const IMAGE* s, order to)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y)
        packed_row(row_of(d, 0, y), s, y, y, y, false, width, to);
}

} // namespace

void qv_convert_s420_to_i420_16u8u_reference(const IMAGE* d, const IMAGE* s)
{
    reduce_planar(d, s, d->format.dimension.height / 2);
}

void qv_convert_s422_to_y422_16u8u_reference(const IMAGE* d, const IMAGE* s)
{
    reduce_planar(d, s, d->format.dimension.height);
}

// Odd rows but the last take the mean of chroma rows k and k+1; the last
// pair repeats the last chroma row.
void qv_convert_s420_to_yxyz_16u8u_reference(const IMAGE* d, const IMAGE* s)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    const order to = qv_packed_422::order_of(d->format.colorFormat);
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t k = y / 2;
        const bool mean = y % 2 == 1 && y + 1 < height;
        packed_row(row_of(d, 0, y), s, y, k, mean ? k + 1 : k, mean, width, to);
    }
}

void qv_convert_s422_to_uyvy_16u8u_reference(const IMAGE* d, const IMAGE* s) { s422_to_packed(d, s, qv_packed_422::kUYVY); }
void qv_convert_s422_to_yuy2_16u8u_reference(const IMAGE* d, const IMAGE* s) { s422_to_packed(d, s, qv_packed_422::kYUY2); }

// Only the destination's luma depth is consulted, for chroma too.
void qv_convert_i420_to_s420_8u16u_reference(const IMAGE* d, const IMAGE* s)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    const uint32_t shift = d->format.bitDepthMinus8;
    for (size_t plane = 0; plane <= 2; ++plane) {
        const uint32_t w = plane == 0 ? width : width / 2, h = plane == 0 ? height : height / 2;
        for (uint32_t y = 0; y < h; ++y) {
            const unsigned char* in = row_of(s, plane, y);
            unsigned char* out = row_of(d, plane, y);
            for (uint32_t x = 0; x < w; ++x) {
                const uint16_t v = static_cast<uint16_t>(uint32_t{in[x]} << shift);
                std::memcpy(out + 2 * size_t{x}, &v, 2);
            }
        }
    }
}
