// The intra predictors in vector lanes, one copy per instruction-set unit
// (internal linkage). Samples of both depths are predicted in unsigned
// 16-bit lanes: the three-tap filter (a + 2b + c + 2) >> 2 is formed as the
// rounding average of b and (a + c) >> 1, exact for samples below 2^15, and
// the two-tap one as the rounding average itself. The directional modes
// first lay their neighbours out along one line, filter the line, and then
// read each row of the block as a window of it. Neighbours are read exactly
// where the references read them, and only those.
#pragma once

#include "qv_basic/qv_compiler.h"
#include "qv_h264_functions/qv_h264_intra_prediction_rows.h"

#include <emmintrin.h>
#if defined(__SSSE3__)
#include <tmmintrin.h>
#endif
#if defined(__AVX__)
#include <immintrin.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {
namespace ipx {

// ---- samples in 16-bit lanes ------------------------------------------------

inline __m128i load4(const uint8_t* p)
{
    int v;
    std::memcpy(&v, p, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), _mm_setzero_si128());
}
inline __m128i load8(const uint8_t* p) { return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128()); }
inline __m128i load4(const uint16_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline __m128i load8(const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

inline void store4(uint8_t* p, __m128i v)
{
    const int x = _mm_cvtsi128_si32(_mm_packus_epi16(v, v));
    std::memcpy(p, &x, 4);
}
inline void store8(uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v)); }
inline void store4(uint16_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
inline void store8(uint16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

template <class T>
inline void store_n(T* p, __m128i v, int n)
{
    if (n == 4)
        store4(p, v);
    else
        store8(p, v);
}

inline __m128i lanes(const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

inline __m128i filt3(__m128i a, __m128i b, __m128i c) { return _mm_avg_epu16(b, _mm_srli_epi16(_mm_add_epi16(a, c), 1)); }
inline __m128i avg2(__m128i a, __m128i b) { return _mm_avg_epu16(a, b); }

// F[i] = filter of E[i], E[i+1], E[i+2] (centred on E[i+1]) for i < count.
inline void filter3_line(const uint16_t* E, uint16_t* F, int count)
{
    for (int i = 0; i < count; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(F + i), filt3(lanes(E + i), lanes(E + i + 1), lanes(E + i + 2)));
}

// F[i] = average of E[i] and E[i+1] for i < count.
inline void average_line(const uint16_t* E, uint16_t* F, int count)
{
    for (int i = 0; i < count; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(F + i), avg2(lanes(E + i), lanes(E + i + 1)));
}

template <class T>
struct Block {
    T* p;
    ptrdiff_t stride;
    int operator()(int x, int y) const { return p[y * stride + x]; }
    T* row(int y) const { return p + y * stride; }
};

// One value across a row of n samples, n = 4, 8 or 16.
template <class T>
inline void fill_row(T* row, int v, int n)
{
    if constexpr (sizeof(T) == 1) {
        const __m128i s = _mm_set1_epi8(static_cast<char>(v));
        if (n == 4) {
            const int x = _mm_cvtsi128_si32(s);
            std::memcpy(row, &x, 4);
        } else if (n == 8) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row), s);
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row), s);
        }
    } else {
#if defined(__AVX2__)
        if (n == 16) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), _mm256_set1_epi16(static_cast<short>(v)));
            return;
        }
#endif
        const __m128i s = _mm_set1_epi16(static_cast<short>(v));
        if (n == 4) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row), s);
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row), s);
            if (n == 16)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 8), s);
        }
    }
}

template <class T>
inline void fill(Block<T> b, int v, int w, int h)
{
    for (int y = 0; y < h; ++y)
        fill_row(b.row(y), v, w);
}

// p[-1,y0..y0+7] in 16-bit lanes.
template <class T>
inline __m128i left_column8(Block<T> b, int y0)
{
    return _mm_setr_epi16(static_cast<short>(b(-1, y0)), static_cast<short>(b(-1, y0 + 1)), static_cast<short>(b(-1, y0 + 2)),
                          static_cast<short>(b(-1, y0 + 3)), static_cast<short>(b(-1, y0 + 4)), static_cast<short>(b(-1, y0 + 5)),
                          static_cast<short>(b(-1, y0 + 6)), static_cast<short>(b(-1, y0 + 7)));
}

// Rows y0..y0+7, 8 samples wide, each filled with its lane of v: the lanes
// are spread by unpacking in registers rather than one broadcast per row.
template <class T>
inline void spread_rows8(Block<T> b, int y0, __m128i v)
{
    if constexpr (sizeof(T) == 1) {
        const __m128i p = _mm_packus_epi16(v, v);
        const __m128i w = _mm_unpacklo_epi8(p, p);
        const __m128i d0 = _mm_unpacklo_epi16(w, w), d1 = _mm_unpackhi_epi16(w, w);
        const auto two_rows = [&](int y, __m128i q) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(b.row(y)), q);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(b.row(y + 1)), _mm_unpackhi_epi64(q, q));
        };
        two_rows(y0 + 0, _mm_unpacklo_epi32(d0, d0));
        two_rows(y0 + 2, _mm_unpackhi_epi32(d0, d0));
        two_rows(y0 + 4, _mm_unpacklo_epi32(d1, d1));
        two_rows(y0 + 6, _mm_unpackhi_epi32(d1, d1));
    } else {
        const __m128i d0 = _mm_unpacklo_epi16(v, v), d1 = _mm_unpackhi_epi16(v, v);
        store8(b.row(y0 + 0), _mm_shuffle_epi32(d0, 0x00));
        store8(b.row(y0 + 1), _mm_shuffle_epi32(d0, 0x55));
        store8(b.row(y0 + 2), _mm_shuffle_epi32(d0, 0xAA));
        store8(b.row(y0 + 3), _mm_shuffle_epi32(d0, 0xFF));
        store8(b.row(y0 + 4), _mm_shuffle_epi32(d1, 0x00));
        store8(b.row(y0 + 5), _mm_shuffle_epi32(d1, 0x55));
        store8(b.row(y0 + 6), _mm_shuffle_epi32(d1, 0xAA));
        store8(b.row(y0 + 7), _mm_shuffle_epi32(d1, 0xFF));
    }
}

// The left sample spread across each row. With SSSE3 one byte shuffle of
// the four bytes ending at the left sample does it.
template <class T>
inline void horizontal(Block<T> b, int w, int h)
{
    if constexpr (sizeof(T) == 1) {
        // Eight bytes are one quadword: a multiply spreads the sample, where the
        // broadcast of a byte takes four shuffles in SSE2 and a byte shuffle
        // with its load no fewer steps.
        if (w == 8) {
#pragma GCC unroll 16
            for (int y = 0; y < h; ++y)
                _mm_storel_epi64(reinterpret_cast<__m128i*>(b.row(y)),
                                 _mm_cvtsi64_si128(static_cast<long long>(b(-1, y) * 0x0101010101010101ull)));
            return;
        }
    }
#if defined(__SSSE3__) && !defined(__AVX2__)
    if constexpr (sizeof(T) == 1) {
        const __m128i spread = _mm_set1_epi8(3);
        for (int y = 0; y < h; ++y) {
            int x;
            std::memcpy(&x, b.row(y) - 4, 4);
            const __m128i v = _mm_shuffle_epi8(_mm_cvtsi32_si128(x), spread);
            if (w == 4) {
                const int o = _mm_cvtsi128_si32(v);
                std::memcpy(b.row(y), &o, 4);
            } else if (w == 8) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(b.row(y)), v);
            } else {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(b.row(y)), v);
            }
        }
        return;
    } else {
        const __m128i spread = _mm_set1_epi16(0x0302);
        for (int y = 0; y < h; ++y) {
            int x;
            std::memcpy(&x, b.row(y) - 2, 4);
            const __m128i v = _mm_shuffle_epi8(_mm_cvtsi32_si128(x), spread);
            T* row = b.row(y);
            if (w == 4) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(row), v);
            } else {
                for (int i = 0; i < w; i += 8)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), v);
            }
        }
        return;
    }
#endif
    if constexpr (sizeof(T) != 1) {
        if (w == 8) {
            for (int y0 = 0; y0 < h; y0 += 8)
                spread_rows8(b, y0, left_column8(b, y0));
            return;
        }
    }
    for (int y = 0; y < h; ++y)
        fill_row(b.row(y), b(-1, y), w);
}

// The row above copied into every row.
template <class T>
inline void vertical(Block<T> b, int w, int h)
{
    const T* above = b.row(-1);
    if (sizeof(T) * w == 32) {
#if defined(__AVX__)
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(above));
        for (int y = 0; y < h; ++y)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(b.row(y)), v);
#else
        const __m128 v0 = _mm_loadu_ps(reinterpret_cast<const float*>(above)), v1 = _mm_loadu_ps(reinterpret_cast<const float*>(above) + 4);
        for (int y = 0; y < h; ++y) {
            _mm_storeu_ps(reinterpret_cast<float*>(b.row(y)), v0);
            _mm_storeu_ps(reinterpret_cast<float*>(b.row(y)) + 4, v1);
        }
#endif
    } else if (sizeof(T) * w == 16) {
        const __m128 v = _mm_loadu_ps(reinterpret_cast<const float*>(above));
        for (int y = 0; y < h; ++y)
            _mm_storeu_ps(reinterpret_cast<float*>(b.row(y)), v);
    } else if (sizeof(T) * w == 8) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(above));
        for (int y = 0; y < h; ++y)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(b.row(y)), v);
    } else {
        int v;
        std::memcpy(&v, above, 4);
        for (int y = 0; y < h; ++y)
            std::memcpy(b.row(y), &v, 4);
    }
}

template <class T>
inline int no_neighbour_dc(uint32_t bitDepth)
{
    return sizeof(T) == 1 ? 128 : 1 << (bitDepth - 1);
}

inline bool has_left(uint32_t n) { return (n & H264_LEFT) == H264_LEFT; }

// ---- luma 4x4 -----------------------------------------------------------

template <class Rec>
inline auto block_of(const Rec* r)
{
    return Block<std::remove_cv_t<std::remove_pointer_t<decltype(r->pPlane)>>>{r->pPlane, r->planeStride};
}

// p[0..7,-1] with p[3,-1] standing for p[4..7,-1] without above-right, and
// one more p[7,-1] behind them.
template <class Rec>
inline void above_8(const Rec* r, uint16_t* q)
{
    const auto b = block_of(r);
    const bool aboveRight = r->availableNeighbours & H264_ABOVE_RIGHT;
    for (int x = 0; x < 8; ++x)
        q[x] = static_cast<uint16_t>(x < 4 || aboveRight ? b(x, -1) : b(3, -1));
    q[8] = q[7];
}

template <class Rec>
inline void luma4x4_diagonal_down_left(const Rec* r)
{
    const auto b = block_of(r);
    alignas(16) uint16_t q[24] = {}, f[16];
    above_8(r, q);
    filter3_line(q, f, 8); // f[i] centred on q[i+1]; f[6] with q[8] = q[7] is the corner value
    for (int y = 0; y < 4; ++y)
        store4(b.row(y), lanes(f + y));
}

template <class Rec>
inline void luma4x4_vertical_left(const Rec* r)
{
    const auto b = block_of(r);
    alignas(16) uint16_t q[24] = {}, f3[16], f2[16];
    above_8(r, q);
    filter3_line(q, f3, 8);
    average_line(q, f2, 8);
    store4(b.row(0), lanes(f2));
    store4(b.row(1), lanes(f3));
    store4(b.row(2), lanes(f2 + 1));
    store4(b.row(3), lanes(f3 + 1));
}

// E = p[-1,3..0], p[-1,-1], p[0..3,-1]: out(x, y) is the filter centred on
// E[4 + x - y].
template <class Rec>
inline void luma4x4_diagonal_down_right(const Rec* r)
{
    const auto b = block_of(r);
    alignas(16) uint16_t e[24] = {}, f[16];
    for (int i = 0; i < 4; ++i)
        e[i] = static_cast<uint16_t>(b(-1, 3 - i));
    for (int i = 0; i < 5; ++i)
        e[4 + i] = static_cast<uint16_t>(b(i - 1, -1));
    filter3_line(e, f, 8); // f[i] centred on e[i+1]
    for (int y = 0; y < 4; ++y)
        store4(b.row(y), lanes(f + 3 - y));
}

// E = p[-1,2..0], p[-1,-1], p[0..3,-1], built in a register: a line laid
// out in memory sample by sample and read back as a vector stalls on store
// forwarding, which cost more than the whole scalar predictor.
template <class Rec>
inline void luma4x4_vertical_right(const Rec* r)
{
    const auto b = block_of(r);
    const __m128i e = _mm_unpacklo_epi64(_mm_setr_epi16(static_cast<short>(b(-1, 2)), static_cast<short>(b(-1, 1)), static_cast<short>(b(-1, 0)),
                                                        static_cast<short>(b(-1, -1)), 0, 0, 0, 0),
                                         load4(b.row(-1)));
    const __m128i e1 = _mm_srli_si128(e, 2);
    const __m128i f3 = filt3(e, e1, _mm_srli_si128(e, 4)); // f3[i] centred on e[i+1]
    const __m128i f2 = avg2(e, e1);                        // f2[i] of e[i], e[i+1]
    const __m128i r0 = _mm_srli_si128(f2, 6), r1 = _mm_srli_si128(f3, 4);
    store4(b.row(0), r0);
    store4(b.row(1), r1);
    store4(b.row(2), _mm_insert_epi16(_mm_slli_si128(r0, 2), _mm_extract_epi16(f3, 1), 0));
    store4(b.row(3), _mm_insert_epi16(_mm_slli_si128(r1, 2), _mm_extract_epi16(f3, 0), 0));
}

// ---- luma 8x8 -----------------------------------------------------------

// The row above filtered: E[0] is the corner or p[0,-1], E[1..8] the row,
// E[9] p[8,-1] or p[7,-1]; out[x] is the filter centred on E[x + 1].
template <class Rec>
inline void filtered_above_8(const Rec* r, uint16_t* out)
{
    const auto b = block_of(r);
    const uint32_t n = r->availableNeighbours;
    alignas(16) uint16_t e[24] = {};
    e[0] = static_cast<uint16_t>((n & H264_ABOVE_LEFT) ? b(-1, -1) : b(0, -1));
    for (int x = 0; x < 8; ++x)
        e[1 + x] = static_cast<uint16_t>(b(x, -1));
    e[9] = static_cast<uint16_t>((n & H264_ABOVE_RIGHT) ? b(8, -1) : b(7, -1));
    filter3_line(e, out, 8);
}

template <class Rec>
inline void luma8x8_vertical(const Rec* r)
{
    const auto b = block_of(r);
    alignas(16) uint16_t a[16];
    filtered_above_8(r, a);
    const __m128i v = lanes(a);
    for (int y = 0; y < 8; ++y)
        store8(b.row(y), v);
}

// p'[-1,0..7] built in a register.
template <class Rec>
inline __m128i filtered_left_8v(const Rec* r)
{
    const auto b = block_of(r);
    const uint32_t n = r->availableNeighbours;
    const __m128i v = left_column8(b, 0);
    const int first = (n & H264_ABOVE_LEFT) ? b(-1, -1) : b(-1, 0);
    const __m128i prev = _mm_insert_epi16(_mm_slli_si128(v, 2), first, 0);
    const __m128i next = _mm_insert_epi16(_mm_srli_si128(v, 2), _mm_extract_epi16(v, 7), 7);
    return filt3(prev, v, next);
}

template <class Rec>
inline void luma8x8_horizontal(const Rec* r)
{
    spread_rows8(block_of(r), 0, filtered_left_8v(r));
}

template <class Rec>
inline void luma8x8_diagonal_down_left(const Rec* r)
{
    const auto b = block_of(r);
    const uint32_t n = r->availableNeighbours;
    alignas(16) uint16_t e[32] = {}, a[32] = {}, g[24];
    e[0] = static_cast<uint16_t>((n & H264_ABOVE_LEFT) ? b(-1, -1) : b(0, -1));
    const bool aboveRight = n & H264_ABOVE_RIGHT;
    for (int x = 0; x < 16; ++x)
        e[1 + x] = static_cast<uint16_t>(x < 8 || aboveRight ? b(x, -1) : b(7, -1));
    e[17] = e[16];
    filter3_line(e, a, 16); // p'[0..15,-1]
    a[16] = a[15];
    filter3_line(a, g, 16); // g[i] centred on a[i+1]
    for (int y = 0; y < 8; ++y)
        store8(b.row(y), lanes(g + y));
}

// E = p[-1,7], p[-1,7..0], p[-1,-1], p[0..7,-1], p[8,-1] or p[7,-1]: the
// filtered line F holds p'[-1,7..0], the corner and p'[0..7,-1], and out(x, y)
// is the filter of F centred on p' number 9 + x - y of the line.
template <class Rec>
inline void luma8x8_diagonal_down_right(const Rec* r)
{
    const auto b = block_of(r);
    const uint32_t n = r->availableNeighbours;
    alignas(16) uint16_t e[32] = {}, f[32] = {}, g[24];
    e[0] = static_cast<uint16_t>(b(-1, 7));
    for (int i = 0; i < 8; ++i)
        e[1 + i] = static_cast<uint16_t>(b(-1, 7 - i));
    for (int i = 0; i < 9; ++i)
        e[9 + i] = static_cast<uint16_t>(b(i - 1, -1));
    e[18] = static_cast<uint16_t>((n & H264_ABOVE_RIGHT) ? b(8, -1) : b(7, -1));
    filter3_line(e, f + 1, 17); // f[i] centred on e[i]
    filter3_line(f + 1, g, 16); // g[i] centred on f[i + 2]
    for (int y = 0; y < 8; ++y)
        store8(b.row(y), lanes(g + 7 - y));
}

// Lanes k..k+7 of the sixteen lanes a:b, k fixed at compile time: one
// byte alignment with SSSE3, two shifts and an or without.
template <int k>
inline __m128i window(__m128i a, __m128i b)
{
    if constexpr (k == 0)
        return a;
    else
#if defined(__SSSE3__)
        return _mm_alignr_epi8(b, a, 2 * k);
#else
        return _mm_or_si128(_mm_srli_si128(a, 2 * k), _mm_slli_si128(b, 16 - 2 * k));
#endif
}

// p'[0..7,-1] built in a register: the two ends are the only samples that
// depend on the neighbours present.
template <class Rec>
inline __m128i filtered_above_8v(const Rec* r)
{
    const auto b = block_of(r);
    const uint32_t n = r->availableNeighbours;
    const __m128i v = load8(b.row(-1));
    const int first = (n & H264_ABOVE_LEFT) ? b(-1, -1) : b(0, -1);
    const int last = (n & H264_ABOVE_RIGHT) ? b(8, -1) : b(7, -1);
    const __m128i prev = _mm_insert_epi16(_mm_slli_si128(v, 2), first, 0);
    const __m128i next = _mm_insert_epi16(_mm_srli_si128(v, 2), last, 7);
    return filt3(prev, v, next);
}

// p'[0..15,-1] in two registers. Without above-right the second half is
// p[7,-1] throughout, which the filter leaves as it is.
template <class Rec>
inline void filtered_above_16v(const Rec* r, __m128i& lo, __m128i& hi)
{
    const auto b = block_of(r);
    const uint32_t n = r->availableNeighbours;
    const __m128i v0 = load8(b.row(-1));
    const __m128i v1 = (n & H264_ABOVE_RIGHT) ? load8(b.row(-1) + 8) : _mm_set1_epi16(static_cast<short>(b(7, -1)));
    const int first = (n & H264_ABOVE_LEFT) ? b(-1, -1) : b(0, -1);
    const __m128i prev0 = _mm_insert_epi16(_mm_slli_si128(v0, 2), first, 0);
    const __m128i next1 = _mm_insert_epi16(_mm_srli_si128(v1, 2), _mm_extract_epi16(v1, 7), 7);
    lo = filt3(prev0, v0, window<1>(v0, v1));
    hi = filt3(window<7>(v0, v1), v1, next1);
}

inline int sum_lanes(__m128i v)
{
    __m128i s = _mm_madd_epi16(v, _mm_set1_epi16(1));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0x4E));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xB1));
    return _mm_cvtsi128_si32(s);
}

template <class Rec>
inline void luma8x8_dc(const Rec* r)
{
    const auto b = block_of(r);
    using T = std::remove_pointer_t<decltype(b.p)>;
    const uint32_t n = r->availableNeighbours;
    int dc;
    if (has_left(n) && (n & H264_ABOVE))
        dc = (sum_lanes(_mm_add_epi16(filtered_above_8v(r), filtered_left_8v(r))) + 8) >> 4;
    else if (n & H264_ABOVE)
        dc = (sum_lanes(filtered_above_8v(r)) + 4) >> 3;
    else if (has_left(n))
        dc = (sum_lanes(filtered_left_8v(r)) + 4) >> 3;
    else
        dc = no_neighbour_dc<T>(r->bitDepth);
    fill(b, dc, 8, 8);
}

// Rows 2m and 2m + 1 are the two-tap and the three-tap filter of the
// filtered row above starting m samples in.
template <class Rec>
inline void luma8x8_vertical_left(const Rec* r)
{
    const auto b = block_of(r);
    __m128i a0, a1;
    filtered_above_16v(r, a0, a1);
    const __m128i w1 = window<1>(a0, a1), w2 = window<2>(a0, a1), w3 = window<3>(a0, a1), w4 = window<4>(a0, a1),
                  w5 = window<5>(a0, a1);
    store8(b.row(0), avg2(a0, w1));
    store8(b.row(1), filt3(a0, w1, w2));
    store8(b.row(2), avg2(w1, w2));
    store8(b.row(3), filt3(w1, w2, w3));
    store8(b.row(4), avg2(w2, w3));
    store8(b.row(5), filt3(w2, w3, w4));
    store8(b.row(6), avg2(w3, w4));
    store8(b.row(7), filt3(w3, w4, w5));
}

// With l[8..] = p'[-1,7] every sample is a two-tap (even x + 2y) or a
// three-tap (odd) filter of the filtered left column starting at y + x / 2,
// so the two filters interleaved make one line H and row y is H[2y..2y+7].
template <class Rec>
inline void luma8x8_horizontal_up(const Rec* r)
{
    const auto b = block_of(r);
    const __m128i l = filtered_left_8v(r);
    const __m128i tail = _mm_shufflehi_epi16(_mm_unpackhi_epi64(l, l), 0xFF);
    const __m128i last = _mm_unpackhi_epi64(tail, tail);
    const __m128i l1 = window<1>(l, last), l2 = window<2>(l, last);
    const __m128i f2 = avg2(l, l1), f3 = filt3(l, l1, l2);
    const __m128i h0 = _mm_unpacklo_epi16(f2, f3), h1 = _mm_unpackhi_epi16(f2, f3);
    store8(b.row(0), h0);
    store8(b.row(1), window<2>(h0, h1));
    store8(b.row(2), window<4>(h0, h1));
    store8(b.row(3), window<6>(h0, h1));
    store8(b.row(4), h1);
    store8(b.row(5), window<2>(h1, last));
    store8(b.row(6), window<4>(h1, last));
    store8(b.row(7), window<6>(h1, last));
}

// The line F of the two modes that need the corner, in registers: x0 holds
// F[1..8] = p'[-1,7..0], x1 F[9..16] = the corner and p'[0..6,-1], x2 F[17]
// = p'[7,-1]. Laid out in memory sample by sample and read back as vectors,
// the line stalled on store forwarding for a third of the predictor's time.
//
// Each of its two callers (vertical right, horizontal down) names itself in
// Caller to have an instance of its own, kept from folding: in a unit holding
// both rows of a depth, one shared instance would have two callers, and GCC
// would keep it out of line where each row's own unit had inlined it.
template <int Caller, class Rec>
QV_NO_ICF inline void corner_line(const Rec* r, __m128i& x0, __m128i& x1, __m128i& x2)
{
    const auto b = block_of(r);
    const int corner = b(-1, -1);
    const __m128i left = _mm_setr_epi16(static_cast<short>(b(-1, 7)), static_cast<short>(b(-1, 6)), static_cast<short>(b(-1, 5)),
                                        static_cast<short>(b(-1, 4)), static_cast<short>(b(-1, 3)), static_cast<short>(b(-1, 2)),
                                        static_cast<short>(b(-1, 1)), static_cast<short>(b(-1, 0)));
    const __m128i below = _mm_insert_epi16(_mm_slli_si128(left, 2), _mm_extract_epi16(left, 0), 0);
    const __m128i above = _mm_insert_epi16(_mm_srli_si128(left, 2), corner, 7);
    x0 = filt3(below, left, above);
    const __m128i t = filtered_above_8v(r);
    const int c = (b(0, -1) + 2 * corner + b(-1, 0) + 2) >> 2;
    x1 = _mm_insert_epi16(_mm_slli_si128(t, 2), c, 0);
    x2 = _mm_srli_si128(t, 14);
}

// Row 0 is the two-tap and row 1 the three-tap filter from the corner on;
// each further row is the one two above moved right a sample, with one new
// three-tap value of the left column at x = 0 (lanes of g, G3[2..9]). The
// values rows 2, 4, 6 and 3, 5, 7 take in, g[6], g[4], g[2] and g[5], g[3],
// g[1], end the lines a and c, and each row is a window of a or c and row 0
// or 1; moved in one lane at a time they made a chain of dependent inserts.
template <class Rec>
inline void luma8x8_vertical_right(const Rec* r)
{
    const auto b = block_of(r);
    __m128i x0, x1, x2;
    corner_line<0>(r, x0, x1, x2);
    const __m128i n1 = window<1>(x1, x2);
    const __m128i g = filt3(x0, window<1>(x0, x1), window<2>(x0, x1));
    const __m128i even = avg2(x1, n1);
    const __m128i odd = filt3(window<7>(x0, x1), x1, n1);
#if defined(__SSSE3__)
    const __m128i a = _mm_shuffle_epi8(g, _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 4, 5, 8, 9, 12, 13));
    const __m128i c = _mm_shuffle_epi8(g, _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 3, 6, 7, 10, 11));
#else
    // g's even lanes, then its odd ones: every value is below 2^15, so the
    // signed pack keeps it.
    const __m128i split = _mm_packs_epi32(_mm_srli_epi32(_mm_slli_epi32(g, 16), 16), _mm_srli_epi32(g, 16));
    const __m128i a = _mm_slli_si128(split, 8), c = _mm_slli_si128(split, 2);
#endif
    store8(b.row(0), even);
    store8(b.row(1), odd);
    store8(b.row(2), window<7>(a, even));
    store8(b.row(3), window<7>(c, odd));
    store8(b.row(4), window<6>(a, even));
    store8(b.row(5), window<6>(c, odd));
    store8(b.row(6), window<5>(a, even));
    store8(b.row(7), window<5>(c, odd));
}

// Two-tap values of the left column interleaved with three-tap ones, then
// the three-tap values of the row above, make one line H: row y is
// H[16 - 2y..23 - 2y]. h0, h1 and h2 hold H[2..9], H[10..17], H[18..25].
template <class Rec>
inline void luma8x8_horizontal_down(const Rec* r)
{
    const auto b = block_of(r);
    __m128i x0, x1, x2;
    corner_line<1>(r, x0, x1, x2);
    const __m128i f1 = window<1>(x0, x1);
    const __m128i f2 = avg2(x0, f1), f3 = filt3(x0, f1, window<2>(x0, x1));
    const __m128i h0 = _mm_unpacklo_epi16(f2, f3), h1 = _mm_unpackhi_epi16(f2, f3);
    const __m128i h2 = filt3(x1, window<1>(x1, x2), window<2>(x1, x2));
    store8(b.row(0), window<6>(h1, h2));
    store8(b.row(1), window<4>(h1, h2));
    store8(b.row(2), window<2>(h1, h2));
    store8(b.row(3), h1);
    store8(b.row(4), window<6>(h0, h1));
    store8(b.row(5), window<4>(h0, h1));
    store8(b.row(6), window<2>(h0, h1));
    store8(b.row(7), h0);
}

// ---- luma 16x16 -----------------------------------------------------------

// The mean of the usable neighbours of an N x N luma block (N = 4 or 16).
template <int N, class Rec>
inline void luma_dc(const Rec* r)
{
    const auto b = block_of(r);
    using T = std::remove_pointer_t<decltype(b.p)>;
    constexpr int k = N == 4 ? 2 : 4; // log2 N
    const uint32_t n = r->availableNeighbours;
    int above = 0, left = 0;
    if (n & H264_ABOVE) {
        if constexpr (sizeof(T) == 1 && N == 16) {
            const __m128i s = _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b.row(-1))), _mm_setzero_si128());
            above = _mm_cvtsi128_si32(s) + _mm_extract_epi16(s, 4);
        } else {
            for (int i = 0; i < N; ++i)
                above += b(i, -1);
        }
    }
    if (has_left(n))
        for (int i = 0; i < N; ++i)
            left += b(-1, i);
    int dc;
    if (has_left(n) && (n & H264_ABOVE))
        dc = (above + left + N) >> (k + 1);
    else if (n & H264_ABOVE)
        dc = (above + N / 2) >> k;
    else if (has_left(n))
        dc = (left + N / 2) >> k;
    else
        dc = no_neighbour_dc<T>(r->bitDepth);
    fill(b, dc, N, N);
}

// a + b (x - k) + c (y - k') for 8-bit samples in signed 16-bit lanes, every
// sum within ±20000; clipped by the pack.
inline void plane_rows_8u(Block<uint8_t> blk, int w, int h, int a, int bx, int cy, int kx, int ky)
{
    alignas(16) int16_t ramp[16];
    for (int x = 0; x < 16; ++x)
        ramp[x] = static_cast<int16_t>(bx * (x - kx));
    const __m128i r0 = _mm_load_si128(reinterpret_cast<const __m128i*>(ramp));
    const __m128i r1 = _mm_load_si128(reinterpret_cast<const __m128i*>(ramp + 8));
    for (int y = 0; y < h; ++y) {
        const __m128i base = _mm_set1_epi16(static_cast<short>(a + cy * (y - ky) + 16));
        const __m128i v0 = _mm_srai_epi16(_mm_add_epi16(base, r0), 5);
        if (w == 8) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(blk.row(y)), _mm_packus_epi16(v0, v0));
        } else {
            const __m128i v1 = _mm_srai_epi16(_mm_add_epi16(base, r1), 5);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(blk.row(y)), _mm_packus_epi16(v0, v1));
        }
    }
}

inline void luma16x16_plane_8u(const QV_PREDICT_INTRA_LUMA_H264_8U* r)
{
    const auto b = block_of(r);
    int H = 0, V = 0;
    for (int i = 0; i < 8; ++i) {
        H += (i + 1) * (b(8 + i, -1) - b(6 - i, -1));
        V += (i + 1) * (b(-1, 8 + i) - b(-1, 6 - i));
    }
    const int a = 16 * (b(-1, 15) + b(15, -1));
    plane_rows_8u(b, 16, 16, a, (5 * H + 32) >> 6, (5 * V + 32) >> 6, 7, 7);
}

// ---- chroma -------------------------------------------------------------

template <class Rec, class Mode>
inline void on_both_planes(const Rec* r, Mode mode)
{
    using T = std::remove_cv_t<std::remove_pointer_t<std::remove_extent_t<decltype(r->pPlanes)>>>;
    for (int plane = 0; plane < 2; ++plane)
        mode(Block<T>{r->pPlanes[plane], r->planeStride});
}

template <int Height, class Rec>
inline void chroma_dc(const Rec* r)
{
    using T = std::remove_cv_t<std::remove_pointer_t<std::remove_extent_t<decltype(r->pPlanes)>>>;
    const uint32_t n = r->availableNeighbours;
    const bool above = n & H264_ABOVE;
    const int none = no_neighbour_dc<T>(r->bitDepth);
    on_both_planes(r, [&](Block<T> p) {
        int sumAbove[2] = {0, 0};
        if (above) {
            if constexpr (sizeof(T) == 1) {
                // Both halves of the row above in one sum of absolute differences
                // against zero: each half alone in its 64-bit lane.
                const __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p.row(-1)));
                const __m128i s = _mm_sad_epu8(_mm_unpacklo_epi32(t, _mm_setzero_si128()), _mm_setzero_si128());
                sumAbove[0] = _mm_cvtsi128_si32(s);
                sumAbove[1] = _mm_extract_epi16(s, 4);
            } else {
                for (int i = 0; i < 8; ++i)
                    sumAbove[i / 4] += p(i, -1);
            }
        }
        for (int yO = 0; yO < Height; yO += 4) {
            const bool left = n & (yO < Height / 2 ? H264_LEFT_TOP : H264_LEFT_BOTTOM);
            int sumLeft = 0;
            if (left)
                for (int i = 0; i < 4; ++i)
                    sumLeft += p(-1, yO + i);
            int dcs[2];
            for (int xO = 0; xO < 8; xO += 4) {
                const int sa = sumAbove[xO / 4];
                int& dc = dcs[xO / 4];
                if ((xO == 0 && yO == 0) || (xO == 4 && yO > 0))
                    dc = above && left ? (sa + sumLeft + 4) >> 3 : left ? (sumLeft + 2) >> 2 : above ? (sa + 2) >> 2 : none;
                else if (yO == 0)
                    dc = above ? (sa + 2) >> 2 : left ? (sumLeft + 2) >> 2 : none;
                else
                    dc = left ? (sumLeft + 2) >> 2 : above ? (sa + 2) >> 2 : none;
            }
            if constexpr (sizeof(T) == 2) {
                // Both blocks of the band in one row of eight 16-bit samples, stored once a row.
                const __m128i band = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(dcs[0])), _mm_set1_epi16(static_cast<short>(dcs[1])));
                for (int y = 0; y < 4; ++y)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(p.row(yO + y)), band);
            } else {
                // Both blocks of the band in one row of eight samples, as above.
                const __m128i band = _mm_unpacklo_epi32(_mm_set1_epi8(static_cast<char>(dcs[0])), _mm_set1_epi8(static_cast<char>(dcs[1])));
                for (int y = 0; y < 4; ++y)
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(p.row(yO + y)), band);
            }
        }
    });
}

// The plane both sample depths fit to a chroma block's edges. A 4:2:2 block
// is twice as tall: its vertical gradient runs over eight samples and is
// scaled as luma's is.
struct ChromaPlane {
    int a, b, c;
};

template <int Height, class T>
inline ChromaPlane chroma_plane_of(Block<T> p)
{
    constexpr int yCF = Height == 16 ? 4 : 0;
    int H = 0, V = 0;
    for (int i = 0; i < 4; ++i)
        H += (i + 1) * (p(4 + i, -1) - p(2 - i, -1));
    for (int i = 0; i < 4 + yCF; ++i)
        V += (i + 1) * (p(-1, 4 + yCF + i) - p(-1, 2 + yCF - i));
    return {16 * (p(-1, Height - 1) + p(7, -1)), (34 * H + 32) >> 6, ((Height == 16 ? 5 : 34) * V + 32) >> 6};
}

template <int Height>
inline void chroma_plane_8u(const QV_PREDICT_INTRA_CHROMA_H264_8U* r)
{
    on_both_planes(r, [](Block<uint8_t> p) {
        const ChromaPlane k = chroma_plane_of<Height>(p);
        plane_rows_8u(p, 8, Height, k.a, k.b, k.c, 3, Height == 16 ? 7 : 3);
    });
}

// 16-bit samples: the sums need 32-bit lanes, a row is two registers of
// four. Every value stays far inside 32 bits, so the next row is the last
// one plus c; the signed pack saturates where the clip would, the samples
// staying below 2^15.
template <int Height>
inline void chroma_plane_16u(const QV_PREDICT_INTRA_CHROMA_H264_16U* r)
{
    const __m128i top = _mm_set1_epi16(static_cast<short>((1 << r->bitDepth) - 1));
    on_both_planes(r, [&](Block<uint16_t> p) {
        constexpr int yCF = Height == 16 ? 4 : 0;
        const auto [a, b, c] = chroma_plane_of<Height>(p);
        const __m128i rampLo = _mm_set_epi32(0, -b, -2 * b, -3 * b), rampHi = _mm_set_epi32(4 * b, 3 * b, 2 * b, b);
        __m128i base = _mm_set1_epi32(a + c * (-3 - yCF) + 16);
        const __m128i step = _mm_set1_epi32(c);
        for (int y = 0; y < Height; ++y) {
            const __m128i lo = _mm_srai_epi32(_mm_add_epi32(base, rampLo), 5);
            const __m128i hi = _mm_srai_epi32(_mm_add_epi32(base, rampHi), 5);
            const __m128i v = _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(lo, hi), _mm_setzero_si128()), top);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p.row(y)), v);
            base = _mm_add_epi32(base, step);
        }
    });
}

} // namespace ipx
} // namespace
