// The arithmetic the inverse-transform references share: wrapping at the
// coefficient width, dequantisation, the 4x4 and 8x8 transforms, and the
// clipped addition to the prediction.
#pragma once

#include "qv_h264_functions/qv_h264_inverse_transform_rows.h"

#include <cstdint>

namespace qv_h264_transform_detail {

// Sums are formed wide and then cut to the stated width: the low bits of a
// wrapped sum are those of the exact one.
template <class T>
constexpr T narrow(int64_t v)
{
    return static_cast<T>(v);
}

inline int32_t shl32(int64_t v, int s)
{
    return narrow<int32_t>(static_cast<int64_t>(static_cast<uint64_t>(v) << s));
}

// d of one coefficient, computed in 32 bits; _16s keeps its low 16 bits.
template <class R>
R dequant_quant_4x4(R c, uint32_t v, int a)
{
    return narrow<R>(shl32(int64_t{c} * v, a));
}

template <class R>
R dequant_scale_4x4(R c, uint32_t ls, uint32_t qp)
{
    const int a = static_cast<int>(qp / 6);
    if (qp < 24)
        return narrow<R>(narrow<int32_t>(int64_t{c} * ls + (int64_t{1} << (3 - a))) >> (4 - a));
    return narrow<R>(shl32(int64_t{c} * ls, a - 4));
}

template <class R>
R dequant_quant_8x8(R c, uint32_t v, uint32_t qp)
{
    const int a = static_cast<int>(qp / 6);
    if (qp < 12)
        return narrow<R>(narrow<int32_t>(int64_t{c} * v + (int64_t{1} << (1 - a))) >> (2 - a));
    return narrow<R>(shl32(int64_t{c} * v, a - 2));
}

template <class R>
R dequant_scale_8x8(R c, uint32_t ls, uint32_t qp)
{
    const int a = static_cast<int>(qp / 6);
    if (qp < 36)
        return narrow<R>(narrow<int32_t>(int64_t{c} * ls + (int64_t{1} << (5 - a))) >> (6 - a));
    return narrow<R>(shl32(int64_t{c} * ls, a - 6));
}

// (x + 32) >> 6 in 32 bits.
inline int32_t round6(int64_t x)
{
    return narrow<int32_t>(narrow<int32_t>(x) + int64_t{32}) >> 6;
}

// Rows, then columns. e, f and g hold the coefficient width; h is formed in
// 32 bits from them.
template <class R>
void transform_4x4(const R* d, R* r)
{
    R f[16];
    for (int i = 0; i < 4; ++i) {
        const R* s = d + 4 * i;
        const R e0 = narrow<R>(int64_t{s[0]} + s[2]);
        const R e1 = narrow<R>(int64_t{s[0]} - s[2]);
        const R e2 = narrow<R>(int64_t{static_cast<R>(s[1] >> 1)} - s[3]);
        const R e3 = narrow<R>(int64_t{s[1]} + static_cast<R>(s[3] >> 1));
        f[4 * i + 0] = narrow<R>(int64_t{e0} + e3);
        f[4 * i + 1] = narrow<R>(int64_t{e1} + e2);
        f[4 * i + 2] = narrow<R>(int64_t{e1} - e2);
        f[4 * i + 3] = narrow<R>(int64_t{e0} - e3);
    }
    for (int j = 0; j < 4; ++j) {
        const R g0 = narrow<R>(int64_t{f[j]} + f[8 + j]);
        const R g1 = narrow<R>(int64_t{f[j]} - f[8 + j]);
        const R g2 = narrow<R>(int64_t{static_cast<R>(f[4 + j] >> 1)} - f[12 + j]);
        const R g3 = narrow<R>(int64_t{f[4 + j]} + static_cast<R>(f[12 + j] >> 1));
        r[j] = narrow<R>(round6(int64_t{g0} + g3));
        r[4 + j] = narrow<R>(round6(int64_t{g1} + g2));
        r[8 + j] = narrow<R>(round6(int64_t{g1} - g2));
        r[12 + j] = narrow<R>(round6(int64_t{g0} - g3));
    }
}

// One 8-point pass; every stage holds the coefficient width.
template <class R>
void butterfly_8(const R* d, int step, R* out, int outStep)
{
    auto at = [&](int k) { return int64_t{d[k * step]}; };
    auto half = [](R v) { return int64_t{static_cast<R>(v >> 1)}; };
    auto quarter = [](R v) { return int64_t{static_cast<R>(v >> 2)}; };
    const R e0 = narrow<R>(at(0) + at(4));
    const R e1 = narrow<R>(-at(3) + at(5) - at(7) - half(d[7 * step]));
    const R e2 = narrow<R>(at(0) - at(4));
    const R e3 = narrow<R>(at(1) + at(7) - at(3) - half(d[3 * step]));
    const R e4 = narrow<R>(half(d[2 * step]) - at(6));
    const R e5 = narrow<R>(-at(1) + at(7) + at(5) + half(d[5 * step]));
    const R e6 = narrow<R>(at(2) + half(d[6 * step]));
    const R e7 = narrow<R>(at(3) + at(5) + at(1) + half(d[1 * step]));
    const R f0 = narrow<R>(int64_t{e0} + e6);
    const R f1 = narrow<R>(int64_t{e1} + quarter(e7));
    const R f2 = narrow<R>(int64_t{e2} + e4);
    const R f3 = narrow<R>(int64_t{e3} + quarter(e5));
    const R f4 = narrow<R>(int64_t{e2} - e4);
    const R f5 = narrow<R>(quarter(e3) - e5);
    const R f6 = narrow<R>(int64_t{e0} - e6);
    const R f7 = narrow<R>(int64_t{e7} - quarter(e1));
    out[0 * outStep] = narrow<R>(int64_t{f0} + f7);
    out[1 * outStep] = narrow<R>(int64_t{f2} + f5);
    out[2 * outStep] = narrow<R>(int64_t{f4} + f3);
    out[3 * outStep] = narrow<R>(int64_t{f6} + f1);
    out[4 * outStep] = narrow<R>(int64_t{f6} - f1);
    out[5 * outStep] = narrow<R>(int64_t{f4} - f3);
    out[6 * outStep] = narrow<R>(int64_t{f2} - f5);
    out[7 * outStep] = narrow<R>(int64_t{f0} - f7);
}

template <class R>
void transform_8x8(const R* d, R* r)
{
    R rows[64], cols[64];
    for (int i = 0; i < 8; ++i)
        butterfly_8(d + 8 * i, 1, rows + 8 * i, 1);
    for (int j = 0; j < 8; ++j)
        butterfly_8(rows + j, 8, cols + j, 8);
    for (int k = 0; k < 64; ++k)
        r[k] = narrow<R>(round6(cols[k]));
}

// _16s kernels clip to 255 whatever bitDepth says.
template <class D>
int32_t max_sample(uint32_t bitDepth)
{
    if constexpr (sizeof(D) == 1)
        return 255;
    else
        return (int32_t{1} << bitDepth) - 1;
}

template <class D, class R>
void add_block(D* plane, ptrdiff_t stride, const R* r, int n, int32_t top)
{
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int64_t v = int64_t{plane[y * stride + x]} + r[n * y + x];
            plane[y * stride + x] = static_cast<D>(v < 0 ? 0 : (v > top ? top : v));
        }
}

// A block that gets its DC value alone.
template <class D, class R>
void add_dc_only(D* plane, ptrdiff_t stride, R dc, int32_t top)
{
    const int32_t r = round6(dc);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int64_t v = int64_t{plane[y * stride + x]} + r;
            plane[y * stride + x] = static_cast<D>(v < 0 ? 0 : (v > top ? top : v));
        }
}

} // namespace qv_h264_transform_detail
