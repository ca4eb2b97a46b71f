// The vector arithmetic every inverse-transform row is built from. Each
// instruction-set unit compiles its own copy (internal linkage), so a helper
// built with -mavx never serves an SSE2 row. The 16-bit kernels saturate
// their sums where the references wrap; both agree while the dequantised
// values and every intermediate stay in the 16-bit range a conforming
// stream keeps to. The 32-bit kernels wrap exactly as the references do.
#pragma once

#include "qv_basic/qv_compiler.h"
#include "qv_h264_functions/qv_h264_inverse_transform_rows.h"

#include <emmintrin.h>
#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif
#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include <cstring>

namespace {
namespace itx {

// The flat scales by qP % 6 and raster position, as plain arrays: the
// library's std::array tables would bring their accessors into this unit.
struct FlatScales {
    uint16_t s4[6][16];
    uint16_t s8[6][64];
};
constexpr FlatScales kFlat = [] {
    FlatScales f{};
    using namespace qv_h264_transform_tables;
    for (int m = 0; m < 6; ++m) {
        for (int k = 0; k < 16; ++k)
            f.s4[m][k] = kNormAdjust4x4[m][class_4x4(k / 4, k % 4)];
        for (int k = 0; k < 64; ++k)
            f.s8[m][k] = kNormAdjust8x8[m][class_8x8(k / 8, k % 8)];
    }
    return f;
}();

// Dequantisation classes: the shift the rounded branch works below.
constexpr int kQuant4x4 = 0, kScale4x4 = 4, kQuant8x8 = 2, kScale8x8 = 6;

// The kind of row a 4x4 kernel serves: which blocks of a pair carry
// coefficients (the pointers say it again), or a single block. The kernels
// take it, unused but for giving each row instances of its own, kept from
// folding: in a unit of many rows, shared or folded instances would have many
// callers, and GCC would keep out of line what each row's own unit inlined.
enum class Row { single, inter_both, intra_both, intra_left, intra_right, intra_none };

inline __m128i load32(const void* p)
{
    int v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}
inline void store32(void* p, __m128i x)
{
    const int v = _mm_cvtsi128_si32(x);
    std::memcpy(p, &v, 4);
}
inline __m128i load64(const void* p) { return _mm_loadl_epi64(static_cast<const __m128i*>(p)); }
inline void store64(void* p, __m128i x) { _mm_storel_epi64(static_cast<__m128i*>(p), x); }
inline __m128i load128(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void store128(void* p, __m128i x) { _mm_storeu_si128(static_cast<__m128i*>(p), x); }

inline __m128i count(int s) { return _mm_cvtsi32_si128(s); }

inline __m128i mullo32(__m128i a, __m128i b)
{
#if defined(__SSE4_1__)
    return _mm_mullo_epi32(a, b);
#else
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)), _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
#endif
}

inline __m128i widen_u8(__m128i x)
{
#if defined(__SSE4_1__)
    return _mm_cvtepu8_epi16(x);
#else
    return _mm_unpacklo_epi8(x, _mm_setzero_si128());
#endif
}

inline __m128i widen_u16_lo(__m128i x)
{
#if defined(__SSE4_1__)
    return _mm_cvtepu16_epi32(x);
#else
    return _mm_unpacklo_epi16(x, _mm_setzero_si128());
#endif
}

// ---- 16-bit lanes -----------------------------------------------------

// d of eight coefficients against eight scale entries m.
template <int K>
inline __m128i dequant16(__m128i c, __m128i m, int a)
{
    if constexpr (K > 0) {
        if (a < K) {
            // m is unsigned: where its top bit is set the signed high half
            // lacks one c.
            const __m128i lo = _mm_mullo_epi16(c, m);
            const __m128i hi = _mm_add_epi16(_mm_mulhi_epi16(c, m), _mm_and_si128(_mm_srai_epi16(m, 15), c));
            const __m128i r = _mm_set1_epi32(1 << (K - 1 - a));
            const __m128i p0 = _mm_sra_epi32(_mm_add_epi32(_mm_unpacklo_epi16(lo, hi), r), count(K - a));
            const __m128i p1 = _mm_sra_epi32(_mm_add_epi32(_mm_unpackhi_epi16(lo, hi), r), count(K - a));
            return _mm_packs_epi32(p0, p1);
        }
    }
    return _mm_sll_epi16(_mm_mullo_epi16(c, m), count(a - K));
}

// Two 4x4 blocks side by side, x[i] holding row i of the left block in
// lanes 0-3 and of the right block in lanes 4-7: afterwards x[j] holds
// column j of each.
inline void transpose_pair(__m128i* x)
{
    const __m128i t0 = _mm_unpacklo_epi16(x[0], x[1]), t1 = _mm_unpackhi_epi16(x[0], x[1]);
    const __m128i t2 = _mm_unpacklo_epi16(x[2], x[3]), t3 = _mm_unpackhi_epi16(x[2], x[3]);
    const __m128i u0 = _mm_unpacklo_epi32(t0, t2), u1 = _mm_unpackhi_epi32(t0, t2);
    const __m128i u2 = _mm_unpacklo_epi32(t1, t3), u3 = _mm_unpackhi_epi32(t1, t3);
    x[0] = _mm_unpacklo_epi64(u0, u2);
    x[1] = _mm_unpackhi_epi64(u0, u2);
    x[2] = _mm_unpacklo_epi64(u1, u3);
    x[3] = _mm_unpackhi_epi64(u1, u3);
}

inline void butterfly4_16(__m128i* x)
{
    const __m128i e0 = _mm_adds_epi16(x[0], x[2]), e1 = _mm_subs_epi16(x[0], x[2]);
    const __m128i e2 = _mm_subs_epi16(_mm_srai_epi16(x[1], 1), x[3]), e3 = _mm_adds_epi16(x[1], _mm_srai_epi16(x[3], 1));
    x[0] = _mm_adds_epi16(e0, e3);
    x[1] = _mm_adds_epi16(e1, e2);
    x[2] = _mm_subs_epi16(e1, e2);
    x[3] = _mm_subs_epi16(e0, e3);
}

// Rows, then columns, then (h + 32) >> 6.
inline void transform4_16(__m128i* x)
{
    transpose_pair(x);
    butterfly4_16(x);
    transpose_pair(x);
    butterfly4_16(x);
    const __m128i r = _mm_set1_epi16(32);
    for (int i = 0; i < 4; ++i)
        x[i] = _mm_srai_epi16(_mm_adds_epi16(x[i], r), 6);
}

// Scale entries of row i of a 4x4 block, for both halves.
template <int K>
inline __m128i row_scale_4x4(const QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* p, int i)
{
    const uint16_t* m = K == kQuant4x4 ? kFlat.s4[p->Qp % 6] : p->pScaleMatrix;
    const __m128i v = load64(m + 4 * i);
    return _mm_unpacklo_epi64(v, v);
}

// The pair kernels of every kind: a block with coefficients (left, right,
// or null) is dequantised and, with dcs, takes its DC value at position 0;
// a block without coefficients keeps its DC value alone, which the same
// transform turns into (DC + 32) >> 6 at every sample.
template <int K, Row R>
QV_NO_ICF inline void pair_16s(const QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* p, const int16_t* left, const int16_t* right, const int16_t* dcs)
{
    const int a = static_cast<int>(p->Qp / 6);
    __m128i x[4];
    // Unrolled, so that the rows stay in registers instead of a stack array.
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        const __m128i l = left ? load64(left + 4 * i) : _mm_setzero_si128();
        const __m128i r = right ? load64(right + 4 * i) : _mm_setzero_si128();
        x[i] = dequant16<K>(_mm_unpacklo_epi64(l, r), row_scale_4x4<K>(p, i), a);
    }
    if (dcs) {
        x[0] = _mm_insert_epi16(x[0], dcs[0], 0);
        x[0] = _mm_insert_epi16(x[0], dcs[1], 4);
    }
    transform4_16(x);
    uint8_t* s = p->pPlane;
    for (int i = 0; i < 4; ++i, s += p->planeStride)
        store64(s, _mm_packus_epi16(_mm_adds_epi16(widen_u8(load64(s)), x[i]), _mm_setzero_si128()));
}

template <int K>
inline void block4x4_16s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* p)
{
    const int a = static_cast<int>(p->Qp / 6);
    __m128i x[4];
    // Unrolled, as in pair_16s.
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i)
        x[i] = dequant16<K>(load64(p->pCoeffs + 4 * i), row_scale_4x4<K>(p, i), a);
    transform4_16(x);
    uint8_t* s = p->pPlane;
    for (int i = 0; i < 4; ++i, s += p->planeStride)
        store32(s, _mm_packus_epi16(_mm_adds_epi16(widen_u8(load32(s)), x[i]), _mm_setzero_si128()));
    p->pCoeffs += 16;
}

inline void transpose8_16(__m128i* x)
{
    const __m128i a0 = _mm_unpacklo_epi16(x[0], x[1]), a1 = _mm_unpackhi_epi16(x[0], x[1]);
    const __m128i a2 = _mm_unpacklo_epi16(x[2], x[3]), a3 = _mm_unpackhi_epi16(x[2], x[3]);
    const __m128i a4 = _mm_unpacklo_epi16(x[4], x[5]), a5 = _mm_unpackhi_epi16(x[4], x[5]);
    const __m128i a6 = _mm_unpacklo_epi16(x[6], x[7]), a7 = _mm_unpackhi_epi16(x[6], x[7]);
    const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
    const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
    const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
    const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
    x[0] = _mm_unpacklo_epi64(b0, b4);
    x[1] = _mm_unpackhi_epi64(b0, b4);
    x[2] = _mm_unpacklo_epi64(b1, b5);
    x[3] = _mm_unpackhi_epi64(b1, b5);
    x[4] = _mm_unpacklo_epi64(b2, b6);
    x[5] = _mm_unpackhi_epi64(b2, b6);
    x[6] = _mm_unpacklo_epi64(b3, b7);
    x[7] = _mm_unpackhi_epi64(b3, b7);
}

// Generic over the lane width: Ops supplies add, sub and arithmetic shift.
template <class Ops, class V>
inline void butterfly8(V* d)
{
    const V e0 = Ops::add(d[0], d[4]);
    const V e2 = Ops::sub(d[0], d[4]);
    const V e4 = Ops::sub(Ops::sra(d[2], 1), d[6]);
    const V e6 = Ops::add(d[2], Ops::sra(d[6], 1));
    const V e1 = Ops::sub(Ops::sub(Ops::sub(d[5], d[3]), d[7]), Ops::sra(d[7], 1));
    const V e3 = Ops::sub(Ops::sub(Ops::add(d[7], d[1]), d[3]), Ops::sra(d[3], 1));
    const V e5 = Ops::add(Ops::add(Ops::sub(d[7], d[1]), d[5]), Ops::sra(d[5], 1));
    const V e7 = Ops::add(Ops::add(Ops::add(d[5], d[3]), d[1]), Ops::sra(d[1], 1));
    const V f0 = Ops::add(e0, e6), f6 = Ops::sub(e0, e6);
    const V f2 = Ops::add(e2, e4), f4 = Ops::sub(e2, e4);
    const V f1 = Ops::add(e1, Ops::sra(e7, 2)), f7 = Ops::sub(e7, Ops::sra(e1, 2));
    const V f3 = Ops::add(e3, Ops::sra(e5, 2)), f5 = Ops::sub(Ops::sra(e3, 2), e5);
    d[0] = Ops::add(f0, f7);
    d[1] = Ops::add(f2, f5);
    d[2] = Ops::add(f4, f3);
    d[3] = Ops::add(f6, f1);
    d[4] = Ops::sub(f6, f1);
    d[5] = Ops::sub(f4, f3);
    d[6] = Ops::sub(f2, f5);
    d[7] = Ops::sub(f0, f7);
}

struct Sat16 {
    static __m128i add(__m128i a, __m128i b) { return _mm_adds_epi16(a, b); }
    static __m128i sub(__m128i a, __m128i b) { return _mm_subs_epi16(a, b); }
    static __m128i sra(__m128i a, int s) { return _mm_sra_epi16(a, count(s)); }
};

struct Wrap32 {
    static __m128i add(__m128i a, __m128i b) { return _mm_add_epi32(a, b); }
    static __m128i sub(__m128i a, __m128i b) { return _mm_sub_epi32(a, b); }
    static __m128i sra(__m128i a, int s) { return _mm_sra_epi32(a, count(s)); }
};

template <int K>
inline void block8x8_16s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* p)
{
    const int a = static_cast<int>(p->Qp / 6);
    const uint16_t* m = K == kQuant8x8 ? kFlat.s8[p->Qp % 6] : p->pScaleMatrix;
    __m128i x[8];
    for (int i = 0; i < 8; ++i)
        x[i] = dequant16<K>(load128(p->pCoeffs + 8 * i), load128(m + 8 * i), a);
    transpose8_16(x);
    butterfly8<Sat16>(x);
    transpose8_16(x);
    butterfly8<Sat16>(x);
    uint8_t* s = p->pPlane;
    const __m128i r = _mm_set1_epi16(32);
    for (int i = 0; i < 8; ++i, s += p->planeStride) {
        const __m128i res = _mm_srai_epi16(_mm_adds_epi16(x[i], r), 6);
        store64(s, _mm_packus_epi16(_mm_adds_epi16(widen_u8(load64(s)), res), _mm_setzero_si128()));
    }
    p->pCoeffs += 64;
}

// ---- 32-bit lanes -----------------------------------------------------

template <int K>
inline __m128i dequant32(__m128i c, __m128i m, int a)
{
    const __m128i product = mullo32(c, m);
    if constexpr (K > 0) {
        if (a < K)
            return _mm_sra_epi32(_mm_add_epi32(product, _mm_set1_epi32(1 << (K - 1 - a))), count(K - a));
    }
    return _mm_sll_epi32(product, count(a - K));
}

inline void transpose4_32(__m128i& a, __m128i& b, __m128i& c, __m128i& d)
{
    const __m128i t0 = _mm_unpacklo_epi32(a, b), t1 = _mm_unpacklo_epi32(c, d);
    const __m128i t2 = _mm_unpackhi_epi32(a, b), t3 = _mm_unpackhi_epi32(c, d);
    a = _mm_unpacklo_epi64(t0, t1);
    b = _mm_unpackhi_epi64(t0, t1);
    c = _mm_unpacklo_epi64(t2, t3);
    d = _mm_unpackhi_epi64(t2, t3);
}

inline void butterfly4_32(__m128i* x)
{
    const __m128i e0 = _mm_add_epi32(x[0], x[2]), e1 = _mm_sub_epi32(x[0], x[2]);
    const __m128i e2 = _mm_sub_epi32(_mm_srai_epi32(x[1], 1), x[3]), e3 = _mm_add_epi32(x[1], _mm_srai_epi32(x[3], 1));
    x[0] = _mm_add_epi32(e0, e3);
    x[1] = _mm_add_epi32(e1, e2);
    x[2] = _mm_sub_epi32(e1, e2);
    x[3] = _mm_sub_epi32(e0, e3);
}

inline __m128i round6_32(__m128i h) { return _mm_srai_epi32(_mm_add_epi32(h, _mm_set1_epi32(32)), 6); }

// Sample + residual clipped to 0 ... top: the residual saturated to 16 bits
// cannot change a clipped sum, since samples stay below 2^14.
inline __m128i add_clip_16u(__m128i samples, __m128i residual16, __m128i top)
{
    return _mm_min_epi16(_mm_max_epi16(_mm_adds_epi16(samples, residual16), _mm_setzero_si128()), top);
}

inline __m128i top_of(uint32_t bitDepth) { return _mm_set1_epi16(static_cast<short>((1 << bitDepth) - 1)); }

// One 4x4 block of residuals from 16 coefficients, dc replacing position 0
// when given.
template <int K, Row R>
QV_NO_ICF inline void residual4_32(const QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* p, const int32_t* c, const int32_t* dc, __m128i* x)
{
    const int a = static_cast<int>(p->Qp / 6);
    const uint16_t* m = K == kQuant4x4 ? kFlat.s4[p->Qp % 6] : p->pScaleMatrix;
#pragma GCC unroll 8
    for (int i = 0; i < 4; ++i)
        x[i] = c ? dequant32<K>(load128(c + 4 * i), widen_u16_lo(load64(m + 4 * i)), a) : _mm_setzero_si128();
    if (dc) {
#if defined(__SSE4_1__)
        x[0] = _mm_insert_epi32(x[0], *dc, 0);
#else
        x[0] = _mm_or_si128(_mm_andnot_si128(_mm_cvtsi32_si128(-1), x[0]), _mm_cvtsi32_si128(*dc));
#endif
    }
    transpose4_32(x[0], x[1], x[2], x[3]);
    butterfly4_32(x);
    transpose4_32(x[0], x[1], x[2], x[3]);
    butterfly4_32(x);
#pragma GCC unroll 8
    for (int i = 0; i < 4; ++i)
        x[i] = round6_32(x[i]);
}

template <int K>
inline void block4x4_32s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* p)
{
    __m128i x[4];
    residual4_32<K, Row::single>(p, p->pCoeffs, nullptr, x);
    const __m128i top = top_of(p->bitDepth);
    uint16_t* s = p->pPlane;
#pragma GCC unroll 8
    for (int i = 0; i < 4; ++i, s += p->planeStride)
        store64(s, add_clip_16u(load64(s), _mm_packs_epi32(x[i], x[i]), top));
    p->pCoeffs += 16;
}

// The residuals of a pair's two blocks, kept out of line: the unit of one
// pair row kept the two calls apart, and GCC, deciding by the whole unit,
// inlined them in a unit of many rows.
template <int K, Row R>
[[gnu::noinline]] QV_NO_ICF void residual4_32_apart(const QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* p, const int32_t* c, const int32_t* dc, __m128i* x)
{
    residual4_32<K, R>(p, c, dc, x);
}

// Pair of 4x4 blocks: as pair_16s, in 32-bit lanes.
template <int K, Row R>
QV_NO_ICF inline void pair_32s(const QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* p, const int32_t* left, const int32_t* right, const int32_t* dcs)
{
    __m128i l[4], r[4];
    residual4_32_apart<K, R>(p, left, dcs, l);
    residual4_32_apart<K, R>(p, right, dcs ? dcs + 1 : nullptr, r);
    const __m128i top = top_of(p->bitDepth);
    uint16_t* s = p->pPlane;
#pragma GCC unroll 8
    for (int i = 0; i < 4; ++i, s += p->planeStride)
        store128(s, add_clip_16u(load128(s), _mm_packs_epi32(l[i], r[i]), top));
}

template <int K>
inline void block8x8_32s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* p)
{
    const int a = static_cast<int>(p->Qp / 6);
    const uint16_t* m = K == kQuant8x8 ? kFlat.s8[p->Qp % 6] : p->pScaleMatrix;
    // lo[i], hi[i]: columns 0-3 and 4-7 of row i.
    __m128i lo[8], hi[8];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        const __m128i mm = load128(m + 8 * i);
        lo[i] = dequant32<K>(load128(p->pCoeffs + 8 * i), widen_u16_lo(mm), a);
        hi[i] = dequant32<K>(load128(p->pCoeffs + 8 * i + 4), _mm_unpackhi_epi16(mm, _mm_setzero_si128()), a);
    }
    // Columns k in lanes of rows 0-3 (top) and 4-7 (bottom).
    auto transpose = [](__m128i* l, __m128i* h) {
        __m128i top[8], bottom[8];
#pragma GCC unroll 8
        for (int half = 0; half < 2; ++half) {
            __m128i* dst = half ? bottom : top;
            const int r0 = 4 * half;
            __m128i a0 = l[r0], a1 = l[r0 + 1], a2 = l[r0 + 2], a3 = l[r0 + 3];
            __m128i b0 = h[r0], b1 = h[r0 + 1], b2 = h[r0 + 2], b3 = h[r0 + 3];
            transpose4_32(a0, a1, a2, a3);
            transpose4_32(b0, b1, b2, b3);
            dst[0] = a0, dst[1] = a1, dst[2] = a2, dst[3] = a3, dst[4] = b0, dst[5] = b1, dst[6] = b2, dst[7] = b3;
        }
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k)
            l[k] = top[k], h[k] = bottom[k];
    };
    transpose(lo, hi); // lo[k]: column k, rows 0-3; hi[k]: column k, rows 4-7
    butterfly8<Wrap32>(lo);
    butterfly8<Wrap32>(hi);
    transpose(lo, hi); // back to rows
    butterfly8<Wrap32>(lo);
    butterfly8<Wrap32>(hi);
    const __m128i top = top_of(p->bitDepth);
    uint16_t* s = p->pPlane;
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i, s += p->planeStride)
        store128(s, add_clip_16u(load128(s), _mm_packs_epi32(round6_32(lo[i]), round6_32(hi[i])), top));
    p->pCoeffs += 64;
}

#if defined(__AVX2__)
// ---- both blocks of a pair in 256-bit lanes ---------------------------

// Left block in the low 128-bit lane, right block in the high one; the
// unpacks work within each lane, so one transpose serves both blocks.
inline void transpose4_32x2(__m256i* x)
{
    const __m256i t0 = _mm256_unpacklo_epi32(x[0], x[1]), t1 = _mm256_unpacklo_epi32(x[2], x[3]);
    const __m256i t2 = _mm256_unpackhi_epi32(x[0], x[1]), t3 = _mm256_unpackhi_epi32(x[2], x[3]);
    x[0] = _mm256_unpacklo_epi64(t0, t1);
    x[1] = _mm256_unpackhi_epi64(t0, t1);
    x[2] = _mm256_unpacklo_epi64(t2, t3);
    x[3] = _mm256_unpackhi_epi64(t2, t3);
}

inline void butterfly4_32x2(__m256i* x)
{
    const __m256i e0 = _mm256_add_epi32(x[0], x[2]), e1 = _mm256_sub_epi32(x[0], x[2]);
    const __m256i e2 = _mm256_sub_epi32(_mm256_srai_epi32(x[1], 1), x[3]), e3 = _mm256_add_epi32(x[1], _mm256_srai_epi32(x[3], 1));
    x[0] = _mm256_add_epi32(e0, e3);
    x[1] = _mm256_add_epi32(e1, e2);
    x[2] = _mm256_sub_epi32(e1, e2);
    x[3] = _mm256_sub_epi32(e0, e3);
}

template <int K, Row R>
QV_NO_ICF inline void pair_32s_x2(const QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* p, const int32_t* left, const int32_t* right, const int32_t* dcs)
{
    const int a = static_cast<int>(p->Qp / 6);
    const uint16_t* m = K == kQuant4x4 ? kFlat.s4[p->Qp % 6] : p->pScaleMatrix;
    __m256i x[4];
#pragma GCC unroll 8
    for (int i = 0; i < 4; ++i) {
        const __m128i l = left ? load128(left + 4 * i) : _mm_setzero_si128();
        const __m128i r = right ? load128(right + 4 * i) : _mm_setzero_si128();
        const __m256i scale = _mm256_broadcastsi128_si256(widen_u16_lo(load64(m + 4 * i)));
        const __m256i product = _mm256_mullo_epi32(_mm256_set_m128i(r, l), scale);
        if (K > 0 && a < K)
            x[i] = _mm256_sra_epi32(_mm256_add_epi32(product, _mm256_set1_epi32(1 << ((K - 1 - a) & 31))), count(K - a));
        else
            x[i] = _mm256_sll_epi32(product, count(a - K));
    }
    if (dcs)
        x[0] = _mm256_blend_epi32(x[0], _mm256_set_epi32(0, 0, 0, dcs[1], 0, 0, 0, dcs[0]), 0x11);
    transpose4_32x2(x);
    butterfly4_32x2(x);
    transpose4_32x2(x);
    butterfly4_32x2(x);
    const __m128i top = top_of(p->bitDepth);
    uint16_t* s = p->pPlane;
#pragma GCC unroll 8
    for (int i = 0; i < 4; ++i, s += p->planeStride) {
        const __m256i h = _mm256_srai_epi32(_mm256_add_epi32(x[i], _mm256_set1_epi32(32)), 6);
        // Packing works per lane: keep the low half of each, left block first.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(h, h), _MM_SHUFFLE(3, 1, 2, 0));
        store128(s, add_clip_16u(load128(s), _mm256_castsi256_si128(packed), top));
    }
}

// ---- 8x8 blocks, one row a register -----------------------------------

struct Wrap32x8 {
    static __m256i add(__m256i a, __m256i b) { return _mm256_add_epi32(a, b); }
    static __m256i sub(__m256i a, __m256i b) { return _mm256_sub_epi32(a, b); }
    static __m256i sra(__m256i a, int s) { return _mm256_sra_epi32(a, count(s)); }
};

// Rows to columns: 32-bit and 64-bit unpacks within the 128-bit lanes,
// then the lanes exchanged.
inline void transpose8_32(__m256i* x)
{
    __m256i u[8];
#pragma GCC unroll 8
    for (int h = 0; h < 8; h += 4) {
        const __m256i t0 = _mm256_unpacklo_epi32(x[h], x[h + 1]), t1 = _mm256_unpackhi_epi32(x[h], x[h + 1]);
        const __m256i t2 = _mm256_unpacklo_epi32(x[h + 2], x[h + 3]), t3 = _mm256_unpackhi_epi32(x[h + 2], x[h + 3]);
        u[h + 0] = _mm256_unpacklo_epi64(t0, t2);
        u[h + 1] = _mm256_unpackhi_epi64(t0, t2);
        u[h + 2] = _mm256_unpacklo_epi64(t1, t3);
        u[h + 3] = _mm256_unpackhi_epi64(t1, t3);
    }
#pragma GCC unroll 8
    for (int j = 0; j < 4; ++j) {
        x[j] = _mm256_permute2x128_si256(u[j], u[j + 4], 0x20);
        x[j + 4] = _mm256_permute2x128_si256(u[j], u[j + 4], 0x31);
    }
}

template <int K>
inline void block8x8_32s_x8(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* p)
{
    const int a = static_cast<int>(p->Qp / 6);
    const uint16_t* m = K == kQuant8x8 ? kFlat.s8[p->Qp % 6] : p->pScaleMatrix;
    const bool rounded = a < K;
    const __m128i shift = count(rounded ? K - a : a - K);
    const __m256i bias = _mm256_set1_epi32(rounded ? 1 << ((K - 1 - a) & 31) : 0);
    __m256i x[8];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p->pCoeffs + 8 * i));
        const __m256i product = _mm256_mullo_epi32(c, _mm256_cvtepu16_epi32(load128(m + 8 * i)));
        x[i] = rounded ? _mm256_sra_epi32(_mm256_add_epi32(product, bias), shift) : _mm256_sll_epi32(product, shift);
    }
    transpose8_32(x);
    butterfly8<Wrap32x8>(x);
    transpose8_32(x);
    butterfly8<Wrap32x8>(x);
    const __m256i top = _mm256_set1_epi16(static_cast<short>((1 << p->bitDepth) - 1));
    const __m256i r = _mm256_set1_epi32(32);
    uint16_t* s = p->pPlane;
    const ptrdiff_t stride = p->planeStride;
#pragma GCC unroll 8
    for (int i = 0; i < 8; i += 2, s += 2 * stride) {
        const __m256i h0 = _mm256_srai_epi32(_mm256_add_epi32(x[i], r), 6);
        const __m256i h1 = _mm256_srai_epi32(_mm256_add_epi32(x[i + 1], r), 6);
        // Packing works per lane: row i to the low half, row i + 1 to the high.
        const __m256i res = _mm256_permute4x64_epi64(_mm256_packs_epi32(h0, h1), _MM_SHUFFLE(3, 1, 2, 0));
        const __m256i samples = _mm256_inserti128_si256(_mm256_castsi128_si256(load128(s)), load128(s + stride), 1);
        const __m256i v = _mm256_min_epi16(_mm256_max_epi16(_mm256_adds_epi16(samples, res), _mm256_setzero_si256()), top);
        store128(s, _mm256_castsi256_si128(v));
        store128(s + stride, _mm256_extracti128_si256(v, 1));
    }
    p->pCoeffs += 64;
}
#endif

// ---- luma DC ----------------------------------------------------------

// 4x4 Hadamard in the references' order: rows, then columns.
template <class Ops>
inline void hadamard4(__m128i* x)
{
    const __m128i a = Ops::add(x[0], x[1]), b = Ops::sub(x[0], x[1]);
    const __m128i e = Ops::add(x[2], x[3]), g = Ops::sub(x[2], x[3]);
    x[0] = Ops::add(a, e);
    x[1] = Ops::sub(a, e);
    x[2] = Ops::sub(b, g);
    x[3] = Ops::add(b, g);
}

inline void luma_dc_16s(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* p)
{
    __m128i x[4];
    for (int i = 0; i < 4; ++i)
        x[i] = load64(p->pCoeffs + 4 * i);
    transpose_pair(x);
    hadamard4<Sat16>(x);
    transpose_pair(x);
    hadamard4<Sat16>(x);
    const uint32_t qp = p->Qp;
    const int a = static_cast<int>(qp / 6);
    const int n = kFlat.s4[qp % 6][0];
    for (int i = 0; i < 4; ++i) {
        __m128i v;
        if (qp >= 12) {
            v = _mm_mullo_epi16(x[i], _mm_set1_epi16(static_cast<short>(n << (a - 2))));
        } else {
            const __m128i m = _mm_set1_epi16(static_cast<short>(n));
            const __m128i lo = _mm_mullo_epi16(x[i], m), hi = _mm_mulhi_epi16(x[i], m);
            const __m128i w = _mm_sra_epi32(_mm_add_epi32(_mm_unpacklo_epi16(lo, hi), _mm_set1_epi32(1 << (1 - a))), count(2 - a));
            v = _mm_packs_epi32(w, w);
        }
        store64(p->pValues + 4 * i, v);
    }
}

inline void luma_dc_32s(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* p)
{
    __m128i x[4];
    for (int i = 0; i < 4; ++i)
        x[i] = load128(p->pCoeffs + 4 * i);
    transpose4_32(x[0], x[1], x[2], x[3]);
    hadamard4<Wrap32>(x);
    transpose4_32(x[0], x[1], x[2], x[3]);
    hadamard4<Wrap32>(x);
    const uint32_t qp = p->Qp;
    const int a = static_cast<int>(qp / 6);
    const int n = kFlat.s4[qp % 6][0];
    for (int i = 0; i < 4; ++i) {
        __m128i v;
        if (qp >= 12)
            v = mullo32(x[i], _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(n) << (a - 2))));
        else
            v = _mm_sra_epi32(_mm_add_epi32(mullo32(x[i], _mm_set1_epi32(n)), _mm_set1_epi32(1 << (1 - a))), count(2 - a));
        store128(p->pValues + 4 * i, v);
    }
}

// ---- chroma 4:2:2 DC ----------------------------------------------------

// The 2x4 block in raster order, rows of two; ls is the LevelScale for
// qP + 3. Wrapped sums may be regrouped: the low 32 bits of a sum do not
// depend on its order.
inline void chroma422_dc_32s(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* p, uint32_t ls)
{
    const __m128i top = load128(p->pCoeffs), bottom = load128(p->pCoeffs + 4); // rows 0, 1 and rows 2, 3
    const __m128i s = _mm_add_epi32(top, bottom), d = _mm_sub_epi32(top, bottom);
    // The column transform: rows (r0 + r2) +- (r1 + r3) and (r0 - r2) +- (r1 - r3).
    const __m128i sHi = _mm_unpackhi_epi64(s, s), dHi = _mm_unpackhi_epi64(d, d);
    const __m128i t12 = _mm_unpacklo_epi64(_mm_add_epi32(d, dHi), _mm_sub_epi32(d, dHi)); // rows 1, 2
    const __m128i t03 = _mm_unpacklo_epi64(_mm_add_epi32(s, sHi), _mm_sub_epi32(s, sHi)); // rows 0, 3
    const __m128i t0 = _mm_unpacklo_epi64(t03, t12), t1 = _mm_unpackhi_epi64(t12, t03); // rows 0, 1 and 2, 3
    // The row transform: (a, b) to (a + b, a - b), the difference as a + ~b + 1.
    const __m128i odd = _mm_set_epi32(-1, 0, -1, 0);
    const uint32_t qpDc = p->Qp + 3;
    const int b = static_cast<int>(qpDc / 6);
    const __m128i scale = _mm_set1_epi32(static_cast<int>(ls));
    __m128i t[2] = {t0, t1};
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
        const __m128i first = _mm_shuffle_epi32(t[h], _MM_SHUFFLE(2, 2, 0, 0));
        const __m128i second = _mm_shuffle_epi32(t[h], _MM_SHUFFLE(3, 3, 1, 1));
        const __m128i f = _mm_add_epi32(first, _mm_sub_epi32(_mm_xor_si128(second, odd), odd));
        const __m128i product = mullo32(f, scale);
        const __m128i v = qpDc >= 36 ? _mm_sll_epi32(product, count(b - 6))
                                     : _mm_sra_epi32(_mm_add_epi32(product, _mm_set1_epi32(1 << ((5 - b) & 31))), count(6 - b));
        store128(p->pValues + 4 * h, v);
    }
    p->pCoeffs += 16;
}

} // namespace itx
} // namespace
