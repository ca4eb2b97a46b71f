// The BGRA into mixing-buffer rows, written once: the BGRA to packed 4:2:2
// core converts the pixels (in UYVY order), the buffer's order row puts
// them in its byte order, and each byte is then mixed with the byte under
// it (adds) or with black (moves), or widened and weighted over black
// (Y216 moves at region alpha 255).
//
// Mixing, per byte of pixel p: (new, old) bytes times (2, -2) is twice the
// difference; its size times the weight (r + 1)(A + 1), high half, is
// floor(|d| w / 32768), and the rounding multiply by 16384 halves it
// rounding up, which is (|d| w + 32768) >> 16 exactly. The a255 rows weigh
// by (A + 1) << 6 with (8, -8): floor(|d| (A + 1) / 128), the same value at
// r + 1 = 256, never leaving 16 bits.
//
// Everything sits in an unnamed namespace: each unit compiles its own copy
// for its own instruction set.
#pragma once

#include "qv_color_conversion/qv_bgr_to_yuv/asm/qv_bgr_to_packed_ops.h"
#include "qv_color_conversion/qv_mixing_buffer_layout.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
namespace qv_rgb_buffer_rows {

enum class Op { add, move };
enum class Depth { bytes, words };

template <uintptr_t Alignment>
bool at(const void* p)
{
    return (reinterpret_cast<uintptr_t>(p) & (Alignment - 1)) == 0;
}

// ---- the per-byte rules, for 128-bit and 256-bit registers alike ------------

inline __m128i lo8(__m128i a, __m128i b) { return _mm_unpacklo_epi8(a, b); }
inline __m128i hi8(__m128i a, __m128i b) { return _mm_unpackhi_epi8(a, b); }
inline __m128i lo16(__m128i a, __m128i b) { return _mm_unpacklo_epi16(a, b); }
inline __m128i hi16(__m128i a, __m128i b) { return _mm_unpackhi_epi16(a, b); }
inline __m128i zeros(__m128i) { return _mm_setzero_si128(); }
inline __m128i mix_words(__m128i pairs, __m128i old, __m128i w, __m128i factors, __m128i half)
{
    const __m128i difference = _mm_maddubs_epi16(pairs, factors);
    __m128i size = _mm_mulhi_epu16(_mm_abs_epi16(difference), w);
    size = _mm_mulhrs_epi16(size, half);
    return _mm_adds_epi16(old, _mm_sign_epi16(size, difference));
}
inline __m128i pack(__m128i a, __m128i b) { return _mm_packus_epi16(a, b); }
inline __m128i add16(__m128i a, __m128i b) { return _mm_add_epi16(a, b); }
inline __m128i weigh_over(__m128i image, __m128i w, __m128i black, __m128i inverse)
{
    return _mm_adds_epu16(_mm_mullo_epi16(image, w), _mm_mullo_epi16(black, inverse));
}

#ifdef __AVX2__
inline __m256i lo8(__m256i a, __m256i b) { return _mm256_unpacklo_epi8(a, b); }
inline __m256i hi8(__m256i a, __m256i b) { return _mm256_unpackhi_epi8(a, b); }
inline __m256i lo16(__m256i a, __m256i b) { return _mm256_unpacklo_epi16(a, b); }
inline __m256i hi16(__m256i a, __m256i b) { return _mm256_unpackhi_epi16(a, b); }
inline __m256i zeros(__m256i) { return _mm256_setzero_si256(); }
inline __m256i mix_words(__m256i pairs, __m256i old, __m256i w, __m256i factors, __m256i half)
{
    const __m256i difference = _mm256_maddubs_epi16(pairs, factors);
    __m256i size = _mm256_mulhi_epu16(_mm256_abs_epi16(difference), w);
    size = _mm256_mulhrs_epi16(size, half);
    return _mm256_adds_epi16(old, _mm256_sign_epi16(size, difference));
}
inline __m256i pack(__m256i a, __m256i b) { return _mm256_packus_epi16(a, b); }
inline __m256i add16(__m256i a, __m256i b) { return _mm256_add_epi16(a, b); }
inline __m256i weigh_over(__m256i image, __m256i w, __m256i black, __m256i inverse)
{
    return _mm256_adds_epu16(_mm256_mullo_epi16(image, w), _mm256_mullo_epi16(black, inverse));
}
#endif

// The constants of one call in 16-bit lanes.
struct lanes128 {
    __m128i one, c255, rPlus1, factors, half, black, blackWords;
};

// Per-pixel weights of eight alpha words (pixel order within each 128-bit
// lane): the general rows (r + 1)(A + 1) in 16 bits, the a255 rows
// (A + 1) << 6.
template <bool A255>
__m128i weights(const lanes128& c, __m128i alpha)
{
    if constexpr (A255)
        return _mm_slli_epi16(_mm_add_epi16(alpha, c.one), 6);
    else
        return _mm_mullo_epi16(_mm_add_epi16(alpha, c.one), c.rPlus1);
}

#ifdef __AVX2__
struct lanes256 {
    __m256i one, c255, rPlus1, factors, half, black, blackWords;
};

template <bool A255>
__m256i weights(const lanes256& c, __m256i alpha)
{
    if constexpr (A255)
        return _mm256_slli_epi16(_mm256_add_epi16(alpha, c.one), 6);
    else
        return _mm256_mullo_epi16(_mm256_add_epi16(alpha, c.one), c.rPlus1);
}
#endif

// Eight pixels per 128-bit lane: converted bytes t (buffer order) over the
// old bytes d; byte j belongs to pixel j / 2 in both byte orders.
template <bool A255, class L, class V>
V mix_bytes(const L& c, V t, V d, V alpha)
{
    const V w = weights<A255>(c, alpha);
    const V z = zeros(t);
    const V lo = mix_words(lo8(t, d), lo8(d, z), lo16(w, w), c.factors, c.half);
    const V hi = mix_words(hi8(t, d), hi8(d, z), hi16(w, w), c.factors, c.half);
    return pack(lo, hi);
}

// Y216 over black at region alpha 255: t in YUY2 byte order; words
// converted (A + 1) + black8 (255 - A), pixels 0-3 then 4-7 of each lane.
template <class L, class V>
void weigh_words(const L& c, V t, V alpha, V inverse, V& lo, V& hi)
{
    const V z = zeros(t);
    const V w = add16(alpha, c.one);
    lo = weigh_over(lo8(t, z), lo16(w, w), c.blackWords, lo16(inverse, inverse));
    hi = weigh_over(hi8(t, z), hi16(w, w), c.blackWords, hi16(inverse, inverse));
}

// ---- the kernel -----------------------------------------------------------------

template <Isa Level, Op O, Depth D, bool A255>
struct rgb_buffer_kernel {
    static_assert(Level != Isa::sse2, "the mixing needs SSSE3");
    static_assert(D == Depth::bytes || (O == Op::move && A255), "Y216 rows move at region alpha 255 only");
#if !defined(__AVX2__)
    static_assert(Level != Isa::avx2, "AVX2 rows live in units built for AVX2");
#endif
    static constexpr size_t kPixelBytes = D == Depth::bytes ? 2 : 4;

    const uint8_t* block;
    rows128 k;
    __m128i order; // UYVY into the buffer's byte order (Y216: YUY2)
    lanes128 c;
#if defined(__AVX2__)
    rows256 k2;
    lanes256 c2;
#endif

    static const uint8_t* block_of(const IMAGE* pDestination)
    {
        return Level == Isa::avx2 ? qv_get_bgr_to_yuv_constants_avx2_asm(&pDestination->format)
                                  : qv_get_bgr_to_yuv_constants_sse2_asm(&pDestination->format);
    }
    static const qv_bgr_to_yuv_block::offsets& offsets()
    {
        return Level == Isa::avx2 ? qv_bgr_to_yuv_block::kAvx2 : qv_bgr_to_yuv_block::kSse2;
    }

    rgb_buffer_kernel(const IMAGE* pDestination, uint32_t regionAlpha)
        : block(block_of(pDestination)), k(block, offsets())
#if defined(__AVX2__)
          ,
          k2(block)
#endif
    {
        const bool uyvy = D == Depth::bytes && pDestination->format.colorFormat == QV_FORMAT_UYVY;
        order = _mm_load_si128(
            reinterpret_cast<const __m128i*>(qv_xyzy_buffer_sse3s_asm_constants.bytes + (uyvy ? 0 : 16)));
        const qv_bgr_to_yuv_block::offsets& o = offsets();
        c.one = _mm_set1_epi16(1);
        c.c255 = _mm_set1_epi16(255);
        c.rPlus1 = _mm_adds_epi16(_mm_set1_epi16(static_cast<short>(regionAlpha)), c.one);
        c.factors = at16(block, A255 ? o.byte_pair_8 : o.byte_pair_2);
        c.half = at16(block, o.half_round);
        // Black follows the buffer's own range test, as the references do
        // (the block's black row goes by the coefficient row, colour space
        // modulo 6, which differs for codes past 5). The test is spelt out:
        // the inline member would leave a weak symbol in this unit.
        const uint8_t luma = pDestination->format.colorSpace == ITUR_BT601_5_FULL_RANGE ? 0 : 16;
        c.black = uyvy ? _mm_set1_epi16(static_cast<short>(128 | luma << 8))
                       : _mm_set1_epi16(static_cast<short>(luma | 128 << 8));
        c.blackWords = _mm_unpacklo_epi8(c.black, _mm_setzero_si128());
#if defined(__AVX2__)
        c2 = {_mm256_broadcastsi128_si256(c.one),    _mm256_broadcastsi128_si256(c.c255),
              _mm256_broadcastsi128_si256(c.rPlus1), _mm256_broadcastsi128_si256(c.factors),
              _mm256_broadcastsi128_si256(c.half),   _mm256_broadcastsi128_si256(c.black),
              _mm256_broadcastsi128_si256(c.blackWords)};
#endif
    }

    struct cursor {
        uint8_t* d;
        const uint8_t* s;
        uint32_t n;
        void advance(uint32_t pixels)
        {
            d += kPixelBytes * pixels;
            s += 4 * size_t{pixels};
            n -= pixels;
        }
    };

    // Eight pixels in the buffer's order (16 bytes) and their alpha words.
    void convert8(const bgr8& a, __m128i& t, __m128i& alpha) const
    {
        __m128i second;
        convert16<Level, Order::uyvy, rgb_buffer_kernel>(k, a, a, t, second, order);
        t = _mm_shuffle_epi8(t, order);
        alpha = _mm_srli_epi16(a.ra, 8);
    }

    // The first `pixels` (2, 4 or 8) of the result, out to the buffer at d.
    template <bool Aligned, bool Stream>
    void put8(uint8_t* d, __m128i t, __m128i alpha, uint32_t pixels) const
    {
        constexpr Store kStore = Stream ? Store::stream : Aligned ? Store::aligned : Store::unaligned;
        if constexpr (D == Depth::bytes) {
            // Adds come here with eight pixels only; their pairs mix on their own.
            __m128i old = c.black;
            if constexpr (O == Op::add)
                old = load16<Aligned>(d);
            const __m128i r = mix_bytes<A255>(c, t, old, alpha);
            if (pixels == 8) {
                store16<kStore>(d, r);
            } else {
                const int32_t v = _mm_cvtsi128_si32(r);
                std::memcpy(d, &v, 4);
            }
        } else {
            __m128i lo, hi;
            weigh_words(c, t, alpha, _mm_subs_epu16(c.c255, alpha), lo, hi);
            if (pixels == 8) {
                store16<kStore>(d, lo);
                store16<kStore>(d + 16, hi);
            } else if (pixels == 4) {
                store16<Aligned ? Store::aligned : Store::unaligned>(d, lo);
            } else {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(d), lo);
            }
        }
    }

    // One pair from exactly its 8 source bytes; an add reads exactly its
    // 4 buffer bytes.
    void pair(cursor& p) const
    {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p.s));
        const bgr8 a = widen(k, split4<Level>(k, v), _mm_setzero_si128());
        __m128i t, alpha;
        convert8(a, t, alpha);
        if constexpr (D == Depth::bytes && O == Op::add) {
            int32_t old;
            std::memcpy(&old, p.d, 4);
            const int32_t out = _mm_cvtsi128_si32(mix_bytes<A255>(c, t, _mm_cvtsi32_si128(old), alpha));
            std::memcpy(p.d, &out, 4);
        } else {
            put8<false, false>(p.d, t, alpha, 2);
        }
        p.advance(2);
    }

    // Four pixels (the Y216 head: 16 buffer bytes, aligned).
    void four(cursor& p) const
    {
        const bgr8 a = widen(k, split4<Level>(k, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.s))),
                             _mm_setzero_si128());
        __m128i t, alpha;
        convert8(a, t, alpha);
        put8<true, false>(p.d, t, alpha, 4);
        p.advance(4);
    }

    template <bool AlignedLoads, bool Aligned, bool Stream>
    void eight(cursor& p) const
    {
        const bgr8 a = widen(k, split4<Level>(k, load16<AlignedLoads>(p.s)),
                             split4<Level>(k, load16<AlignedLoads>(p.s + 16)));
        __m128i t, alpha;
        convert8(a, t, alpha);
        put8<Aligned, Stream>(p.d, t, alpha, 8);
        p.advance(8);
    }

    // Sixteen pixels from 64 source bytes, 128-bit registers.
    template <bool AlignedLoads, bool Aligned, bool Stream>
    void sixteen(uint8_t* d, const uint8_t* s) const
    {
        const bgr8 a =
            widen(k, split4<Level>(k, load16<AlignedLoads>(s)), split4<Level>(k, load16<AlignedLoads>(s + 16)));
        const bgr8 b =
            widen(k, split4<Level>(k, load16<AlignedLoads>(s + 32)), split4<Level>(k, load16<AlignedLoads>(s + 48)));
        __m128i t0, t1;
        convert16<Level, Order::uyvy, rgb_buffer_kernel>(k, a, b, t0, t1, order);
        put8<Aligned, Stream>(d, _mm_shuffle_epi8(t0, order), _mm_srli_epi16(a.ra, 8), 8);
        put8<Aligned, Stream>(d + 8 * kPixelBytes, _mm_shuffle_epi8(t1, order), _mm_srli_epi16(b.ra, 8), 8);
    }

#if defined(__AVX2__)
    template <bool Aligned, bool Stream>
    static void store32(uint8_t* d, __m256i v)
    {
        if constexpr (Stream)
            _mm256_stream_si256(reinterpret_cast<__m256i*>(d), v);
        else if constexpr (Aligned)
            _mm256_store_si256(reinterpret_cast<__m256i*>(d), v);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), v);
    }

    // Thirty-two pixels, 256-bit registers. The conversion leaves each
    // register's quarters as pixels 0-3, 8-11 | 4-7, 12-15 (of its 16), and
    // the alpha words in the same order, so the mixing runs in that order:
    // old bytes are put into it, results back out of it. Y216 words widen
    // lane by lane straight into pixel order.
    template <bool AlignedLoads, bool Aligned, bool Stream>
    void thirty_two_avx2(uint8_t* d, const uint8_t* s) const
    {
        const bgr16x2 a = widen256(k2, load32<AlignedLoads>(s), load32<AlignedLoads>(s + 32));
        const bgr16x2 b = widen256(k2, load32<AlignedLoads>(s + 64), load32<AlignedLoads>(s + 96));
        const __m256i y = _mm256_packus_epi16(luma256(k2, a), luma256(k2, b));
        auto sums = [](__m256i x, __m256i z) {
            return _mm256_hadd_epi16(_mm256_srli_epi16(x, 1), _mm256_srli_epi16(z, 1));
        };
        const __m256i sb = sums(a.b, b.b), sg = sums(a.g, b.g), sr = sums(a.r, b.r);
        __m256i u = _mm256_add_epi16(_mm256_mulhi_epu16(sb, k2.bu), k2.chroma);
        u = _mm256_sub_epi16(_mm256_sub_epi16(u, _mm256_mulhi_epu16(sg, k2.gu)), _mm256_mulhi_epu16(sr, k2.ru));
        __m256i v = _mm256_add_epi16(_mm256_mulhi_epu16(sr, k2.bu), k2.chroma);
        v = _mm256_sub_epi16(_mm256_sub_epi16(v, _mm256_mulhi_epu16(sg, k2.gv)), _mm256_mulhi_epu16(sb, k2.bv));
        const __m256i uv = _mm256_packus_epi16(_mm256_srai_epi16(u, 5), _mm256_srai_epi16(v, 5));
        const __m256i chroma = _mm256_unpacklo_epi8(uv, _mm256_unpackhi_epi64(uv, uv));
        const __m256i row = _mm256_broadcastsi128_si256(order);
        const __m256i t[2] = {_mm256_shuffle_epi8(_mm256_unpacklo_epi8(chroma, y), row),
                              _mm256_shuffle_epi8(_mm256_unpackhi_epi8(chroma, y), row)};
        const __m256i alpha[2] = {_mm256_srli_epi16(a.ra, 8), _mm256_srli_epi16(b.ra, 8)};
        for (int h = 0; h < 2; ++h) {
            uint8_t* out = d + 16 * kPixelBytes * h;
            if constexpr (D == Depth::bytes) {
                __m256i old = c2.black;
                if constexpr (O == Op::add)
                    old = _mm256_permute4x64_epi64(load32<Aligned>(out), _MM_SHUFFLE(3, 1, 2, 0));
                const __m256i r =
                    _mm256_permute4x64_epi64(mix_bytes<A255>(c2, t[h], old, alpha[h]), _MM_SHUFFLE(3, 1, 2, 0));
                store32<Aligned, Stream>(out, r);
            } else {
                __m256i lo, hi;
                weigh_words(c2, t[h], alpha[h], _mm256_subs_epu16(c2.c255, alpha[h]), lo, hi);
                store32<Aligned, Stream>(out, lo);
                store32<Aligned, Stream>(out + 32, hi);
            }
        }
    }
#endif

    template <bool AlignedLoads, bool Aligned, bool Stream>
    void thirty_two(cursor& p) const
    {
        if constexpr (Level == Isa::avx2) {
#if defined(__AVX2__)
            _mm_prefetch(reinterpret_cast<const char*>(p.s + 256), _MM_HINT_NTA);
            _mm_prefetch(reinterpret_cast<const char*>(p.s + 320), _MM_HINT_NTA);
            thirty_two_avx2<AlignedLoads, Aligned, Stream>(p.d, p.s);
#endif
        } else {
            for (int h = 0; h < 2; ++h) {
                _mm_prefetch(reinterpret_cast<const char*>(p.s + 64 * h + 256), _MM_HINT_NTA);
                sixteen<AlignedLoads, Aligned, Stream>(p.d + 16 * kPixelBytes * h, p.s + 64 * h);
            }
        }
        p.advance(32);
    }

    // The line-aligned bulk: moves stream it, adds store it in place.
    template <bool AlignedLoads>
    void bulk(cursor& p) const
    {
        while (p.n >= 32)
            thirty_two<AlignedLoads, true, O == Op::move>(p);
        while (p.n >= 8)
            eight<AlignedLoads, true, false>(p);
    }

    void row(cursor p) const
    {
        if (!at<2 * kPixelBytes>(p.d)) {
            // No pair step reaches an aligned position from here.
            while (p.n >= 32)
                thirty_two<false, false, false>(p);
            while (p.n >= 8)
                eight<false, false, false>(p);
            while (p.n >= 2)
                pair(p);
            return;
        }
        if (!at<64>(p.d) && p.n >= 8) {
            while (!at<16>(p.d))
                pair(p);
            if constexpr (D == Depth::bytes) {
                while (p.n >= 8 && !at<64>(p.d))
                    eight<false, true, false>(p);
            } else {
                while (p.n >= 4 && !at<64>(p.d))
                    four(p);
            }
        }
        // Past the head d is on a line whenever 32 pixels remain; Y216 rows
        // read their source unaligned throughout.
        constexpr uintptr_t kLoadAlign = Level == Isa::avx2 ? 32 : 16;
        if (D == Depth::bytes && at<kLoadAlign>(p.s))
            bulk<D == Depth::bytes>(p);
        else
            bulk<false>(p);
        while (p.n >= 2)
            pair(p);
    }

    static void run(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
    {
        const uint32_t width = pDestination->format.dimension.width;
        const uint32_t height = pDestination->format.dimension.height;
        if (width != 0 && height != 0) {
            const rgb_buffer_kernel kernel(pDestination, regionAlpha);
            const ptrdiff_t dstStride = pDestination->planeStride[0], srcStride = pSource->planeStride[0];
            // Formed only for a height above 0: (h - 1) strides would wrap at 0.
            auto* d = static_cast<uint8_t*>(pDestination->pvPlane[0]) + static_cast<ptrdiff_t>(height - 1) * dstStride;
            const auto* s = static_cast<const uint8_t*>(pSource->pvPlane[0]);
            for (uint32_t y = 0; y < height; ++y, d -= dstStride, s += srcStride)
                kernel.row({d, s, width & ~1u});
        }
        // The streamed lines are visible on return.
        _mm_sfence();
        if constexpr (Level == Isa::avx2) {
#if defined(__AVX2__)
            _mm256_zeroupper();
#endif
        }
    }
};

} // namespace qv_rgb_buffer_rows
} // namespace
