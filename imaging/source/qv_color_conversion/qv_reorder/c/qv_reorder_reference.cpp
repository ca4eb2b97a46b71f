// Reference rows of the reordering families: one pixel pair at a time, rows
// top-down from plane row 0, width and height from the destination.
#include "qv_color_conversion/qv_packed_422_layout.h"
#include "qv_color_conversion/qv_reorder/qv_reorder_rows.h"

#include <cstddef>
#include <cstdint>

namespace {

using qv_packed_422::order;

unsigned char* row_of(const IMAGE* image, size_t plane, uint32_t y)
{
    return static_cast<unsigned char*>(image->pvPlane[plane]) + ptrdiff_t{y} * image->planeStride[plane];
}

void packed_to_packed(const IMAGE* d, const IMAGE* s, order from, order to)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* in = row_of(s, 0, y);
        unsigned char* out = row_of(d, 0, y);
        for (uint32_t x = 0; x < width; x += 2, in += 4, out += 4) {
            const unsigned char y0 = in[from.y0], u = in[from.u], y1 = in[from.y1], v = in[from.v];
            out[to.y0] = y0;
            out[to.u] = u;
            out[to.y1] = y1;
            out[to.v] = v;
        }
    }
}

void packed_to_y422(const IMAGE* d, const IMAGE* s, order from)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* in = row_of(s, 0, y);
        unsigned char *luma = row_of(d, 0, y), *cu = row_of(d, 1, y), *cv = row_of(d, 2, y);
        for (uint32_t x = 0; x < width; x += 2, in += 4) {
            luma[x] = in[from.y0];
            luma[x + 1] = in[from.y1];
            cu[x / 2] = in[from.u];
            cv[x / 2] = in[from.v];
        }
    }
}

void y422_to_packed(const IMAGE* d, const IMAGE* s, order to)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char *luma = row_of(s, 0, y), *cu = row_of(s, 1, y), *cv = row_of(s, 2, y);
        unsigned char* out = row_of(d, 0, y);
        for (uint32_t x = 0; x < width; x += 2, out += 4) {
            out[to.y0] = luma[x];
            out[to.y1] = luma[x + 1];
            out[to.u] = cu[x / 2];
            out[to.v] = cv[x / 2];
        }
    }
}

void y400_to_packed(const IMAGE* d, const IMAGE* s, order to)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* luma = row_of(s, 0, y);
        unsigned char* out = row_of(d, 0, y);
        for (uint32_t x = 0; x < width; x += 2, out += 4) {
            out[to.y0] = luma[x];
            out[to.y1] = luma[x + 1];
            out[to.u] = 128;
            out[to.v] = 128;
        }
    }
}

} // namespace

using namespace qv_packed_422;

void qv_convert_uyvy_to_yuy2_8u_reference(const IMAGE* d, const IMAGE* s) { packed_to_packed(d, s, kUYVY, kYUY2); }
void qv_convert_uyvy_to_yvyu_8u_reference(const IMAGE* d, const IMAGE* s) { packed_to_packed(d, s, kUYVY, kYVYU); }
void qv_convert_yuy2_to_yvyu_8u_reference(const IMAGE* d, const IMAGE* s) { packed_to_packed(d, s, kYUY2, kYVYU); }
void qv_convert_yvyu_to_uyvy_8u_reference(const IMAGE* d, const IMAGE* s) { packed_to_packed(d, s, kYVYU, kUYVY); }
void qv_convert_uyvy_to_y422_8u_reference(const IMAGE* d, const IMAGE* s) { packed_to_y422(d, s, kUYVY); }
void qv_convert_yuy2_to_y422_8u_reference(const IMAGE* d, const IMAGE* s) { packed_to_y422(d, s, kYUY2); }
void qv_convert_y422_to_uyvy_8u_reference(const IMAGE* d, const IMAGE* s) { y422_to_packed(d, s, kUYVY); }
void qv_convert_y422_to_yuy2_8u_reference(const IMAGE* d, const IMAGE* s) { y422_to_packed(d, s, kYUY2); }
void qv_convert_y400_to_uyvy_8u_reference(const IMAGE* d, const IMAGE* s) { y400_to_packed(d, s, kUYVY); }
void qv_convert_y400_to_yuy2_8u_reference(const IMAGE* d, const IMAGE* s) { y400_to_packed(d, s, kYUY2); }
