// The row walks of the deep-colour to BGR references. P210 and QV10 rows
// take one chroma row each (rule A). P010 and S420 rows go in twos: the
// first takes chroma row k as it is (rule A), the second lies between rows
// k and k + 1 and takes their vertical means (rule B); the rows left at the
// bottom take the last chroma row. Word layouts average as integers with
// halves rounded up; QV10 keeps the half through addScale 1.
#pragma once

#include "qv_color_conversion/qv_deep_colour_layout.h"
#include "qv_color_conversion/qv_yuv_pair_walk.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace QuovantSoftware::color_conversion::deep_walk {

using pair_walk::put_pixel;
using pair_walk::RoundedMean;

inline uint16_t word(const uint8_t* row, size_t i)
{
    return static_cast<uint16_t>(row[2 * i] | row[2 * i + 1] << 8);
}

// The samples as the converter takes them. P010 and P210 pass whole words
// through a converter at scale 0. S420 brings each sample or mean to 16-bit
// scale itself and saturates it at 65535, so that bits above the declared
// depth cannot overflow a product; within the depth nothing changes.
struct WholeWords {
    int32_t operator()(int32_t s) const { return s; }
};
struct ToSixteenBits {
    uint32_t shift;
    int32_t operator()(int32_t s) const { return std::min<int32_t>(s << shift, 65535); }
};

// Rule A: chroma pair p at u(p), v(p) of one chroma row.
template <class Scale>
struct RuleARow {
    const uint8_t* luma;
    const uint8_t* u_;
    const uint8_t* v_;
    size_t step; // words from one pair's U to the next: 2 interleaved, 1 planar
    Scale ys, cs;
    int32_t y(uint32_t x) const { return ys(word(luma, x)); }
    int32_t u(uint32_t p) const { return word(u_, step * p); }
    int32_t v(uint32_t p) const { return word(v_, step * p); }
};

template <size_t Bytes, class Scale>
void rule_a(uint8_t* out, const RuleARow<Scale>& row, uint32_t pairs, const yuv_to_bgr::Converter& c)
{
    for (uint32_t p = 0; p < pairs; ++p) {
        const int32_t u = row.u(p), v = row.v(p);
        out = put_pixel<Bytes>(out, c, 0, row.y(2 * p), row.cs(u), row.cs(v), 255);
        if (p + 1 < pairs)
            out = put_pixel<Bytes>(out, c, 0, row.y(2 * p + 1), row.cs(RoundedMean::of(u, row.u(p + 1))),
                                   row.cs(RoundedMean::of(v, row.v(p + 1))), 255);
        else
            out = put_pixel<Bytes>(out, c, 0, row.y(2 * p + 1), row.cs(u), row.cs(v), 255);
    }
}

// Rule B: the luma row between chroma rows a (k) and b (k + 1).
template <size_t Bytes, class Scale>
void rule_b(uint8_t* out, const RuleARow<Scale>& a, const RuleARow<Scale>& b, uint32_t pairs,
            const yuv_to_bgr::Converter& c)
{
    auto two = [](int32_t p, int32_t q) { return (p + q + 1) >> 1; };
    auto four = [](int32_t p, int32_t q, int32_t r, int32_t s) { return (p + q + r + s + 2) >> 2; };
    for (uint32_t p = 0; p < pairs; ++p) {
        const int32_t ua = a.u(p), ub = b.u(p), va = a.v(p), vb = b.v(p);
        const int32_t u = a.cs(two(ua, ub)), v = a.cs(two(va, vb));
        out = put_pixel<Bytes>(out, c, 0, a.y(2 * p), u, v, 255);
        if (p + 1 < pairs)
            out = put_pixel<Bytes>(out, c, 0, a.y(2 * p + 1), a.cs(four(ua, ub, a.u(p + 1), b.u(p + 1))),
                                   a.cs(four(va, vb, a.v(p + 1), b.v(p + 1))), 255);
        else
            out = put_pixel<Bytes>(out, c, 0, a.y(2 * p + 1), u, v, 255);
    }
}

// One QV10 row: the pairs are the row's 5-byte groups.
struct QV10Row {
    const uint8_t* row;
    qv_qv10::group g(uint32_t p) const { return qv_qv10::unpack(row + size_t{p} * qv_qv10::kGroupBytes); }
    int32_t y(uint32_t x) const { return x % 2 ? g(x / 2).y1 : g(x / 2).y0; }
    int32_t u(uint32_t p) const { return g(p).u; }
    int32_t v(uint32_t p) const { return g(p).v; }
    uint8_t fourth(uint32_t) const { return 255; }
};

inline const uint8_t* plane(const IMAGE* s, int i)
{
    return static_cast<const uint8_t*>(s->pvPlane[i]);
}

} // namespace QuovantSoftware::color_conversion::deep_walk
