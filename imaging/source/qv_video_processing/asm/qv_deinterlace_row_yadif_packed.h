// The packed 4:2:2 YADIF rows, written once over an instruction set's lane
// operations. Luma and chroma are split by loads one byte apart and a 16-bit
// lane shift, so every lane holds one sample and each neighbour is a further
// load at the component's byte distance (2 for luma, 4 for chroma); the
// results are narrowed and interleaved back in the layout's order. A unit
// includes this in its own unnamed namespace with the instruction set it is
// compiled for, so no instance is shared between units.
#pragma once

#include "qv_basic/qv_compiler.h"
#include "qv_video_processing/qv_deinterlace_row_yadif_rows.h"

#include <emmintrin.h>
#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif
#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include <cstddef>
#include <cstdint>

namespace {
namespace yadif_packed {

// 16-bit lanes in a 128-bit register, SSE2 only: absolute differences as
// max - min, lane selection by and/and-not/or, the any-lane test on the byte
// mask. Every value stays within +-765, so nothing saturates.
struct sse2_lanes {
    using reg = __m128i;
    static constexpr uint32_t kPixels = 8;
    static reg zero() { return _mm_setzero_si128(); }
    static reg load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void store(uint8_t* p, reg x) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x); }
    static reg high_bytes(reg x) { return _mm_srli_epi16(x, 8); }
    static reg mean(reg a, reg b) { return _mm_avg_epu16(a, b); }
    static reg add(reg a, reg b) { return _mm_adds_epi16(a, b); }
    static reg sub(reg a, reg b) { return _mm_subs_epi16(a, b); }
    static reg min(reg a, reg b) { return _mm_min_epi16(a, b); }
    static reg max(reg a, reg b) { return _mm_max_epi16(a, b); }
    static reg and_(reg a, reg b) { return _mm_and_si128(a, b); }
    static reg absdiff(reg a, reg b) { return _mm_sub_epi16(_mm_max_epi16(a, b), _mm_min_epi16(a, b)); }
    static reg less(reg a, reg b) { return _mm_cmplt_epi16(a, b); }
    // Lanes of m take b, the others keep a.
    static reg select(reg a, reg b, reg m) { return _mm_or_si128(_mm_and_si128(m, b), _mm_andnot_si128(m, a)); }
    static bool any(reg m) { return _mm_movemask_epi8(m) != 0; }
    // Bytes of first and second alternately, first's byte leading.
    static reg interleave(reg first, reg second)
    {
        return _mm_unpacklo_epi8(_mm_packus_epi16(first, first), _mm_packus_epi16(second, second));
    }
    static void leave() {}
};

#if defined(__SSE4_1__)
// The same lanes with the packed absolute value, the byte blend and the
// all-zero test.
struct sse41_lanes : sse2_lanes {
    static reg absdiff(reg a, reg b) { return _mm_abs_epi16(_mm_sub_epi16(a, b)); }
    static reg select(reg a, reg b, reg m) { return _mm_blendv_epi8(a, b, m); }
    static bool any(reg m) { return !_mm_testz_si128(m, m); }
};
#endif

#if defined(__AVX2__)
// 16 pixels a block; narrowing and interleaving stay inside each 128-bit
// half, which keeps the bytes in pixel order without a cross-half permute.
struct avx2_lanes {
    using reg = __m256i;
    static constexpr uint32_t kPixels = 16;
    static reg zero() { return _mm256_setzero_si256(); }
    static reg load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void store(uint8_t* p, reg x) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x); }
    static reg high_bytes(reg x) { return _mm256_srli_epi16(x, 8); }
    static reg mean(reg a, reg b) { return _mm256_avg_epu16(a, b); }
    static reg add(reg a, reg b) { return _mm256_adds_epi16(a, b); }
    static reg sub(reg a, reg b) { return _mm256_subs_epi16(a, b); }
    static reg min(reg a, reg b) { return _mm256_min_epi16(a, b); }
    static reg max(reg a, reg b) { return _mm256_max_epi16(a, b); }
    static reg and_(reg a, reg b) { return _mm256_and_si256(a, b); }
    static reg absdiff(reg a, reg b) { return _mm256_abs_epi16(_mm256_sub_epi16(a, b)); }
    static reg less(reg a, reg b) { return _mm256_cmpgt_epi16(b, a); }
    static reg select(reg a, reg b, reg m) { return _mm256_blendv_epi8(a, b, m); }
    static bool any(reg m) { return !_mm256_testz_si256(m, m); }
    static reg interleave(reg first, reg second)
    {
        return _mm256_unpacklo_epi8(_mm256_packus_epi16(first, first), _mm256_packus_epi16(second, second));
    }
    // The 128-bit steps after the body run without the upper halves' state.
    static void leave() { _mm256_zeroupper(); }
};
#endif

// The 4-pixel form of a 128-bit lane set: 8-byte loads and stores, the upper
// four lanes zero and never stored.
template <class Lanes>
struct quarter : Lanes {
    using reg = typename Lanes::reg;
    static constexpr uint32_t kPixels = 4;
    static reg load(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
    static void store(uint8_t* p, reg x) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), x); }
};

// The three pictures at one byte position of the row being rebuilt; the
// temporal pair follows bit 0 of the parity.
struct rows {
    const uint8_t* prev;
    const uint8_t* cur;
    const uint8_t* next;
    ptrdiff_t stride;
    bool parity;

    rows at(ptrdiff_t bytes) const { return {prev + bytes, cur + bytes, next + bytes, stride, parity}; }
    const uint8_t* prev2() const { return parity ? prev : cur; }
    const uint8_t* next2() const { return parity ? cur : next; }
};

// One component's samples of a block, each lane the YADIF value of its
// sample; r sits where the component's load starts, Step bytes lie between
// two samples of the component. The layout takes no part in the sums: with
// no identical-code folding it keeps each row's instances its own, so the
// UYVY and YUY2 rows of one unit are inlined as each would be alone.
template <class V, ptrdiff_t Step, bool Check, bool Uyvy>
QV_NO_ICF typename V::reg yadif_lanes(const rows& r)
{
    using reg = typename V::reg;
    const auto ld = [](const uint8_t* p) { return V::high_bytes(V::load(p)); };
    const auto sum3 = [](reg a, reg b, reg c) { return V::add(V::add(a, b), c); };
    const uint8_t* const up = r.cur - r.stride;
    const uint8_t* const down = r.cur + r.stride;

    const reg c = ld(up);
    const reg e = ld(down);
    const reg um1 = ld(up - Step), up1 = ld(up + Step);
    const reg dm1 = ld(down - Step), dp1 = ld(down + Step);
    reg score = sum3(V::absdiff(um1, dm1), V::absdiff(c, e), V::absdiff(up1, dp1));
    reg pred = V::mean(c, e);

    // Upper left to lower right; the second step only where the first won,
    // and not at all when no lane did.
    const reg um2 = ld(up - 2 * Step), dp2 = ld(down + 2 * Step);
    reg s = sum3(V::absdiff(um2, e), V::absdiff(um1, dp1), V::absdiff(c, dp2));
    reg won = V::less(s, score);
    if (V::any(won)) {
        score = V::select(score, s, won);
        pred = V::select(pred, V::mean(um1, dp1), won);
        const reg um3 = ld(up - 3 * Step), dp3 = ld(down + 3 * Step);
        const reg s2 = sum3(V::absdiff(um3, dp1), V::absdiff(um2, dp2), V::absdiff(um1, dp3));
        const reg won2 = V::and_(won, V::less(s2, score));
        score = V::select(score, s2, won2);
        pred = V::select(pred, V::mean(um2, dp2), won2);
    }
    // Upper right to lower left, against the score the first search left.
    const reg up2 = ld(up + 2 * Step), dm2 = ld(down - 2 * Step);
    s = sum3(V::absdiff(c, dm2), V::absdiff(up1, dm1), V::absdiff(up2, e));
    won = V::less(s, score);
    if (V::any(won)) {
        score = V::select(score, s, won);
        pred = V::select(pred, V::mean(up1, dm1), won);
        const reg up3 = ld(up + 3 * Step), dm3 = ld(down - 3 * Step);
        const reg s2 = sum3(V::absdiff(up1, dm3), V::absdiff(up2, dm2), V::absdiff(up3, dm1));
        pred = V::select(pred, V::mean(up2, dm2), V::and_(won, V::less(s2, score)));
    }

    const reg p2 = ld(r.prev2());
    const reg n2 = ld(r.next2());
    const reg d = V::mean(p2, n2);
    const reg temporal0 = V::mean(V::absdiff(p2, n2), V::zero());
    const reg temporal1 = V::mean(V::absdiff(ld(r.prev - r.stride), c), V::absdiff(ld(r.prev + r.stride), e));
    const reg temporal2 = V::mean(V::absdiff(ld(r.next - r.stride), c), V::absdiff(ld(r.next + r.stride), e));
    reg diff = V::max(V::max(temporal0, temporal1), temporal2);
    if constexpr (Check) {
        const reg b = V::mean(ld(r.prev2() - 2 * r.stride), ld(r.next2() - 2 * r.stride));
        const reg f = V::mean(ld(r.prev2() + 2 * r.stride), ld(r.next2() + 2 * r.stride));
        const reg de = V::sub(d, e), dc = V::sub(d, c);
        const reg bc = V::sub(b, c), fe = V::sub(f, e);
        const reg hi = V::max(V::max(de, dc), V::min(bc, fe));
        const reg lo = V::min(V::min(de, dc), V::max(bc, fe));
        diff = V::max(V::max(diff, lo), V::sub(V::zero(), hi));
    }
    // diff is never negative, so this is the clamp of the prediction into
    // [d - diff, d + diff].
    return V::max(V::min(pred, V::add(d, diff)), V::sub(d, diff));
}

// Where each component's load starts relative to a block's first byte: the
// lane shift keeps the second byte of every pair.
template <bool Uyvy>
struct layout {
    static constexpr ptrdiff_t luma = Uyvy ? 0 : -1;
    static constexpr ptrdiff_t chroma = Uyvy ? -1 : 0;

    template <class V>
    static typename V::reg join(typename V::reg chromaLanes, typename V::reg lumaLanes)
    {
        return Uyvy ? V::interleave(chromaLanes, lumaLanes) : V::interleave(lumaLanes, chromaLanes);
    }
};

// A block of V::kPixels pixels at byte 2x, both components by YADIF; the
// chroma result is finished first and held while the luma one is built.
template <class V, bool Check, bool Uyvy>
void yadif_block(uint8_t* dst, const rows& r)
{
    using L = layout<Uyvy>;
    const typename V::reg chroma = yadif_lanes<V, 4, Check, Uyvy>(r.at(L::chroma));
    const typename V::reg luma = yadif_lanes<V, 2, Check, Uyvy>(r.at(L::luma));
    V::store(dst, L::template join<V>(chroma, luma));
}

// Four pixels whose chroma takes the line average and whose luma comes from
// YADIF: pixels 4-7 and the first four of the last eight.
template <class Q, bool Check, bool Uyvy>
void edge_block(uint8_t* dst, const rows& r)
{
    using L = layout<Uyvy>;
    const auto ld = [](const uint8_t* p) { return Q::high_bytes(Q::load(p)); };
    const uint8_t* const c = r.cur + L::chroma;
    const typename Q::reg chroma = Q::mean(ld(c - r.stride), ld(c + r.stride));
    const typename Q::reg luma = yadif_lanes<Q, 2, Check, Uyvy>(r.at(L::luma));
    Q::store(dst, L::template join<Q>(chroma, luma));
}

// Four pixels of line averages, every byte the rounded mean of the bytes
// above and below.
inline void line_average_block(uint8_t* dst, const rows& r)
{
    const __m128i above = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r.cur - r.stride));
    const __m128i below = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r.cur + r.stride));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_avg_epu8(above, below));
}

// One missing row of an even width of at least 16 pixels. Luma is YADIF for
// pixels 4 to width - 5 and chroma for pixels 8 to width - 9; every other
// byte is a line average. Blocks that overlap rewrite equal values.
template <class Body, class Q, bool Check, bool Uyvy>
void row(uint8_t* pbDst, const uint8_t* pbPrev, const uint8_t* pbCur, const uint8_t* pbNext, ptrdiff_t stride,
         uint32_t width, eFieldPosition parity)
{
    constexpr uint32_t kBody = Body::kPixels;
    constexpr uintptr_t kBoundary = 2 * kBody;
    const rows base{pbPrev, pbCur, pbNext, stride, (parity & 1) != 0};
    const auto at = [&](uint32_t x) { return base.at(2 * static_cast<ptrdiff_t>(x)); };
    const auto dst = [&](uint32_t x) { return pbDst + 2 * static_cast<ptrdiff_t>(x); };

    line_average_block(dst(0), at(0));
    edge_block<Q, Check, Uyvy>(dst(4), at(4));
    uint32_t x = 8;
    uint32_t remaining = width - 8;

    enum class step { body, remainder, tail };
    step next = step::body;
    const uintptr_t misalign = reinterpret_cast<uintptr_t>(dst(x)) % kBoundary;
    if (misalign != 0) {
        if (remaining == 8) {
            next = step::tail;
        } else if (remaining < 2 * kBody) {
            next = step::remainder;
        } else if (misalign % 4 == 0) {
            // One block at the position, then on to the boundary; the pixels
            // in between are written again with the same values.
            yadif_block<Body, Check, Uyvy>(dst(x), at(x));
            const uint32_t skip = static_cast<uint32_t>((kBoundary - misalign) / 2);
            x += skip;
            remaining -= skip;
        }
    }
    if (next == step::body) {
        for (; remaining >= kBody + 8; x += kBody, remaining -= kBody)
            yadif_block<Body, Check, Uyvy>(dst(x), at(x));
        Body::leave();
        next = remaining > 8 ? step::remainder : step::tail;
    }
    if (next == step::remainder) {
        for (; remaining > 12; x += 4, remaining -= 4)
            yadif_block<Q, Check, Uyvy>(dst(x), at(x));
        // The last block, then back to 8 pixels before the end; the tail
        // rewrites what this block wrote beyond that.
        yadif_block<Q, Check, Uyvy>(dst(x), at(x));
    }
    // The last 8 pixels.
    x = width - 8;
    edge_block<Q, Check, Uyvy>(dst(x), at(x));
    line_average_block(dst(x + 4), at(x + 4));
    _mm_sfence();
}

} // namespace yadif_packed
} // namespace
