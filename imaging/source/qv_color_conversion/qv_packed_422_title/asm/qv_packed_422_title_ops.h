// The packed 4:2:2 to title rows, written once over the byte orders: the
// 4:2:2 to BGR core evaluates the pixels, each colour byte is then weighted
// by (r + 1) / 256 as the high half of (c * 256) * (r + 1), exact for r up
// to 255; the adds composite the pixels behind a title instead. The AVX2
// title conversions take the core's 32-pixel step first, weighing its
// lanes before the store, then its 16-pixel steps to the row's end; the AVX-512BW ones its 512-bit step of 32 pixels
// likewise, and the AVX2 add composites the core's lanes before they are
// packed. Rows on 8 bytes align the destination to a cache
// line with 2- and 4-pixel steps, then write whole lines, streamed in the
// non-temporal build; the 4- and 2-pixel steps read the pair after them,
// the last pair takes its own chroma, so nothing past the row is read.
// Everything sits in an unnamed namespace: each unit compiles its own copy
// for its own instruction set.
#pragma once

#include "qv_color_conversion/qv_yuv422_to_bgr/asm/qv_packed_to_bgr_ops.h"

#include <immintrin.h>

namespace {
namespace qv_packed_422_title_rows {

using namespace qv_yuv_to_bgr_ops;
using qv_packed_to_bgr_rows::method;

enum class order { uyvy, yuy2, yvyu };

// Add: composite behind the title instead of writing it (ordinary stores,
// region alpha 0..256).
template <order O, bool Stream, method M, bool Add = false>
struct title_row {
    // YVYU is YUY2 with the chroma bytes of each pair swapped.
    using core_t = qv_packed_to_bgr_rows::packed_row<O != order::uyvy, 4, M>;

    core_t core;
    __m128i weight; // r + 1 in every 16-bit lane
    uint32_t scalarWeight; // r + 1 as the lanes hold it

    static __m128i source(__m128i x)
    {
        if constexpr (O == order::yvyu) {
            const __m128i mask = _mm_set1_epi32(0x00FF00FF);
            const __m128i c = _mm_andnot_si128(mask, x);
            return _mm_or_si128(_mm_and_si128(x, mask),
                                _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, _MM_SHUFFLE(2, 3, 0, 1)),
                                                    _MM_SHUFFLE(2, 3, 0, 1)));
        } else {
            return x;
        }
    }

    __m128i weigh(__m128i c) const
    {
        const __m128i zero = _mm_setzero_si128();
        return _mm_packus_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(zero, c), weight),
                                _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, c), weight));
    }

    // Title conversion: weighted colour, alpha r. Add: the colour as it is
    // and a zero fourth byte, for composite.
    bgra16 pixels(const bgr16& c) const
    {
        if constexpr (Add)
            return interleave_bgra(c, _mm_setzero_si128());
        else
            return interleave_bgra({weigh(c.b), weigh(c.g), weigh(c.r)}, core.fourth);
    }

    // Four source pixels s (alpha bytes 0) behind four title pixels t: each
    // pixel's a = (255 - At)(r + 1) fits 16 bits up to r = 256, so colour
    // gains (Cs a) >> 16 and alpha a >> 8; the byte sums saturate at 255.
    __m128i composite(__m128i t, __m128i s) const
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
        auto half = [&](__m128i t16, __m128i s16) {
            const __m128i at = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t16, 0xFF), 0xFF);
            const __m128i a = _mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), at), weight);
            return _mm_or_si128(_mm_mulhi_epu16(s16, a), _mm_and_si128(_mm_srli_epi16(a, 8), alphaLanes));
        };
        const __m128i lo = half(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(s, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(s, zero));
        return _mm_adds_epu8(t, _mm_packus_epi16(lo, hi));
    }

    // One 16-byte output vector at d: aligned (streamed when the build
    // streams) or not.
    template <bool Aligned, bool StreamStores>
    void put(uint8_t* d, __m128i v) const
    {
        if constexpr (Add)
            v = composite(load<Aligned>(d), v);
        if constexpr (StreamStores)
            _mm_stream_si128(reinterpret_cast<__m128i*>(d), v);
        else if constexpr (Aligned)
            _mm_store_si128(reinterpret_cast<__m128i*>(d), v);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
    }

    template <bool AlignedLoads, bool AlignedTitle, bool StreamStores>
    void main16(uint8_t* d, const uint8_t* s) const
    {
        const __m128i x0 = source(load<AlignedLoads>(s)), x1 = source(load<AlignedLoads>(s + 16));
        const __m128i n = source(load32(s + 32));
        const bgra16 q = pixels(bytes(core.eval(x0, x1), core.eval(x1, n)));
        for (int i = 0; i < 4; ++i)
            put<AlignedTitle, StreamStores>(d + 16 * i, q.p[i]);
    }

    // Unaligned rows: the same pixels through unaligned loads and stores.
    void main16_unaligned(uint8_t* d, const uint8_t* s) const { main16<false, false, false>(d, s); }

    // Two pairs and the one after them.
    template <bool AlignedStore>
    void step4(uint8_t* d, const uint8_t* s) const
    {
        const __m128i x =
            source(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)), load32(s + 8)));
        const bgr8 e = core.eval(x, _mm_setzero_si128());
        put<AlignedStore, false>(d, pixels(bytes(e, e)).p[0]);
    }

    // Two pixels from pairs x (the pair, then the one after it, or itself again).
    void put2(uint8_t* d, __m128i x) const
    {
        const bgr8 e = core.eval_average(source(x), _mm_setzero_si128());
        __m128i v = pixels(bytes(e, e)).p[0];
        if constexpr (Add)
            v = composite(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)), v);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), v);
    }
    void step2(uint8_t* d, const uint8_t* s) const { put2(d, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s))); }
    void last_pair(uint8_t* d, const uint8_t* s) const
    {
        const __m128i x = load32(s);
        put2(d, _mm_unpacklo_epi32(x, x));
    }

    // The last pixels of a row, fewer than 18. Out of line: a unit of many
    // rows leaves GCC room to copy it into each of the row's two calls,
    // twice the tail's code for no gain.
    template <bool AlignedStore>
    [[gnu::noinline]] void run_rest(uint8_t* d, const uint8_t* s, uint32_t n) const
    {
        for (; n > 4; n -= 4, d += 16, s += 8)
            step4<AlignedStore>(d, s);
        for (; n > 2; n -= 2, d += 8, s += 4)
            step2(d, s);
        if (n == 2)
            last_pair(d, s);
    }

#if defined(__AVX2__)
    // 32 pixels a step through the core's AVX2 step, each colour lane
    // saturated to a byte as bytes() does and weighed as weigh() does. The
    // walk knows the source on 16 bytes at most: 32-byte loads go unaligned.
    template <class Weigh>
    void run_main32(uint8_t*& dRef, const uint8_t*& sRef, uint32_t& nRef, Weigh weigh) const
    {
        const auto colour = [weigh](__m256i& b, __m256i& g, __m256i& r) {
            weigh(b);
            weigh(g);
            weigh(r);
        };
        // Locals: the stores through d could otherwise alias the references.
        // The core's constants are loaded once a row, not once a step.
        uint8_t* d = dRef;
        const uint8_t* s = sRef;
        uint32_t n = nRef;
        const auto c = core.wide_avx2();
        for (; n >= 34; n -= 32, d += 128, s += 64) {
            prefetch(s + 256);
            core_t::template step32<Stream>(c, d, s, colour);
        }
        // Sixteen more while a pair follows them, or the row's last
        // sixteen, as the core's BGRA walk ends: the 128-bit steps would
        // take the tail of every row at four times the work.
        __m256i b, g, r;
        if (n >= 18) {
            core_t::eval16(c, s, b, g, r);
            colour(b, g, r);
            core_t::template put16_avx2<Stream>(c, d, b, g, r);
            n -= 16, d += 64, s += 32;
        }
        if (n == 16) {
            core_t::eval16_last(c, s, b, g, r);
            colour(b, g, r);
            core_t::template put16_avx2<Stream>(c, d, b, g, r);
            n = 0, d += 64, s += 32;
        }
        dRef = d, sRef = s, nRef = n;
    }

    // The weighing, chosen once a row by w = r + 1. At 256 the weighed byte
    // is the byte itself and the core's pack saturates as the clamp would,
    // so the lanes go as they are. Below 256, (byte << 8) * w, high half,
    // is byte * (w << 8), high half: one shift less a lane. Above 256
    // (region alphas past the contract) the lanes' own rule.
    void run_main32(uint8_t*& d, const uint8_t*& s, uint32_t& n) const
    {
        const auto byte = [](__m256i c) {
            return _mm256_min_epi16(_mm256_max_epi16(c, _mm256_setzero_si256()), _mm256_set1_epi16(255));
        };
        const __m256i w = _mm256_broadcastsi128_si256(weight);
        if (scalarWeight == 256)
            run_main32(d, s, n, [](__m256i&) {});
        else if (scalarWeight < 256)
            run_main32(d, s, n, [byte, wide = _mm256_slli_epi16(w, 8)](__m256i& c) {
                c = _mm256_mulhi_epu16(byte(c), wide);
            });
        else
            run_main32(d, s, n, [byte, w](__m256i& c) { c = _mm256_mulhi_epu16(_mm256_slli_epi16(byte(c), 8), w); });
    }

    // Behind the title, 32 pixels a step: the core's 16-bit B, G, R lanes
    // (pixels 0-7 | 8-15 of each half) meet the title's alpha in the same
    // order, so the pixels' shares (255 - At)(r + 1) are formed once for
    // all three colours and the image is never interleaved with a zero
    // fourth byte and widened again as the 128-bit rows do. Each lane is
    // saturated to a byte first, as the core's pack would.
    [[gnu::always_inline]] static void composite16(uint8_t* d, __m256i w, __m256i b, __m256i g, __m256i r)
    {
        const auto byte = [](__m256i v) {
            return _mm256_min_epi16(_mm256_max_epi16(v, _mm256_setzero_si256()), _mm256_set1_epi16(255));
        };
        const __m256i t0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
        const __m256i t1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + 32));
        // The pack gives pixels 0-3, 8-11 | 4-7, 12-15; the 64-bit swap
        // puts them in the lanes' order.
        const __m256i at = _mm256_permute4x64_epi64(
            _mm256_packus_epi32(_mm256_srli_epi32(t0, 24), _mm256_srli_epi32(t1, 24)), _MM_SHUFFLE(3, 1, 2, 0));
        const __m256i a = _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_set1_epi16(255), at), w);
        b = _mm256_mulhi_epu16(byte(b), a);
        g = _mm256_mulhi_epu16(byte(g), a);
        r = _mm256_mulhi_epu16(byte(r), a);
        const __m256i br = _mm256_packus_epi16(b, r), ga = _mm256_packus_epi16(g, _mm256_srli_epi16(a, 8));
        const __m256i bg = _mm256_unpacklo_epi8(br, ga), ra = _mm256_unpackhi_epi8(br, ga);
        const __m256i lo = _mm256_unpacklo_epi16(bg, ra), hi = _mm256_unpackhi_epi16(bg, ra);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                            _mm256_adds_epu8(t0, _mm256_permute2x128_si256(lo, hi, 0x20)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 32),
                            _mm256_adds_epu8(t1, _mm256_permute2x128_si256(lo, hi, 0x31)));
    }

    void run_main32_add(uint8_t*& dRef, const uint8_t*& sRef, uint32_t& nRef) const
    {
        // Locals: the stores through d could otherwise alias the references.
        uint8_t* d = dRef;
        const uint8_t* s = sRef;
        uint32_t n = nRef;
        const auto c = core.wide_avx2();
        const __m256i w = _mm256_broadcastsi128_si256(weight);
        for (; n >= 34; n -= 32, d += 128, s += 64) {
            prefetch(s + 256);
            __m256i b, g, r;
            core_t::eval16(c, s, b, g, r);
            composite16(d, w, b, g, r);
            core_t::eval16(c, s + 32, b, g, r);
            composite16(d + 64, w, b, g, r);
        }
        // The row's tail as the conversions take it.
        __m256i b, g, r;
        if (n >= 18) {
            core_t::eval16(c, s, b, g, r);
            composite16(d, w, b, g, r);
            n -= 16, d += 64, s += 32;
        }
        if (n == 16) {
            core_t::eval16_last(c, s, b, g, r);
            composite16(d, w, b, g, r);
            n = 0, d += 64, s += 32;
        }
        dRef = d, sRef = s, nRef = n;
    }
#endif

#if defined(__AVX512BW__)
    // 32 pixels a step through the core's AVX-512 step, weighed as
    // run_main32 weighs them; the block's slots are loaded once a row.
    void run_main512(uint8_t*& dRef, const uint8_t*& sRef, uint32_t& nRef) const
    {
        const auto w = core.wide();
        const __m512i wt = _mm512_broadcast_i32x4(weight);
        const auto weigh = [wt](__m512i& c) {
            const __m512i byte = _mm512_min_epi16(_mm512_max_epi16(c, _mm512_setzero_si512()), _mm512_set1_epi16(255));
            c = _mm512_mulhi_epu16(_mm512_slli_epi16(byte, 8), wt);
        };
        const auto colour = [&](__m512i& b, __m512i& g, __m512i& r) {
            weigh(b);
            weigh(g);
            weigh(r);
        };
        // Locals: the stores through d could otherwise alias the references.
        uint8_t* d = dRef;
        const uint8_t* s = sRef;
        uint32_t n = nRef;
        for (; n >= 34; n -= 32, d += 128, s += 64) {
            prefetch(s + 256);
            core_t::main64(w, d, s, _mm512_zextsi128_si512(load32(s + 64)), Stream, colour);
        }
        // A row that the step fills exactly ends with it: its last pair,
        // given again as the next one, keeps its own chroma.
        if (n == 32) {
            core_t::main64(w, d, s, _mm512_zextsi128_si512(load32(s + 60)), Stream, colour);
            n = 0, d += 128, s += 64;
        }
        dRef = d, sRef = s, nRef = n;
    }
#endif

    template <bool AlignedLoads>
    void run_main(uint8_t*& d, const uint8_t*& s, uint32_t& n) const
    {
#if defined(__AVX512BW__)
        if constexpr (M == method::avx512bw && !Add)
            run_main512(d, s, n);
#endif
        if constexpr (M == method::avx2) {
#if defined(__AVX2__)
            if constexpr (Add)
                run_main32_add(d, s, n);
            else
                run_main32(d, s, n);
#endif
        }
        for (; n >= 18; n -= 16, d += 64, s += 32) {
            prefetch(s + 256);
            main16<AlignedLoads, true, Stream>(d, s);
        }
    }

    void row(uint8_t* d, const uint8_t* s, uint32_t n) const
    {
        auto on = [](const void* p, uintptr_t a) { return (reinterpret_cast<uintptr_t>(p) & (a - 1)) == 0; };
        if (!on(d, 8)) {
            for (; n >= 18; n -= 16, d += 64, s += 32) {
                prefetch(s + 256);
                main16_unaligned(d, s);
            }
            run_rest<false>(d, s, n);
            return;
        }
        if (!on(d, 64) && n >= 4) {
            if (!on(d, 16)) {
                step2(d, s);
                n -= 2, d += 8, s += 4;
            }
            for (; n >= 6 && !on(d, 64); n -= 4, d += 16, s += 8)
                step4<true>(d, s);
        }
        // The prologue leaves fewer than 18 pixels whenever the destination
        // is still off a cache line, so the main steps store aligned.
        if (on(s, 16))
            run_main<true>(d, s, n);
        else
            run_main<false>(d, s, n);
        run_rest<false>(d, s, n);
    }

    static void convert(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
    {
        const uint32_t low = regionAlpha & 0xFFFF;
        const uint8_t* k = core_t::kWideBlock ? qv_get_yuv_to_bgr_constants_avx2_asm(&pSource->format)
                                             : qv_get_yuv_to_bgr_constants_sse2_asm(&pSource->format);
        const title_row r{{k, _mm_set1_epi8(static_cast<char>(low > 255 ? 255 : low))},
                          _mm_set1_epi16(static_cast<short>(low + 1)), (low + 1) & 0xFFFF};
        qv_packed_to_bgr_rows::walk_rows<M>(pDestination, pSource, r);
    }
};

} // namespace qv_packed_422_title_rows
} // namespace
