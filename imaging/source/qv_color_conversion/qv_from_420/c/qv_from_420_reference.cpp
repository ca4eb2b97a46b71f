// Reference rows of the 4:2:0 source families. Every output row takes its
// chroma as the rounded mean of two chroma rows; where a row repeats one
// chroma row both are the same row, and (a + a + 1) >> 1 is a.
#include "qv_color_conversion/qv_from_420/qv_from_420_rows.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace {

using qv_packed_422::order;

unsigned char* row_of(const IMAGE* image, size_t plane, uint32_t y)
{
    return static_cast<unsigned char*>(image->pvPlane[plane]) + ptrdiff_t{y} * image->planeStride[plane];
}

unsigned char mean(unsigned a, unsigned b) { return static_cast<unsigned char>((a + b + 1) >> 1); }

// Where U and V of chroma row k lie: I420 in planes 1 and 2, one byte a
// sample; NV12 and DV12 interleaved in plane 1, V one byte after U.
struct chroma_source {
    const IMAGE* image;
    bool interleaved;
    const unsigned char* u(uint32_t k) const { return row_of(image, 1, k); }
    const unsigned char* v(uint32_t k) const { return interleaved ? row_of(image, 1, k) + 1 : row_of(image, 2, k); }
    size_t step() const { return interleaved ? 2 : 1; }
};

// The two chroma rows an output row averages, for U and for V.
struct row_chroma {
    uint32_t ua, ub, va, vb;
};

// Sited on the upper row of each pair: row 2k takes chroma row k, row 2k+1
// the mean of rows k and k+1, and the last pair the last chroma row alone.
row_chroma upper_sited(uint32_t r, uint32_t height)
{
    const uint32_t last = height / 2 - 1, k = r / 2;
    const uint32_t next = r % 2 == 1 && r + 1 < height ? k + 1 : k;
    return {k, std::min(next, last), k, std::min(next, last)};
}

// DV12: V as above; U sits on the lower row, so row 2k+1 takes U row k and
// row 2k (k of 1 or more) the mean of U rows k-1 and k.
row_chroma dv12_sited(uint32_t r, uint32_t height)
{
    row_chroma c = upper_sited(r, height);
    const uint32_t k = r / 2;
    if (r % 2 == 1) {
        c.ua = c.ub = k;
    } else {
        c.ua = k == 0 ? 0 : k - 1;
        c.ub = k;
    }
    return c;
}

// An output layout: packed pairs in an order, or 16-pixel blocks with U at
// byte u, V at byte v and, for Y16X, bytes 16 to 31 set to 255.
struct packed_out {
    order to;
};
struct block_out {
    size_t bytes, u, v;
    bool alpha;
};

void write_row(unsigned char* out, const unsigned char* luma, const unsigned char* u, const unsigned char* v,
               size_t step, uint32_t width, packed_out layout)
{
    for (uint32_t j = 0; j < width / 2; ++j, out += 4) {
        out[layout.to.y0] = luma[2 * j];
        out[layout.to.y1] = luma[2 * j + 1];
        out[layout.to.u] = u[j * step];
        out[layout.to.v] = v[j * step];
    }
}

void write_row(unsigned char* out, const unsigned char* luma, const unsigned char* u, const unsigned char* v,
               size_t step, uint32_t width, block_out layout)
{
    for (uint32_t x = 0; x + 16 <= width; x += 16, out += layout.bytes) {
        for (size_t i = 0; i < 16; ++i)
            out[i] = luma[x + i];
        if (layout.alpha)
            for (size_t i = 16; i < 32; ++i)
                out[i] = 255;
        for (size_t j = 0; j < 8; ++j) {
            out[layout.u + j] = u[(x / 2 + j) * step];
            out[layout.v + j] = v[(x / 2 + j) * step];
        }
    }
}

template <class Layout>
void from_420(const IMAGE* d, const IMAGE* s, bool interleaved, row_chroma (*siting)(uint32_t, uint32_t),
              Layout layout)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    const chroma_source c{s, interleaved};
    const size_t step = c.step();
    unsigned char u[4096], v[4096];
    for (uint32_t r = 0; r < height; ++r) {
        const row_chroma rc = siting(r, height);
        const unsigned char *ua = c.u(rc.ua), *ub = c.u(rc.ub), *va = c.v(rc.va), *vb = c.v(rc.vb);
        // The means are formed in blocks of 4096 pairs so that any width fits.
        for (uint32_t j0 = 0; j0 < width / 2; j0 += 4096) {
            const uint32_t n = std::min<uint32_t>(4096, width / 2 - j0);
            for (uint32_t j = 0; j < n; ++j) {
                u[j] = mean(ua[(j0 + j) * step], ub[(j0 + j) * step]);
                v[j] = mean(va[(j0 + j) * step], vb[(j0 + j) * step]);
            }
            const uint32_t x0 = 2 * j0;
            if constexpr (std::is_same_v<Layout, packed_out>)
                write_row(row_of(d, 0, r) + 2 * size_t{x0}, row_of(s, 0, r) + x0, u, v, 1, 2 * n, layout);
            else
                write_row(row_of(d, 0, r) + x0 / 16 * layout.bytes, row_of(s, 0, r) + x0, u, v, 1, 2 * n, layout);
        }
    }
}

constexpr block_out kY16{32, 16, 24, false};
constexpr block_out kY16X{48, 32, 40, true};

} // namespace

using namespace qv_packed_422;

void qv_convert_nv12_to_uyvy_8u_reference(const IMAGE* d, const IMAGE* s) { from_420(d, s, true, upper_sited, packed_out{kUYVY}); }
void qv_convert_nv12_to_yuy2_8u_reference(const IMAGE* d, const IMAGE* s) { from_420(d, s, true, upper_sited, packed_out{kYUY2}); }
void qv_convert_nv12_to_yvyu_8u_reference(const IMAGE* d, const IMAGE* s) { from_420(d, s, true, upper_sited, packed_out{kYVYU}); }
void qv_convert_nv12_to_y16_8u_reference(const IMAGE* d, const IMAGE* s) { from_420(d, s, true, upper_sited, kY16); }
void qv_convert_i420_to_uyvy_8u_reference(const IMAGE* d, const IMAGE* s) { from_420(d, s, false, upper_sited, packed_out{kUYVY}); }
void qv_convert_i420_to_yuy2_8u_reference(const IMAGE* d, const IMAGE* s) { from_420(d, s, false, upper_sited, packed_out{kYUY2}); }
void qv_convert_i420_to_y16_8u_reference(const IMAGE* d, const IMAGE* s) { from_420(d, s, false, upper_sited, kY16); }
void qv_convert_i420_to_y16x_8u_reference(const IMAGE* d, const IMAGE* s) { from_420(d, s, false, upper_sited, kY16X); }
void qv_convert_dv12_to_uyvy_8u_reference(const IMAGE* d, const IMAGE* s) { from_420(d, s, true, dv12_sited, packed_out{kUYVY}); }
void qv_convert_dv12_to_yuy2_8u_reference(const IMAGE* d, const IMAGE* s) { from_420(d, s, true, dv12_sited, packed_out{kYUY2}); }
void qv_convert_dv12_to_yvyu_8u_reference(const IMAGE* d, const IMAGE* s) { from_420(d, s, true, dv12_sited, packed_out{kYVYU}); }
void qv_convert_dv12_to_y16_8u_reference(const IMAGE* d, const IMAGE* s) { from_420(d, s, true, dv12_sited, kY16); }

void qv_convert_nv12_to_i420_chroma_8u_reference(const IMAGE* d, const IMAGE* s)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (uint32_t k = 0; k < height / 2; ++k) {
        const unsigned char* in = row_of(s, 1, k);
        unsigned char *u = row_of(d, 1, k), *v = row_of(d, 2, k);
        for (uint32_t j = 0; j < width / 2; ++j) {
            u[j] = in[2 * j];
            v[j] = in[2 * j + 1];
        }
    }
}

void qv_convert_i420_to_nv12_chroma_8u_reference(const IMAGE* d, const IMAGE* s)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (uint32_t k = 0; k < height / 2; ++k) {
        const unsigned char *u = row_of(s, 1, k), *v = row_of(s, 2, k);
        unsigned char* out = row_of(d, 1, k);
        for (uint32_t j = 0; j < width / 2; ++j) {
            out[2 * j] = u[j];
            out[2 * j + 1] = v[j];
        }
    }
}

// Words U x 256, V x 256, little-endian: bytes 0, U, 0, V per pair.
void qv_convert_i420_to_p01x_chroma_8u16u_reference(const IMAGE* d, const IMAGE* s)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (uint32_t k = 0; k < height / 2; ++k) {
        const unsigned char *u = row_of(s, 1, k), *v = row_of(s, 2, k);
        unsigned char* out = row_of(d, 1, k);
        for (uint32_t j = 0; j < width / 2; ++j) {
            out[4 * j] = 0;
            out[4 * j + 1] = u[j];
            out[4 * j + 2] = 0;
            out[4 * j + 3] = v[j];
        }
    }
}
