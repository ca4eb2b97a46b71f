// References of P010 and P210 into NV12 and packed 4:2:2. Words go through
// memcpy: a 16-bit plane may start at any byte.
#include "qv_color_conversion/qv_deep_to_8bit/qv_deep_to_8bit_rows.h"

#include "qv_color_conversion/qv_packed_422_layout.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

using qv_packed_422::order;

const uint8_t* src_row(const IMAGE* image, size_t plane, uint32_t y)
{
    return static_cast<const uint8_t*>(image->pvPlane[plane]) + ptrdiff_t{y} * image->planeStride[plane];
}

uint8_t* dst_row(const IMAGE* image, size_t plane, uint32_t y)
{
    return static_cast<uint8_t*>(image->pvPlane[plane]) + ptrdiff_t{y} * image->planeStride[plane];
}

uint32_t word(const uint8_t* row, size_t i)
{
    uint16_t v;
    std::memcpy(&v, row + 2 * i, 2);
    return v;
}

uint8_t hi(uint32_t v)
{
    return static_cast<uint8_t>(v >> 8);
}

void narrow_plane(const IMAGE* d, const IMAGE* s, size_t plane, uint32_t width, uint32_t rows)
{
    for (uint32_t y = 0; y < rows; ++y) {
        const uint8_t* in = src_row(s, plane, y);
        uint8_t* out = dst_row(d, plane, y);
        for (uint32_t x = 0; x < width; ++x)
            out[x] = hi(word(in, x));
    }
}

// One packed row from luma row y and chroma rows a and b: the pair's
// chroma is hi of row a, or with mean the high byte of the truncated mean.
void packed_row(const IMAGE* d, const IMAGE* s, uint32_t y, uint32_t a, uint32_t b, bool mean, order to)
{
    const uint8_t* luma = src_row(s, 0, y);
    const uint8_t *ca = src_row(s, 1, a), *cb = src_row(s, 1, b);
    uint8_t* out = dst_row(d, 0, y);
    for (uint32_t j = 0; j < d->format.dimension.width / 2; ++j, out += 4) {
        out[to.y0] = hi(word(luma, 2 * j));
        out[to.y1] = hi(word(luma, 2 * j + 1));
        for (const uint32_t k : {0u, 1u}) {
            const uint32_t c = mean ? (word(ca, 2 * j + k) + word(cb, 2 * j + k)) >> 1 : word(ca, 2 * j + k);
            out[k == 0 ? to.u : to.v] = hi(c);
        }
    }
}

} // namespace

void qv_convert_p010_to_nv12_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
    narrow_plane(pDestination, pSource, 0, width, height);
    narrow_plane(pDestination, pSource, 1, width, height / 2);
}

void qv_convert_p210_to_nv12_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
    narrow_plane(pDestination, pSource, 0, width, height);
    for (uint32_t k = 0; k < height / 2; ++k) {
        const uint8_t *a = src_row(pSource, 1, 2 * k), *b = src_row(pSource, 1, 2 * k + 1);
        uint8_t* out = dst_row(pDestination, 1, k);
        for (uint32_t x = 0; x < width; ++x)
            out[x] = static_cast<uint8_t>((word(a, x) + word(b, x) + 1) >> 9);
    }
}

void qv_convert_p210_to_xyzy_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const order to = qv_packed_422::order_of(pDestination->format.colorFormat);
    for (uint32_t y = 0; y < pDestination->format.dimension.height; ++y)
        packed_row(pDestination, pSource, y, y, y, false, to);
}

void qv_convert_p010_to_yxyz_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const order to = pDestination->format.colorFormat == QV_FORMAT_UYVY ? qv_packed_422::kUYVY : qv_packed_422::kYUY2;
    const uint32_t height = pDestination->format.dimension.height;
    // Pairs of rows take chroma row k and the mean of rows k and k+1 while a
    // further pair follows; the last pair takes the last chroma row twice.
    uint32_t k = 0;
    for (; 2 * k + 2 < height; ++k) {
        packed_row(pDestination, pSource, 2 * k, k, k, false, to);
        packed_row(pDestination, pSource, 2 * k + 1, k, k + 1, true, to);
    }
    for (uint32_t y = 2 * k; y < height; ++y)
        packed_row(pDestination, pSource, y, k, k, false, to);
}
