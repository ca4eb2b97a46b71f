// The row walk every title SIMD row shares: a per-row prologue that brings
// the destination to a 64-byte line, 16-pixel blocks on whole lines, then
// 4-pixel blocks and single pixels; rows whose destination does not start
// on a 4-byte boundary go through an unaligned path. The store policy is
// the parameter: temporal rows store aligned and prefetch the destination,
// streaming rows write each line with non-temporal stores.
//
// Internal linkage throughout: each instruction-set unit gets its own copy,
// compiled with that unit's options only.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <immintrin.h>

namespace {

enum class Stores { temporal, streaming };

// The instruction-set levels of the ops, one list for all the families,
// since a unit holds the rows of several.
enum class Isa { sse2, ssse3, sse41, avx2 };

// A source alignment known when the loops are built.
template <bool Aligned>
struct source_alignment {
    static constexpr bool value = Aligned;
};

inline size_t misaligned(const void* p, size_t n)
{
    return reinterpret_cast<uintptr_t>(p) & (n - 1);
}

inline __m128i load4(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

inline void store4(uint8_t* p, __m128i v)
{
    const int32_t x = _mm_cvtsi128_si32(v);
    std::memcpy(p, &x, 4);
}

inline __m128i load16(const uint8_t* p, bool aligned)
{
    return aligned ? _mm_load_si128(reinterpret_cast<const __m128i*>(p))
                   : _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

#if defined(__AVX2__)
// Two 32-byte results, pixels 0-7 and 8-15, as the four 16-byte vectors a
// sixteen() step gives back.
inline void four_quarters(__m256i a, __m256i b, __m128i (&out)[4])
{
    out[0] = _mm256_castsi256_si128(a);
    out[1] = _mm256_extracti128_si256(a, 1);
    out[2] = _mm256_castsi256_si128(b);
    out[3] = _mm256_extracti128_si256(b, 1);
}

// A 32-byte shuffle control, the same in both 128-bit lanes.
struct byte_spread_table {
    alignas(32) uint8_t b[32];
    __m256i load() const { return _mm256_load_si256(reinterpret_cast<const __m256i*>(b)); }
};

// The alpha bytes (offset 3) of pixels first and first + 1 of a lane, each
// a zero-extended word over four words.
constexpr byte_spread_table spread_alpha_words(unsigned first)
{
    byte_spread_table t{};
    for (unsigned i = 0; i < 32; ++i) {
        const unsigned pixel = first + (i % 16) / 8;
        t.b[i] = i % 2 == 0 ? static_cast<uint8_t>(4 * pixel + 3) : 0x80;
    }
    return t;
}

// The alpha bytes of a 128-bit lane's pixels 0, 1 (Lo) and 2, 3 (Hi), each
// spread as a word over its pixel's four words.
inline constexpr byte_spread_table kAlphaWordsLo = spread_alpha_words(0);
inline constexpr byte_spread_table kAlphaWordsHi = spread_alpha_words(2);
#endif

// Ops gives kSourceBytes, one(d, s) for one pixel and four(d, s,
// sourceAligned, destinationAligned) for four pixels, returning their
// destination bytes (the adds read the title through d with the width and
// alignment of the store). Ops may give its own block16(d, s,
// sourceAligned) for the aligned 16-pixel step, which then stores itself,
// sixteen_wide(d, s, out) computing that step's two 32-byte vectors, or
// sixteen(d, s, sourceAligned, out) computing its four 16-byte ones.
template <Stores Policy, class Ops>
inline void title_block16(const Ops& ops, uint8_t* d, const uint8_t* s, bool sourceAligned)
{
    constexpr size_t sb = Ops::kSourceBytes;
    _mm_prefetch(reinterpret_cast<const char*>(s + 256), _MM_HINT_NTA);
    if constexpr (Policy == Stores::temporal)
        _mm_prefetch(reinterpret_cast<const char*>(d + 256), _MM_HINT_T1);
    if constexpr (requires { ops.block16(d, s, sourceAligned); }) {
        static_assert(Policy == Stores::temporal, "wide blocks store with ordinary stores");
        ops.block16(d, s, sourceAligned);
    } else {
#if defined(__AVX2__)
        if constexpr (requires(__m256i (&w)[2]) { ops.sixteen_wide(d, s, w); }) {
            __m256i w[2];
            ops.sixteen_wide(d, s, w);
            for (size_t k = 0; k < 2; ++k) {
                if constexpr (Policy == Stores::streaming)
                    _mm256_stream_si256(reinterpret_cast<__m256i*>(d + 32 * k), w[k]);
                else
                    _mm256_store_si256(reinterpret_cast<__m256i*>(d + 32 * k), w[k]);
            }
            return;
        }
#endif
        __m128i v[4];
        if constexpr (requires { ops.sixteen(d, s, sourceAligned, v); })
            ops.sixteen(d, s, sourceAligned, v);
        else
            for (size_t k = 0; k < 4; ++k)
                v[k] = ops.four(d + 16 * k, s + 4 * sb * k, sourceAligned, true);
        for (size_t k = 0; k < 4; ++k) {
            if constexpr (Policy == Stores::streaming)
                _mm_stream_si128(reinterpret_cast<__m128i*>(d + 16 * k), v[k]);
            else
                _mm_store_si128(reinterpret_cast<__m128i*>(d + 16 * k), v[k]);
        }
    }
}

template <Stores Policy, class Ops>
inline void walk_title_rows(const IMAGE* pDestination, const IMAGE* pSource, const Ops& ops)
{
    constexpr size_t sb = Ops::kSourceBytes;
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    auto* dRow = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    const auto* sRow = static_cast<const uint8_t*>(pSource->pvPlane[0]);

    for (uint32_t y = 0; y < height; ++y, dRow += pDestination->planeStride[0], sRow += pSource->planeStride[0]) {
        uint8_t* d = dRow;
        const uint8_t* s = sRow;
        size_t n = width;

        if (misaligned(d, 4) != 0) {
            // Ordinary unaligned stores in both builds.
            for (; n >= 16; n -= 16, d += 64, s += 16 * sb) {
                _mm_prefetch(reinterpret_cast<const char*>(s + 256), _MM_HINT_NTA);
                _mm_prefetch(reinterpret_cast<const char*>(d + 256), _MM_HINT_T1);
                for (size_t k = 0; k < 4; ++k)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * k),
                                     ops.four(d + 16 * k, s + 4 * sb * k, false, false));
            }
            for (; n >= 4; n -= 4, d += 16, s += 4 * sb)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d), ops.four(d, s, false, false));
            for (; n > 0; --n, d += 4, s += sb)
                ops.one(d, s);
            continue;
        }

        if (misaligned(d, 64) != 0 && n >= 3) {
            for (; n > 0 && misaligned(d, 16) != 0; --n, d += 4, s += sb)
                ops.one(d, s);
            for (; n >= 4 && misaligned(d, 64) != 0; n -= 4, d += 16, s += 4 * sb)
                _mm_store_si128(reinterpret_cast<__m128i*>(d), ops.four(d, s, false, true));
        }
        // The loops are built once for each source alignment, so that no
        // aligned load can stand in for an unaligned one.
        auto bulk = [&](auto alignment) {
            constexpr bool sourceAligned = decltype(alignment)::value;
            for (; n >= 16; n -= 16, d += 64, s += 16 * sb)
                title_block16<Policy>(ops, d, s, sourceAligned);
            for (; n >= 4; n -= 4, d += 16, s += 4 * sb)
                _mm_store_si128(reinterpret_cast<__m128i*>(d), ops.four(d, s, sourceAligned, true));
        };
        if (misaligned(s, 16) == 0)
            bulk(source_alignment<true>{});
        else
            bulk(source_alignment<false>{});
        for (; n > 0; --n, d += 4, s += sb)
            ops.one(d, s);
    }
    if constexpr (requires { Ops::kWide; })
        _mm256_zeroupper();
    else
        _mm_empty();
    _mm_sfence();
}

} // namespace
