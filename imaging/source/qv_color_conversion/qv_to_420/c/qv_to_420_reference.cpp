// Reference rows of the 4:2:2 to 4:2:0 families: one row pair at a time,
// chroma the mean of the pair rounded half up; width and height (both
// even) from the destination.
#include "qv_color_conversion/qv_packed_422_layout.h"
#include "qv_color_conversion/qv_to_420/qv_to_420_rows.h"

#include <cstddef>
#include <cstdint>

namespace {

using qv_packed_422::order;
using qv_packed_422::order_of;

// Scalar conversions that write 4:2:0 images: one loop for packed sources, one for block sources
// and a chroma-only pass for planar sources. Each takes two source rows at a time, finds its rows
// through row_of and averages chroma through mean, and keeps nothing between calls. The source's
// own dimensions are not read, so its planes must cover the destination's size.
unsigned char* row_of(const IMAGE* image, size_t plane, uint32_t y)
{
    // The row number is widened to a signed type before the multiply, so a negative stride walks
    // upwards in memory from the plane pointer.
    return static_cast<unsigned char*>(image->pvPlane[plane]) + ptrdiff_t{y} * image->planeStride[plane];
}

// The sum is formed in unsigned, so 255 + 255 + 1 = 511 does not wrap and the shifted result still
// fits a byte.
unsigned char mean(unsigned a, unsigned b) { return static_cast<unsigned char>((a + b + 1) >> 1); }

// NV12 interleaves U V in plane 1 (step 2, V at +1); I420 has U in plane 1
// and V in plane 2 (step 1).
void packed_to_420(const IMAGE* d, const IMAGE* s, order from, bool interleaved)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (uint32_t k = 0; k < height / 2; ++k) {
        const unsigned char *a = row_of(s, 0, 2 * k), *b = row_of(s, 0, 2 * k + 1);
        unsigned char *y0 = row_of(d, 0, 2 * k), *y1 = row_of(d, 0, 2 * k + 1);
        unsigned char* cu = row_of(d, 1, k);
        // Interleaved output has no third plane: cv is then the U row one byte on, and plane 2 is
        // not looked at.
        unsigned char* cv = interleaved ? cu + 1 : row_of(d, 2, k);
        const size_t step = interleaved ? 2 : 1;
        // Four source bytes carry two pixels, so x moves by 2 and the chroma index j by 1. At x =
        // 6, j is 3: NV12 puts U at byte 6 and V at byte 7, I420 puts both at byte 3 of their
        // planes.
        for (uint32_t x = 0, j = 0; x < width; x += 2, ++j, a += 4, b += 4) {
            y0[x] = a[from.y0];
            y0[x + 1] = a[from.y1];
            y1[x] = b[from.y0];
            y1[x + 1] = b[from.y1];
            cu[j * step] = mean(a[from.u], b[from.u]);
            cv[j * step] = mean(a[from.v], b[from.v]);
        }
    }
}

void block_to_i420(const IMAGE* d, const IMAGE* s, size_t blockBytes, size_t u, size_t v)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (uint32_t k = 0; k < height / 2; ++k) {
        const unsigned char *a = row_of(s, 0, 2 * k), *b = row_of(s, 0, 2 * k + 1);
        unsigned char *y0 = row_of(d, 0, 2 * k), *y1 = row_of(d, 0, 2 * k + 1);
        unsigned char *cu = row_of(d, 1, k), *cv = row_of(d, 2, k);
        // Only whole blocks of 16 pixels are converted, so the width has to be a multiple of 16
        // for the row to be filled.
        for (uint32_t x = 0; x + 16 <= width; x += 16, a += blockBytes, b += blockBytes) {
            for (size_t i = 0; i < 16; ++i) {
                y0[x + i] = a[i];
                y1[x + i] = b[i];
            }
            for (size_t j = 0; j < 8; ++j) {
                // The block at x = 16 fills chroma bytes 8 to 15.
                cu[x / 2 + j] = mean(a[u + j], b[u + j]);
                cv[x / 2 + j] = mean(a[v + j], b[v + j]);
            }
        }
    }
}

} // namespace

using namespace qv_packed_422;

void qv_convert_uyvy_to_nv12_8u_reference(const IMAGE* d, const IMAGE* s) { packed_to_420(d, s, kUYVY, true); }
void qv_convert_yuy2_to_nv12_8u_reference(const IMAGE* d, const IMAGE* s) { packed_to_420(d, s, kYUY2, true); }
void qv_convert_yvyu_to_nv12_8u_reference(const IMAGE* d, const IMAGE* s) { packed_to_420(d, s, kYVYU, true); }

void qv_convert_xyzy_to_i420_8u_reference(const IMAGE* d, const IMAGE* s)
{
    // One function serves every packed order here, so the byte offsets come from the source's
    // format code at run time.
    packed_to_420(d, s, order_of(s->format.colorFormat), false);
}

void qv_convert_y16_to_i420_8u_reference(const IMAGE* d, const IMAGE* s) { block_to_i420(d, s, 32, 16, 24); }
// Luma is bytes 0-15 of a 48-byte block, U 32-39 and V 40-47; bytes 16-31 are skipped.
void qv_convert_y16x_to_i420_8u_reference(const IMAGE* d, const IMAGE* s) { block_to_i420(d, s, 48, 32, 40); }

// Writes planes 1 and 2 only; the destination's luma is left as it was.
void qv_convert_y422_to_i420_chroma_8u_reference(const IMAGE* d, const IMAGE* s)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (size_t plane = 1; plane <= 2; ++plane)
        for (uint32_t k = 0; k < height / 2; ++k) {
            const unsigned char *a = row_of(s, plane, 2 * k), *b = row_of(s, plane, 2 * k + 1);
            unsigned char* out = row_of(d, plane, k);
            for (uint32_t x = 0; x < width / 2; ++x)
                out[x] = mean(a[x], b[x]);
        }
}
