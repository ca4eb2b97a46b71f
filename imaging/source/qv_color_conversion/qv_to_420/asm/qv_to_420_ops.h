// The row-pair form of the streaming row loop for the 4:2:2 to 4:2:0 rows:
// each step reads the same pixels of two source rows, writes both luma rows
// and the pair's chroma (NV12: one interleaved plane; I420: U and V). The
// row's kernel K gives the main step, the 8-pixel step and what it needs of
// the alignments; single pairs are done here. Aligned rows stream only when
// the call does (qv_store_choice.h): a frame that fits the cache converts
// faster with ordinary stores, and its planes stay there for the reader.
#pragma once

#include "qv_color_conversion/asm/qv_streaming_row_loop.h"
#include "qv_color_conversion/base/qv_store_choice.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

#include <cstring>
#include <immintrin.h>

namespace {
namespace qv_to_420_rows {

using namespace qv_streaming;

template <bool Interleaved>
struct pair_cursor {
    const unsigned char *s0, *s1;
    unsigned char *y0, *y1, *u, *v; // NV12: u is the UV plane, v unused
    ptrdiff_t sourceStride, lumaStride, uStride, vStride;
    qv_packed_422::order from;
    bool stream; // the call's store kind

    unsigned char* dst() const { return y0; }
    void advance(uint32_t pixels)
    {
        s0 += 2 * size_t{pixels};
        s1 += 2 * size_t{pixels};
        y0 += pixels;
        y1 += pixels;
        if constexpr (Interleaved) {
            u += pixels;
        } else {
            u += pixels / 2;
            v += pixels / 2;
        }
    }
    void next_row()
    {
        s0 += 2 * sourceStride;
        s1 += 2 * sourceStride;
        y0 += 2 * lumaStride;
        y1 += 2 * lumaStride;
        u += uStride;
        v += vStride;
    }
};

// A kernel with kLumaFirst writes the first row's luma for the whole of the
// main steps before them, and its main steps the rest: cold, the row pair
// then streams through memory one row at a time (the first row is read
// again from the L1), which ran a 1080p frame a fifth faster.
template <class K>
constexpr bool luma_first()
{
    if constexpr (requires { K::kLumaFirst; })
        return K::kLumaFirst;
    else
        return false;
}

template <class K>
struct pair_ops {
    using Cursor = pair_cursor<K::kInterleaved>;
    static constexpr uint32_t kMainPixels = K::kMainPixels;
    static constexpr uint32_t kPrologueMinimum = 14;
    using prologue = typename K::prologue;
    using rest = steps<8, 2>;

    static bool aligned_row(const Cursor& c)
    {
        return on<2>(c.y0) && (c.lumaStride & (K::kVectorBytes - 1)) == 0;
    }
    static bool streams(const Cursor& c) { return c.stream && K::streams(c); }
    static bool aligned_loads(const Cursor& c)
    {
        return on<K::kVectorBytes>(c.s0) && (c.sourceStride & (K::kVectorBytes - 1)) == 0;
    }
    static void prefetch(const Cursor& c)
    {
        _mm_prefetch(reinterpret_cast<const char*>(c.s0 + 256), _MM_HINT_NTA);
        _mm_prefetch(reinterpret_cast<const char*>(c.s1 + 256), _MM_HINT_NTA);
    }

    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        K::template main<AlignedLoads, Stream>(c);
    }

    template <bool AlignedLoads, bool Stream>
    static void first_pass(const Cursor& c, uint32_t n)
    {
        if constexpr (luma_first<K>()) {
            const unsigned char* s = c.s0;
            unsigned char* y = c.y0;
            for (; n >= kMainPixels; n -= kMainPixels, s += 2 * kMainPixels, y += kMainPixels)
                K::template luma<AlignedLoads, Stream>(s, y);
        }
    }

    template <uint32_t Pixels>
    static void step(Cursor& c)
    {
        if constexpr (Pixels == 8) {
            K::step8(c);
        } else {
            static_assert(Pixels == 2);
            const qv_packed_422::order o = c.from;
            c.y0[0] = c.s0[o.y0];
            c.y0[1] = c.s0[o.y1];
            c.y1[0] = c.s1[o.y0];
            c.y1[1] = c.s1[o.y1];
            const auto mean = [](unsigned a, unsigned b) { return static_cast<unsigned char>((a + b + 1) >> 1); };
            if constexpr (K::kInterleaved) {
                c.u[0] = mean(c.s0[o.u], c.s1[o.u]);
                c.u[1] = mean(c.s0[o.v], c.s1[o.v]);
            } else {
                c.u[0] = mean(c.s0[o.u], c.s1[o.u]);
                c.v[0] = mean(c.s0[o.v], c.s1[o.v]);
            }
        }
    }

    static void finish() { K::finish(); }
};

template <class K>
void convert(const IMAGE* d, const IMAGE* s, qv_packed_422::order from)
{
    auto* src = static_cast<const unsigned char*>(s->pvPlane[0]);
    auto* luma = static_cast<unsigned char*>(d->pvPlane[0]);
    pair_cursor<K::kInterleaved> c{src,
                                   src + s->planeStride[0],
                                   luma,
                                   luma + d->planeStride[0],
                                   static_cast<unsigned char*>(d->pvPlane[1]),
                                   static_cast<unsigned char*>(K::kInterleaved ? d->pvPlane[1] : d->pvPlane[2]),
                                   s->planeStride[0],
                                   d->planeStride[0],
                                   d->planeStride[1],
                                   K::kInterleaved ? d->planeStride[1] : d->planeStride[2],
                                   from,
                                   qv_conversion_streams(d, s, false)};
    stream_rows<pair_ops<K>>(c, d->format.dimension.width, d->format.dimension.height / 2);
}

// The order by the reference's rule: UYVY, YVYU, and any other code as
// YUY2 (never an index formed from the code).
template <template <int> class Kernel>
void by_order(const IMAGE* d, const IMAGE* s)
{
    switch (s->format.colorFormat) {
    case QV_FORMAT_UYVY:
        convert<Kernel<0>>(d, s, qv_packed_422::kUYVY);
        break;
    case QV_FORMAT_YVYU:
        convert<Kernel<2>>(d, s, qv_packed_422::kYVYU);
        break;
    default:
        convert<Kernel<1>>(d, s, qv_packed_422::kYUY2);
        break;
    }
}

template <bool Aligned>
__m128i load128(const unsigned char* p)
{
    return Aligned ? _mm_load_si128(reinterpret_cast<const __m128i*>(p))
                   : _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
template <bool Stream>
void store128(unsigned char* p, __m128i v)
{
    if constexpr (Stream)
        _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
inline void store64(unsigned char* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
inline void store32(unsigned char* p, __m128i v)
{
    const int x = _mm_cvtsi128_si32(v);
    std::memcpy(p, &x, 4);
}

#if defined(__SSSE3__)
// The 8-pixel step of the I420 rows: one shuffle per source row into 8
// luma, 4 U and 4 V bytes, the chroma of both rows averaged.
template <int Order>
void xyzy_to_i420_step8(pair_cursor<false>& c)
{
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(qv_conversion_xyzy_to_i420_shuffle_pattern[Order].bytes));
    const __m128i r = _mm_shuffle_epi8(load128<false>(c.s0), t), q = _mm_shuffle_epi8(load128<false>(c.s1), t);
    store64(c.y0, r);
    store64(c.y1, q);
    const __m128i m = _mm_avg_epu8(r, q);
    store32(c.u, _mm_srli_si128(m, 8));
    store32(c.v, _mm_srli_si128(m, 12));
}
#endif

} // namespace qv_to_420_rows
} // namespace
