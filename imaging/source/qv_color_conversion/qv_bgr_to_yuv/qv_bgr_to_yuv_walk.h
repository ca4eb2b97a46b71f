// The row walk shared by the BGR and BGRX to YUV references. The matrix is
// the destination's colour space. Chroma is the exact mean of a pair or a
// 2 x 2 block, taken before the matrix; 8-bit output only saturates. The
// source is read top-down and every destination plane written from its
// last row up.
#pragma once

#include "qv_color_conversion/qv_board_block_layout.h"
#include "qv_color_conversion/qv_color_converters.h"
#include "qv_color_conversion/qv_deep_colour_layout.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

#include <cstddef>
#include <cstdint>

namespace QuovantSoftware::color_conversion::bgr_to_yuv_walk {

using Conv = bgr_to_yuv::Converter8;

// Bytes is 3 (BGR) or 4 (BGRX, whose fourth byte is never read).
template <size_t Bytes>
struct Pixel {
    int32_t b, g, r;
    static Pixel at(const uint8_t* row, uint32_t x)
    {
        const uint8_t* p = row + static_cast<size_t>(x) * Bytes;
        return {p[0], p[1], p[2]};
    }
    Pixel operator+(const Pixel& o) const { return {b + o.b, g + o.g, r + o.r}; }
};

// A destination plane walked from its last row up.
class DownPlane {
public:
    DownPlane(const IMAGE* d, int plane, uint32_t rows)
        : m_row(Advance(static_cast<uint8_t*>(d->pvPlane[plane]),
                        static_cast<ptrdiff_t>(rows - 1) * d->planeStride[plane])),
          m_stride(d->planeStride[plane])
    {
    }
    uint8_t* row() const { return m_row; }
    uint8_t* row_above() const { return Advance(m_row, -m_stride); }
    void next(int rows = 1) { m_row = Advance(m_row, -m_stride * rows); }

private:
    uint8_t* m_row;
    ptrdiff_t m_stride;
};

struct Walk {
    uint32_t width, height;
    const uint8_t* src;
    ptrdiff_t srcStride;
    Conv c;

    Walk(const IMAGE* d, const IMAGE* s)
        : width(d->format.dimension.width), height(d->format.dimension.height),
          src(static_cast<const uint8_t*>(s->pvPlane[0])), srcStride(s->planeStride[0]),
          c(bgr_to_yuv::GetConstants(d->format))
    {
    }
    bool empty() const { return width == 0 || height == 0; }
    void next_source(int rows = 1) { src = Advance(src, srcStride * rows); }
};

// Packed 4:2:2: byte positions of the samples in a 4-byte pair.
template <size_t Bytes, unsigned Y0, unsigned U, unsigned Y1, unsigned V>
void to_packed(const IMAGE* pDestination, const IMAGE* pSource)
{
    Walk w(pDestination, pSource);
    if (w.empty())
        return;
    DownPlane dst(pDestination, 0, w.height);
    for (uint32_t row = 0; row < w.height; ++row) {
        uint8_t* out = dst.row();
        for (uint32_t k = 0; k < w.width / 2; ++k, out += 4) {
            const auto p0 = Pixel<Bytes>::at(w.src, 2 * k), p1 = Pixel<Bytes>::at(w.src, 2 * k + 1);
            const auto sum = p0 + p1;
            out[Y0] = w.c.Y(p0.b, p0.g, p0.r);
            out[U] = w.c.U(1, sum.b, sum.g, sum.r);
            out[Y1] = w.c.Y(p1.b, p1.g, p1.r);
            out[V] = w.c.V(1, sum.b, sum.g, sum.r);
        }
        w.next_source();
        dst.next();
    }
}

template <size_t Bytes>
void to_y422(const IMAGE* pDestination, const IMAGE* pSource)
{
    Walk w(pDestination, pSource);
    if (w.empty())
        return;
    DownPlane y(pDestination, 0, w.height), u(pDestination, 1, w.height), v(pDestination, 2, w.height);
    for (uint32_t row = 0; row < w.height; ++row) {
        for (uint32_t k = 0; k < w.width / 2; ++k) {
            const auto p0 = Pixel<Bytes>::at(w.src, 2 * k), p1 = Pixel<Bytes>::at(w.src, 2 * k + 1);
            const auto sum = p0 + p1;
            y.row()[2 * k] = w.c.Y(p0.b, p0.g, p0.r);
            y.row()[2 * k + 1] = w.c.Y(p1.b, p1.g, p1.r);
            u.row()[k] = w.c.U(1, sum.b, sum.g, sum.r);
            v.row()[k] = w.c.V(1, sum.b, sum.g, sum.r);
        }
        w.next_source();
        y.next();
        u.next();
        v.next();
    }
}

// I420 (U in plane 1, V in plane 2) or NV12 (U, V interleaved in plane 1).
template <size_t Bytes, bool Interleaved>
void to_420(const IMAGE* pDestination, const IMAGE* pSource)
{
    Walk w(pDestination, pSource);
    const uint32_t blockRows = w.height / 2;
    if (w.width == 0 || blockRows == 0)
        return;
    DownPlane y(pDestination, 0, w.height), u(pDestination, 1, blockRows);
    DownPlane v = Interleaved ? u : DownPlane(pDestination, 2, blockRows);
    for (uint32_t j = 0; j < blockRows; ++j) {
        const uint8_t* top = w.src;
        const uint8_t* bottom = Advance(w.src, w.srcStride);
        uint8_t* yTop = y.row();
        uint8_t* yBottom = y.row_above();
        for (uint32_t k = 0; k < w.width / 2; ++k) {
            const auto a = Pixel<Bytes>::at(top, 2 * k), b = Pixel<Bytes>::at(top, 2 * k + 1);
            const auto c = Pixel<Bytes>::at(bottom, 2 * k), d = Pixel<Bytes>::at(bottom, 2 * k + 1);
            yTop[2 * k] = w.c.Y(a.b, a.g, a.r);
            yTop[2 * k + 1] = w.c.Y(b.b, b.g, b.r);
            yBottom[2 * k] = w.c.Y(c.b, c.g, c.r);
            yBottom[2 * k + 1] = w.c.Y(d.b, d.g, d.r);
            const auto sum = a + b + c + d;
            if constexpr (Interleaved) {
                u.row()[2 * k] = w.c.U(2, sum.b, sum.g, sum.r);
                u.row()[2 * k + 1] = w.c.V(2, sum.b, sum.g, sum.r);
            } else {
                u.row()[k] = w.c.U(2, sum.b, sum.g, sum.r);
                v.row()[k] = w.c.V(2, sum.b, sum.g, sum.r);
            }
        }
        w.next_source(2);
        y.next(2);
        u.next();
        if constexpr (!Interleaved)
            v.next();
    }
}

template <size_t Bytes>
void to_y400(const IMAGE* pDestination, const IMAGE* pSource)
{
    Walk w(pDestination, pSource);
    if (w.empty())
        return;
    DownPlane y(pDestination, 0, w.height);
    for (uint32_t row = 0; row < w.height; ++row) {
        for (uint32_t x = 0; x < w.width; ++x) {
            const auto p = Pixel<Bytes>::at(w.src, x);
            y.row()[x] = w.c.Y(p.b, p.g, p.r);
        }
        w.next_source();
        y.next();
    }
}

} // namespace QuovantSoftware::color_conversion::bgr_to_yuv_walk

namespace QuovantSoftware::color_conversion::bgr_to_yuv_walk {

// What a Y16A block's alpha bytes receive: nothing (Y16), 255, or each
// pixel's source alpha (BGRA).
enum class BlockAlpha { none, opaque, source };

// Board blocks: width / 16 of them a row; each block's pairs take the exact
// mean of their own two pixels, none of a neighbour's.
template <size_t Bytes, BlockAlpha Alpha>
void to_block(const IMAGE* pDestination, const IMAGE* pSource, qv_board_block::layout l)
{
    static_assert(Alpha != BlockAlpha::source || Bytes == 4);
    Walk w(pDestination, pSource);
    const uint32_t blocks = w.width / qv_board_block::kPixels;
    if (blocks == 0 || w.height == 0)
        return;
    DownPlane dst(pDestination, 0, w.height);
    for (uint32_t row = 0; row < w.height; ++row) {
        for (uint32_t j = 0; j < blocks; ++j) {
            uint8_t* out = dst.row() + size_t{j} * l.bytes;
            for (uint32_t k = 0; k < qv_board_block::kPairs; ++k) {
                const uint32_t x = j * qv_board_block::kPixels + 2 * k;
                const auto p0 = Pixel<Bytes>::at(w.src, x), p1 = Pixel<Bytes>::at(w.src, x + 1);
                const auto sum = p0 + p1;
                out[l.luma + 2 * k] = w.c.Y(p0.b, p0.g, p0.r);
                out[l.luma + 2 * k + 1] = w.c.Y(p1.b, p1.g, p1.r);
                out[l.u + k] = w.c.U(1, sum.b, sum.g, sum.r);
                out[l.v + k] = w.c.V(1, sum.b, sum.g, sum.r);
                if constexpr (Alpha == BlockAlpha::opaque) {
                    out[l.alpha + 2 * k] = 255;
                    out[l.alpha + 2 * k + 1] = 255;
                } else if constexpr (Alpha == BlockAlpha::source) {
                    out[l.alpha + 2 * k] = w.src[4 * size_t{x} + 3];
                    out[l.alpha + 2 * k + 1] = w.src[4 * size_t{x} + 7];
                }
            }
        }
        w.next_source();
        dst.next();
    }
}

// The mixing buffer: packed 4:2:2 in the destination's byte order (UYVY,
// YVYU, any other code YUY2) and each pixel's alpha in plane 3, which has a
// stride of its own and is flipped like plane 0.
inline void to_xyzy(const IMAGE* pDestination, const IMAGE* pSource)
{
    Walk w(pDestination, pSource);
    if (w.width / 2 == 0 || w.height == 0)
        return;
    const qv_packed_422::order o = qv_packed_422::order_of(pDestination->format.colorFormat);
    DownPlane dst(pDestination, 0, w.height), alpha(pDestination, 3, w.height);
    for (uint32_t row = 0; row < w.height; ++row) {
        uint8_t* out = dst.row();
        for (uint32_t k = 0; k < w.width / 2; ++k, out += 4) {
            const auto p0 = Pixel<4>::at(w.src, 2 * k), p1 = Pixel<4>::at(w.src, 2 * k + 1);
            const auto sum = p0 + p1;
            out[o.y0] = w.c.Y(p0.b, p0.g, p0.r);
            out[o.u] = w.c.U(1, sum.b, sum.g, sum.r);
            out[o.y1] = w.c.Y(p1.b, p1.g, p1.r);
            out[o.v] = w.c.V(1, sum.b, sum.g, sum.r);
            alpha.row()[2 * k] = w.src[8 * size_t{k} + 3];
            alpha.row()[2 * k + 1] = w.src[8 * size_t{k} + 7];
        }
        w.next_source();
        dst.next();
        alpha.next();
    }
}

// QV10 through the 10-bit converter: the 8-bit offsets at a shift of 3, so
// limited-range black is Y 66 and chroma 513, clamped to the legal range.
// With Alpha, each pixel's source alpha also goes to plane 3.
template <bool Alpha>
void to_qv10(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t pairs = pDestination->format.dimension.width / 2;
    const uint32_t height = pDestination->format.dimension.height;
    if (pairs == 0 || height == 0)
        return;
    const bgr_to_yuv::Converter10 c(bgr_to_yuv::GetConstants(pDestination->format));
    const uint8_t* src = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    const ptrdiff_t srcStride = pSource->planeStride[0];
    DownPlane dst(pDestination, 0, height);
    DownPlane alpha = Alpha ? DownPlane(pDestination, 3, height) : dst;
    for (uint32_t row = 0; row < height; ++row) {
        for (uint32_t k = 0; k < pairs; ++k) {
            const auto p0 = Pixel<4>::at(src, 2 * k), p1 = Pixel<4>::at(src, 2 * k + 1);
            const auto sum = p0 + p1;
            qv_qv10::pack(dst.row() + size_t{k} * qv_qv10::kGroupBytes,
                          {c.U(1, sum.b, sum.g, sum.r), c.Y(p0.b, p0.g, p0.r), c.V(1, sum.b, sum.g, sum.r),
                           c.Y(p1.b, p1.g, p1.r)});
            if constexpr (Alpha) {
                alpha.row()[2 * k] = src[8 * size_t{k} + 3];
                alpha.row()[2 * k + 1] = src[8 * size_t{k} + 7];
            }
        }
        src = Advance(src, srcStride);
        dst.next();
        if constexpr (Alpha)
            alpha.next();
    }
}

} // namespace QuovantSoftware::color_conversion::bgr_to_yuv_walk
