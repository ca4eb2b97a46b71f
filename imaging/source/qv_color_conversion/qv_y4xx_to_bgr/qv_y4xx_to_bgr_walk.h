// The row walks of the 4:4:4, grey and 4:1:1 to BGR references. Y444 gives
// every pixel its own chroma; Y400 gives every pixel neutral chroma through
// the source's matrix; Y41P interpolates in quarter steps between the
// chroma sited at pixels 0 and 4 of a block and pixel 0 of the next block,
// the last block of a row holding its second site for pixels 4 to 7.
#pragma once

#include "qv_color_conversion/qv_yuv_pair_walk.h"

#include <cstddef>
#include <cstdint>

namespace QuovantSoftware::color_conversion::y4xx_walk {

using pair_walk::put_pixel;

template <size_t Bytes>
void y444(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    if (width == 0 || height == 0)
        return;
    const yuv_to_bgr::Converter c(yuv_to_bgr::GetConstants(pSource->format), 0, 0);
    pair_walk::BottomUp dst(pDestination, height);
    const uint8_t* in[3];
    for (int i = 0; i < 3; ++i)
        in[i] = static_cast<const uint8_t*>(pSource->pvPlane[i]);
    for (uint32_t r = 0; r < height; ++r) {
        uint8_t* out = dst.row();
        for (uint32_t x = 0; x < width; ++x)
            out = put_pixel<Bytes>(out, c, 0, in[0][x], in[1][x], in[2][x], 255);
        for (int i = 0; i < 3; ++i)
            in[i] = Advance(in[i], pSource->planeStride[i]);
        dst.next();
    }
}

template <size_t Bytes>
void y400(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    if (width == 0 || height == 0)
        return;
    const yuv_to_bgr::Converter c(yuv_to_bgr::GetConstants(pSource->format), 0, 0);
    pair_walk::BottomUp dst(pDestination, height);
    const uint8_t* in = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    for (uint32_t r = 0; r < height; ++r) {
        uint8_t* out = dst.row();
        for (uint32_t x = 0; x < width; ++x)
            out = put_pixel<Bytes>(out, c, 0, in[x], 128, 128, 255);
        in = Advance(in, pSource->planeStride[0]);
        dst.next();
    }
}

// Y41P: 12 bytes for 8 pixels: U0 Y0 V0 Y1 U4 Y2 V4 Y3 Y4 Y5 Y6 Y7.
inline constexpr uint32_t kBlockBytes = 12;
inline constexpr uint8_t kLuma[8] = {1, 3, 5, 7, 8, 9, 10, 11};

// Pixel i's chroma as weights of sites 0, 4 and the next block's 0, over
// a denominator of 2^addScale (the weights sum to it).
struct Quarter {
    int32_t w0, w4, wn, addScale;
};
inline constexpr Quarter kQuarters[8] = {
    {1, 0, 0, 0}, {3, 1, 0, 2}, {1, 1, 0, 1}, {1, 3, 0, 2},
    {0, 1, 0, 0}, {0, 3, 1, 2}, {0, 1, 1, 1}, {0, 1, 3, 2},
};

template <size_t Bytes>
void y41p(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    const uint32_t blocks = width / 8;
    if (blocks == 0 || height == 0)
        return;
    const yuv_to_bgr::Converter c(yuv_to_bgr::GetConstants(pSource->format), 0, 0);
    pair_walk::BottomUp dst(pDestination, height);
    const uint8_t* in = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    for (uint32_t r = 0; r < height; ++r) {
        uint8_t* out = dst.row();
        for (uint32_t b = 0; b < blocks; ++b) {
            const uint8_t* blk = in + size_t{b} * kBlockBytes;
            const bool last = b + 1 == blocks;
            const int32_t u0 = blk[0], v0 = blk[2], u4 = blk[4], v4 = blk[6];
            const int32_t un = last ? 0 : blk[kBlockBytes], vn = last ? 0 : blk[kBlockBytes + 2];
            for (int i = 0; i < 8; ++i) {
                // The last block has no next site: pixels 4 to 7 keep site 4.
                const Quarter q = last && i >= 4 ? Quarter{0, 1, 0, 0} : kQuarters[i];
                const int32_t u = q.w0 * u0 + q.w4 * u4 + q.wn * un;
                const int32_t v = q.w0 * v0 + q.w4 * v4 + q.wn * vn;
                out = put_pixel<Bytes>(out, c, q.addScale, blk[kLuma[i]], u, v, 255);
            }
        }
        in = Advance(in, pSource->planeStride[0]);
        dst.next();
    }
}

} // namespace QuovantSoftware::color_conversion::y4xx_walk
