// Reference rows of the luma families; each image's order comes from its
// own colour-format code.
#include "qv_color_conversion/qv_luma/qv_luma_rows.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

#include <cstddef>
#include <cstdint>

namespace {

unsigned char* row_of(const IMAGE* image, size_t plane, uint32_t y)
{
    return static_cast<unsigned char*>(image->pvPlane[plane]) + ptrdiff_t{y} * image->planeStride[plane];
}

} // namespace

void qv_convert_xyzy_to_y400_8u_reference(const IMAGE* d, const IMAGE* s)
{
    const qv_packed_422::order from = qv_packed_422::order_of(s->format.colorFormat);
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* in = row_of(s, 0, y);
        unsigned char* out = row_of(d, 0, y);
        for (uint32_t x = 0; x < width; x += 2, in += 4) {
            out[x] = in[from.y0];
            out[x + 1] = in[from.y1];
        }
    }
}

void qv_convert_xyzy_to_xyzy_grayscale_8u_reference(const IMAGE* d, const IMAGE* s)
{
    const qv_packed_422::order from = qv_packed_422::order_of(s->format.colorFormat);
    const qv_packed_422::order to = qv_packed_422::order_of(d->format.colorFormat);
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* in = row_of(s, 0, y);
        unsigned char* out = row_of(d, 0, y);
        for (uint32_t x = 0; x < width; x += 2, in += 4, out += 4) {
            const unsigned char y0 = in[from.y0], y1 = in[from.y1];
            out[to.y0] = y0;
            out[to.y1] = y1;
            out[to.u] = 128;
            out[to.v] = 128;
        }
    }
}
