// The row walk shared by the 4:2:0 to BGR references. Every chroma value a
// pixel uses is a sum of one, two or four stored samples entering the
// arithmetic at its own scale, so means are exact. Horizontally the odd
// pixel of a pair takes columns i and i + 1 (the last pair keeps column
// W/2 - 1); vertically NV12 and I420 sit both components on even luma rows,
// DV12 sits V on row 2k and U on row 2k + 1, and a row between two chroma
// rows takes their mean. Nothing past chroma row H/2 - 1 is read.
#pragma once

#include "qv_color_conversion/qv_color_converters.h"

#include <cstddef>
#include <cstdint>

namespace QuovantSoftware::color_conversion::yuv420_walk {

enum class Siting { cosited, alternate }; // alternate: DV12

// One chroma component of a luma row: one or two stored rows.
struct Component {
    const uint8_t* first;
    const uint8_t* second; // null for a single row
    unsigned step;         // bytes from one column to the next

    int32_t addScale() const { return second ? 1 : 0; }
    int32_t at(uint32_t i) const { return first[i * step] + (second ? second[i * step] : 0); }
};

// Where component samples start: plane, byte offset of column 0, step.
struct Plane {
    const uint8_t* origin;
    ptrdiff_t stride;
    unsigned step;

    const uint8_t* row(uint32_t k) const { return Advance(origin, static_cast<ptrdiff_t>(k) * stride); }
    // Chroma row k alone, or rows k and k + 1.
    Component rows(uint32_t k, bool withNext) const { return {row(k), withNext ? row(k + 1) : nullptr, step}; }
};

template <size_t Bytes>
inline uint8_t* put_pixel(uint8_t* out, const yuv_to_bgr::Converter& c, int32_t y, int32_t u, int32_t uScale,
                          int32_t v, int32_t vScale)
{
    out[0] = c.B(uScale, y, u);
    out[1] = c.G(uScale, vScale, y, u, v);
    out[2] = c.R(vScale, y, v);
    if constexpr (Bytes == 4)
        out[3] = 255;
    return out + Bytes;
}

template <size_t Bytes>
void convert_row(const yuv_to_bgr::Converter& c, const uint8_t* luma, const Component& u, const Component& v,
                 uint32_t width, uint8_t* out)
{
    const uint32_t pairs = width / 2;
    const int32_t us = u.addScale(), vs = v.addScale();
    for (uint32_t i = 0; i < pairs; ++i) {
        const int32_t ui = u.at(i), vi = v.at(i);
        out = put_pixel<Bytes>(out, c, luma[2 * i], ui, us, vi, vs);
        if (i + 1 < pairs)
            out = put_pixel<Bytes>(out, c, luma[2 * i + 1], ui + u.at(i + 1), us + 1, vi + v.at(i + 1), vs + 1);
        else
            out = put_pixel<Bytes>(out, c, luma[2 * i + 1], ui, us, vi, vs);
    }
}

// U and V planes of the layout: NV12 and DV12 interleave them in plane 1,
// I420 keeps U in plane 1 and V in plane 2.
template <size_t Bytes>
void convert(const IMAGE* pDestination, const IMAGE* pSource, bool interleaved, Siting siting)
{
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    // A single row has no chroma row to read.
    if (width == 0 || height < 2)
        return;
    // The 8-bit rows all pass depths 0: bytes never depend on the format's
    // depth fields.
    const yuv_to_bgr::Converter c(yuv_to_bgr::GetConstants(pSource->format), 0, 0);
    const auto* chroma = static_cast<const uint8_t*>(pSource->pvPlane[1]);
    const Plane uPlane{chroma, pSource->planeStride[1], interleaved ? 2u : 1u};
    const Plane vPlane = interleaved ? Plane{chroma + 1, pSource->planeStride[1], 2u}
                                     : Plane{static_cast<const uint8_t*>(pSource->pvPlane[2]),
                                             pSource->planeStride[2], 1u};
    const uint32_t chromaRows = height / 2;

    const ptrdiff_t dstStride = pDestination->planeStride[0];
    uint8_t* dst = Advance(static_cast<uint8_t*>(pDestination->pvPlane[0]),
                           static_cast<ptrdiff_t>(height - 1) * dstStride);
    const auto* luma = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    // An odd height (never passed) leaves its last row: it has no chroma row.
    for (uint32_t r = 0; r < 2 * chromaRows; ++r) {
        const uint32_t k = r / 2;
        const bool odd = r & 1;
        // A component on this row is used as stored; between two of its rows
        // it takes their mean; at the top or bottom edge the nearest row.
        const bool meanBelow = odd && k + 1 < chromaRows;
        Component u{}, v{};
        if (siting == Siting::cosited) {
            u = uPlane.rows(k, meanBelow);
            v = vPlane.rows(k, meanBelow);
        } else if (odd) {
            u = uPlane.rows(k, false);
            v = vPlane.rows(k, meanBelow);
        } else {
            u = k > 0 ? uPlane.rows(k - 1, true) : uPlane.rows(0, false);
            v = vPlane.rows(k, false);
        }
        convert_row<Bytes>(c, luma, u, v, width, dst);
        luma = Advance(luma, pSource->planeStride[0]);
        dst = Advance(dst, -dstStride);
    }
}

} // namespace QuovantSoftware::color_conversion::yuv420_walk
