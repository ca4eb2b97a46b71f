// The per-pixel arithmetic of every portable YUV/RGB kernel, both ways.
//
// Everything is int32_t with arithmetic shifts; each weighted product is
// shifted back on its own before anything is summed, because the SIMD rows
// take the high half of each 16 x 16-bit product and must match to the bit.
// The offsets of the coefficient records carry the only rounding.
#pragma once

#include "qv_color_conversion/base/qv_color_conversion_constants.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace QuovantSoftware::color_conversion {

// p moved by a signed byte stride; every row step goes through here.
template <class T>
inline T* Advance(T* p, ptrdiff_t stride)
{
    using byte_t = std::conditional_t<std::is_const_v<T>, const unsigned char, unsigned char>;
    return reinterpret_cast<T*>(reinterpret_cast<byte_t*>(p) + stride);
}

inline uint8_t ToByte(int32_t value)
{
    return value < 0 ? uint8_t{0} : value > 255 ? uint8_t{255} : static_cast<uint8_t>(value);
}

namespace yuv_to_bgr {

class Converter {
public:
    enum : int32_t { DATA_SCALE = 8, CONST_SCALE = 13, BACK_SCALE = 5 };

    Converter(const CONSTS& constants, uint32_t bitDepthMinus8, uint32_t bitDepthChromaMinus8)
        : consts(constants), lumaScale(DATA_SCALE - bitDepthMinus8), chromaScale(DATA_SCALE - bitDepthChromaMinus8)
    {
    }

    // u and v are sums of 2^addScale chroma samples: the shift keeps the
    // half of an odd pair sum instead of rounding it away.
    uint8_t B(int32_t addScale, int32_t y, int32_t u) const
    {
        return ToByte((luma(y) + term(u, addScale, consts.u_for_b) - consts.blue) >> BACK_SCALE);
    }
    uint8_t G(int32_t addScale, int32_t y, int32_t u, int32_t v) const
    {
        return G(addScale, addScale, y, u, v);
    }
    // U and V summed over different numbers of samples (DV12's alternate
    // chroma lines), each term at its own scale.
    uint8_t G(int32_t uAddScale, int32_t vAddScale, int32_t y, int32_t u, int32_t v) const
    {
        return ToByte((luma(y) - term(u, uAddScale, consts.u_for_g) - term(v, vAddScale, consts.v_for_g) +
                       consts.green) >>
                      BACK_SCALE);
    }
    uint8_t R(int32_t addScale, int32_t y, int32_t v) const
    {
        return ToByte((luma(y) + term(v, addScale, consts.v_for_r) - consts.red) >> BACK_SCALE);
    }

    const CONSTS consts;
    const uint32_t lumaScale;
    const uint32_t chromaScale;

private:
    int32_t luma(int32_t y) const { return ((y << lumaScale) * consts.y) >> 16; }
    int32_t term(int32_t c, int32_t addScale, int32_t coefficient) const
    {
        return ((c << (static_cast<int32_t>(chromaScale) - addScale)) * coefficient) >> 16;
    }
};

} // namespace yuv_to_bgr

namespace bgr_to_yuv {

// The 8-bit form saturates only: limited-range bounds never touch 8-bit
// output, the weights and offsets alone keep it legal.
template <class dst_t>
inline dst_t Clamp(int32_t value, int32_t min, int32_t max)
{
    return static_cast<dst_t>(value > max ? max : value < min ? min : value);
}
template <>
inline uint8_t Clamp<uint8_t>(int32_t value, int32_t, int32_t)
{
    return ToByte(value);
}

template <class dst_t, uint32_t bitDepthMinus8, uint32_t bitDepthChromaMinus8>
class Converter {
public:
    enum : int32_t { DATA_SCALE = 8, CONST_SCALE = 13, BACK_SCALE = 5 };

    explicit Converter(const CONSTS& constants)
        : consts(constants),
          min(constants.min << bitDepthMinus8),
          maxLuma(constants.maxLuma << bitDepthMinus8),
          maxChroma(constants.maxChroma << bitDepthChromaMinus8)
    {
    }

    dst_t Y(int32_t b, int32_t g, int32_t r) const
    {
        const int32_t q = term(b, 0, consts.b_for_y) + term(g, 0, consts.g_for_y) + term(r, 0, consts.r_for_y) +
                          consts.luma;
        return Clamp<dst_t>(q >> (BACK_SCALE - static_cast<int32_t>(bitDepthMinus8)), min, maxLuma);
    }
    // b, g, r are sums over 2^addScale pixels.
    dst_t U(int32_t addScale, int32_t b, int32_t g, int32_t r) const
    {
        const int32_t q = term(b, addScale, consts.b_for_u) - term(g, addScale, consts.g_for_u) -
                          term(r, addScale, consts.r_for_u) + consts.chroma;
        return chroma(q);
    }
    dst_t V(int32_t addScale, int32_t b, int32_t g, int32_t r) const
    {
        const int32_t q = term(r, addScale, consts.r_for_v) - term(g, addScale, consts.g_for_v) -
                          term(b, addScale, consts.b_for_v) + consts.chroma;
        return chroma(q);
    }

    const CONSTS consts;
    const int32_t min;
    const int32_t maxLuma;
    const int32_t maxChroma;

private:
    static int32_t term(int32_t s, int32_t addScale, int32_t weight)
    {
        return ((s << (DATA_SCALE - addScale)) * weight) >> 16;
    }
    dst_t chroma(int32_t q) const
    {
        return Clamp<dst_t>(q >> (BACK_SCALE - static_cast<int32_t>(bitDepthChromaMinus8)), min, maxChroma);
    }
};

using Converter8 = Converter<uint8_t, 0, 0>;
using Converter10 = Converter<uint16_t, 2, 2>;

} // namespace bgr_to_yuv

} // namespace QuovantSoftware::color_conversion
