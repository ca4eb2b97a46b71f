// The packed 4:2:2 to title and add references: the 4:2:2 to BGR walk's pixels
// (look-ahead chroma, the last pair its own), each colour then weighted by
// (r + 1) / 256 and the alpha set to r. Source row y lands on row h - 1 - y.
#pragma once

#include "qv_color_conversion/qv_color_converters.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_walk.h"

#include <cstddef>
#include <cstdint>

namespace {

// Calls put(title pixel, B, G, R) for every pixel, rows reversed.
template <class Source, class Put>
void walk_packed_422_title(const IMAGE* pDestination, const IMAGE* pSource, Put put)
{
    using namespace QuovantSoftware::color_conversion;
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    if (width == 0 || height == 0)
        return;
    const yuv_to_bgr::Converter c(yuv_to_bgr::GetConstants(pSource->format), 0, 0);
    const ptrdiff_t dstStride = pDestination->planeStride[0];
    // Formed only for a height above 0: (h - 1) strides would wrap at 0.
    uint8_t* dst = Advance(static_cast<uint8_t*>(pDestination->pvPlane[0]),
                           static_cast<ptrdiff_t>(height - 1) * dstStride);
    Source src(pSource);
    auto pixel = [&](uint8_t* out, int32_t addScale, int32_t y, int32_t u, int32_t v) {
        put(out, c.B(addScale, y, u), c.G(addScale, y, u, v), c.R(addScale, y, v));
    };
    const uint32_t pairs = width / 2;
    for (uint32_t row = 0; row < height; ++row) {
        uint8_t* out = dst;
        for (uint32_t p = 0; p < pairs; ++p, out += 8) {
            const int32_t u = src.u(p), v = src.v(p);
            pixel(out, 0, src.y0(p), u, v);
            if (p + 1 < pairs)
                pixel(out + 4, 1, src.y1(p), u + src.u(p + 1), v + src.v(p + 1));
            else
                pixel(out + 4, 0, src.y1(p), u, v);
        }
        src.next();
        dst = Advance(dst, -dstStride);
    }
}

template <class Source>
void packed_422_to_title(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    const uint32_t k = regionAlpha + 1;
    const auto alpha = static_cast<uint8_t>(regionAlpha);
    walk_packed_422_title<Source>(pDestination, pSource, [k, alpha](uint8_t* out, uint8_t b, uint8_t g, uint8_t r) {
        out[0] = static_cast<uint8_t>((b * k) >> 8);
        out[1] = static_cast<uint8_t>((g * k) >> 8);
        out[2] = static_cast<uint8_t>((r * k) >> 8);
        out[3] = alpha;
    });
}

// Behind the title: the share (255 - At)(r + 1) the title leaves free.
template <class Source>
void add_packed_422_to_title(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    const uint32_t k = regionAlpha + 1;
    walk_packed_422_title<Source>(pDestination, pSource, [k](uint8_t* out, uint8_t b, uint8_t g, uint8_t r) {
        const uint32_t alpha = (255u - out[3]) * k;
        const uint8_t cs[3] = {b, g, r};
        for (int i = 0; i < 3; ++i) {
            const uint32_t v = out[i] + ((cs[i] * alpha) >> 16);
            out[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
        const uint32_t a = out[3] + (alpha >> 8);
        out[3] = static_cast<uint8_t>(a > 255 ? 255 : a);
    });
}

} // namespace
