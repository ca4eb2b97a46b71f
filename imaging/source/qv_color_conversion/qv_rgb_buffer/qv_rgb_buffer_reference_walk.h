// The walk every RGB into mixing-buffer reference shares: source row y over
// buffer row h - 1 - y, source pixels 2k and 2k + 1 converted with the
// buffer's coefficients into Y0, Cb, Y1, Cr of buffer pair k, handed with
// the buffer pair's samples to the operation.
#pragma once

#include "qv_color_conversion/qv_color_converters.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

struct ConvertedPair {
    uint8_t y0, cb, y1, cr, a0, a1;
};

// Sample order of a buffer pair: indices of Y0, Cb, Y1, Cr.
inline void sample_order(uint32_t format, int order[4])
{
    const bool uyvy = format == QV_FORMAT_UYVY;
    order[0] = uyvy ? 1 : 0;
    order[1] = uyvy ? 0 : 1;
    order[2] = uyvy ? 3 : 2;
    order[3] = uyvy ? 2 : 3;
}

// Sample is uint8_t (UYVY, YUY2) or uint16_t (Y216); op(samples[4] in
// Y0, Cb, Y1, Cr order as references, the converted pair).
template <size_t SourceBytes, class Sample, class Op>
void walk_rgb_buffer(const IMAGE* pDestination, const IMAGE* pSource, Op op)
{
    using namespace QuovantSoftware::color_conversion;
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    if (width == 0 || height == 0)
        return;
    const bgr_to_yuv::Converter<uint8_t, 0, 0> c(bgr_to_yuv::GetConstants(pDestination->format));
    int order[4];
    sample_order(static_cast<uint32_t>(pDestination->format.colorFormat), order);
    const ptrdiff_t bufferStride = pDestination->planeStride[0];
    // Formed only for a height above 0: (h - 1) strides would wrap at 0.
    uint8_t* buffer = Advance(static_cast<uint8_t*>(pDestination->pvPlane[0]),
                              static_cast<ptrdiff_t>(height - 1) * bufferStride);
    const auto* source = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    for (uint32_t row = 0; row < height; ++row) {
        for (uint32_t k = 0; k < width / 2; ++k) {
            const uint8_t* p = source + 2 * SourceBytes * size_t{k};
            const uint8_t* q = p + SourceBytes;
            ConvertedPair v;
            v.y0 = c.Y(p[0], p[1], p[2]);
            v.y1 = c.Y(q[0], q[1], q[2]);
            v.cb = c.U(1, p[0] + q[0], p[1] + q[1], p[2] + q[2]);
            v.cr = c.V(1, p[0] + q[0], p[1] + q[1], p[2] + q[2]);
            v.a0 = SourceBytes == 4 ? p[3] : 255;
            v.a1 = SourceBytes == 4 ? q[3] : 255;
            Sample samples[4];
            uint8_t* pair = buffer + 4 * sizeof(Sample) * size_t{k};
            std::memcpy(samples, pair, sizeof samples);
            Sample* s[4] = {&samples[order[0]], &samples[order[1]], &samples[order[2]], &samples[order[3]]};
            op(s, v);
            std::memcpy(pair, samples, sizeof samples);
        }
        source = Advance(source, pSource->planeStride[0]);
        buffer = Advance(buffer, -bufferStride);
    }
}

} // namespace
