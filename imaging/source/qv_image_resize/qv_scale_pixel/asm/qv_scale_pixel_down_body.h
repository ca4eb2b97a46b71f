// The body of the any-ratio area reducers of BGRA, BGR and NV12 chroma
// pairs, written once: the walk over the source (the carried part of the
// first pixel, whole pixels weighing D, the cut last one) is computed once
// per destination pixel for all the rows of a pass; each pair of source
// pixels is one 16-bit multiply-add into four 32-bit channel sums, then the
// reference's single-precision steps. Each unit includes it under its own
// flags; everything sits in an unnamed namespace.
#pragma once

#include "qv_image_resize/qv_scale_pixel/asm/qv_scale_pixel_bytes.h"
#include "qv_image_resize/qv_scale_pixel/qv_scale_pixel_rows.h"

#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {
namespace qv_pixel_down {

// C bytes of pixel p, and of p + 1 when two, as 16-bit words interleaved by
// channel: a.c0, b.c0, a.c1, b.c1, ...; only the pixels named are read.
template <int C>
inline __m128i load_pair(const uint8_t* p, bool two)
{
    const uint64_t v = two ? qv_bytes::load_bytes<2 * C>(p) : qv_bytes::load_bytes<C>(p);
    const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(v));
    const char z = static_cast<char>(0x80);
    const __m128i order = _mm_setr_epi8(0, z, C, z, 1, z, C + 1, z, C > 2 ? 2 : z, z, C > 2 ? C + 2 : z, z,
                                        C > 3 ? 3 : z, z, C > 3 ? C + 3 : z, z);
    return _mm_shuffle_epi8(bytes, order);
}

inline __m128i weights(uint32_t wa, uint32_t wb)
{
    return _mm_set1_epi32(static_cast<int>((wb << 16) | wa));
}

// The pixel's sums times 1/S, plus 0.5, truncated and saturated to bytes.
inline uint32_t pixel_bytes(__m128i sums, __m128 scale)
{
    const __m128 f = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(sums), scale), _mm_set1_ps(0.5f));
    const __m128i v = _mm_cvttps_epi32(f);
    const __m128i p = _mm_packs_epi32(v, v);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(p, p)));
}

// One destination pixel's terms: pixel first with weight c, then pixels
// first + 1 ... first + j, the last cut to D - over.
struct Span {
    uint32_t first, j, c, over;
};

inline Span next_span(uint32_t& first, uint32_t& c, uint32_t D, uint32_t S)
{
    // c + j * D >= S for the least j >= 1 (c < S always, as D < S); spans
    // are short, so counting beats dividing.
    uint32_t j = 1, sum = c + D;
    for (; sum < S; sum += D)
        ++j;
    const uint32_t over = sum - S;
    const Span s{first, j, c, over};
    first += j;
    c = over;
    return s;
}

// The sums of one span on one row, pairs of terms a multiply-add each.
template <int C>
inline __m128i span_sums(const uint8_t* row, const Span& s, uint32_t D)
{
    // Terms k = 0 ... j: weight c, then D, the last D - over.
    auto weight = [&](uint32_t k) { return k == 0 ? s.c : k == s.j ? D - s.over : D; };
    __m128i acc = _mm_setzero_si128();
    uint32_t k = 0;
    for (; k + 1 <= s.j; k += 2)
        acc = _mm_add_epi32(acc, _mm_madd_epi16(load_pair<C>(row + C * size_t{s.first + k}, true),
                                                weights(weight(k), weight(k + 1))));
    if (k == s.j)
        acc = _mm_add_epi32(acc, _mm_madd_epi16(load_pair<C>(row + C * size_t{s.first + k}, false),
                                                weights(weight(k), 0)));
    return acc;
}

// U/V pairs of two rows in one register: row a's pairs p, p + 1 and row
// b's as words a.U(p), a.U(p+1), a.V(p), a.V(p+1), then the same of b, so
// one multiply-add gives a.U, a.V, b.U, b.V.
inline __m128i load_pairs2(const uint8_t* a, const uint8_t* b, bool two)
{
    const uint64_t v = two ? (qv_bytes::load_bytes<4>(a) | qv_bytes::load_bytes<4>(b) << 32)
                           : (qv_bytes::load_bytes<2>(a) | qv_bytes::load_bytes<2>(b) << 32);
    const char z = static_cast<char>(0x80);
    return _mm_shuffle_epi8(_mm_cvtsi64_si128(static_cast<long long>(v)),
                            _mm_setr_epi8(0, z, 2, z, 1, z, 3, z, 4, z, 6, z, 5, z, 7, z));
}

inline __m128i span_sums_uv2(const uint8_t* a, const uint8_t* b, const Span& s, uint32_t D)
{
    auto weight = [&](uint32_t k) { return k == 0 ? s.c : k == s.j ? D - s.over : D; };
    __m128i acc = _mm_setzero_si128();
    uint32_t k = 0;
    for (; k + 1 <= s.j; k += 2) {
        const size_t at = 2 * size_t{s.first + k};
        acc = _mm_add_epi32(acc, _mm_madd_epi16(load_pairs2(a + at, b + at, true), weights(weight(k), weight(k + 1))));
    }
    if (k == s.j) {
        const size_t at = 2 * size_t{s.first + k};
        acc = _mm_add_epi32(acc, _mm_madd_epi16(load_pairs2(a + at, b + at, false), weights(weight(k), 0)));
    }
    return acc;
}

struct Rows {
    const IMAGE* d;
    const IMAGE* s;
    uint32_t plane;
    uint8_t* out(uint32_t y) const
    {
        return static_cast<uint8_t*>(d->pvPlane[plane]) + static_cast<ptrdiff_t>(y) * d->planeStride[plane];
    }
    const uint8_t* in(uint32_t y) const
    {
        return static_cast<const uint8_t*>(s->pvPlane[plane]) + static_cast<ptrdiff_t>(y) * s->planeStride[plane];
    }
};

// Passes of kRows rows (a last shorter one alone, row by row), one walk each.
template <int C, int kRows>
inline void scale_down(const Rows& r, uint32_t D, uint32_t S, uint32_t H)
{
    const __m128 scale = _mm_set1_ps(1.0f / static_cast<float>(S));
    uint32_t y = 0;
    auto pass = [&](auto rowsConst) {
        constexpr int R = decltype(rowsConst)::value;
        qv_bytes::BlockWriter<C> out[R];
        const uint8_t* in[R];
        for (int i = 0; i < R; ++i) {
            out[i].start(r.out(y + i), D);
            in[i] = r.in(y + i);
        }
        uint32_t first = 0, c = D;
        // The first pixel opens on source pixel 0 with the full weight D.
        for (uint32_t x = 0; x < D; ++x) {
            const Span s = next_span(first, c, D, S);
            _mm_prefetch(reinterpret_cast<const char*>(in[0] + C * size_t{s.first}) + 512, _MM_HINT_NTA);
            if constexpr (C == 2 && R == 2) {
                const uint32_t bytes = pixel_bytes(span_sums_uv2(in[0], in[1], s, D), scale);
                out[0].put(x, bytes & 0xffff);
                out[1].put(x, bytes >> 16);
            } else {
                for (int i = 0; i < R; ++i)
                    out[i].put(x, pixel_bytes(span_sums<C>(in[i], s, D), scale));
            }
        }
        y += R;
    };
    for (; y + kRows <= H;)
        pass(std::integral_constant<int, kRows>{});
    while (y < H)
        pass(std::integral_constant<int, 1>{});
    _mm_sfence();
}

} // namespace qv_pixel_down
} // namespace
