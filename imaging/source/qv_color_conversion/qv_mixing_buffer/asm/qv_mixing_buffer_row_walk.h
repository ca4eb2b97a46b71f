// The row walk and the per-sample vector rules of the mixing-buffer rows,
// written once; every instruction-set unit instantiates them for its own
// level. Unnamed namespace: each unit keeps its own copy, compiled for its
// own instruction set, and nothing leaves it.
//
// Per row, a buffer position off the pixel pair (4 bytes, 8 for Y216) runs
// the whole row with unaligned stores: 32-pixel steps, 16-byte steps, pairs.
// Otherwise a position off a line with enough pixels left is brought to 16
// bytes by pairs and then to 64 by 16-byte steps with aligned stores; the
// main loop takes 32 pixels with aligned stores (streaming ones for the
// moves that stream, and their 16-byte steps after it too), then 16-byte
// steps, then pairs with ordinary stores. A pair goes through a small
// stack copy, so no step reads or writes a byte outside the row.
#pragma once

#include "qv_basic/qv_image_types.h"
#include "qv_color_conversion/qv_mixing_buffer_layout.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
namespace qv_mixing {

template <uintptr_t Alignment>
bool on(const void* p)
{
    return (reinterpret_cast<uintptr_t>(p) & (Alignment - 1)) == 0;
}

// ---- 128-bit and 256-bit registers alike ------------------------------------

inline __m128i load(const uint8_t* p, __m128i*) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
template <bool Aligned, bool Stream>
void store(uint8_t* p, __m128i v)
{
    if constexpr (Stream)
        _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
    else if constexpr (Aligned)
        _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
inline __m128i zero(__m128i*) { return _mm_setzero_si128(); }
inline __m128i widen_lo(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i widen_hi(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
inline __m128i high_half(__m128i v) { return _mm_srli_si128(v, 8); }
inline __m128i pack(__m128i lo, __m128i hi) { return _mm_packus_epi16(lo, hi); }
inline __m128i shuffle(__m128i v, __m128i pattern) { return _mm_shuffle_epi8(v, pattern); }
inline __m128i sub16(__m128i a, __m128i b) { return _mm_sub_epi16(a, b); }
inline __m128i add16(__m128i a, __m128i b) { return _mm_add_epi16(a, b); }
inline __m128i adds16(__m128i a, __m128i b) { return _mm_adds_epi16(a, b); }
inline __m128i addsu16(__m128i a, __m128i b) { return _mm_adds_epu16(a, b); }
inline __m128i times128(__m128i a) { return _mm_slli_epi16(a, 7); }
inline __m128i mulhrs(__m128i a, __m128i b) { return _mm_mulhrs_epi16(a, b); }
inline __m128i mullo(__m128i a, __m128i b) { return _mm_mullo_epi16(a, b); }
inline __m128i mulhiu(__m128i a, __m128i b) { return _mm_mulhi_epu16(a, b); }
inline __m128i is_zero16(__m128i a) { return _mm_cmpeq_epi16(a, _mm_setzero_si128()); }
inline __m128i and_not(__m128i mask, __m128i v) { return _mm_andnot_si128(mask, v); }
inline __m128i bits_and(__m128i a, __m128i b) { return _mm_and_si128(a, b); }
inline __m128i bits_or(__m128i a, __m128i b) { return _mm_or_si128(a, b); }
inline __m128i high_bytes_down(__m128i a) { return _mm_srli_epi16(a, 8); }
// 8 source bytes (4 pixels of an 8-bit order) where the widening pattern
// reads them: the low 8 bytes of the 128-bit register.
inline __m128i bytes8(const uint8_t* p, __m128i*) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }

#ifdef __AVX2__
inline __m256i load(const uint8_t* p, __m256i*) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
template <bool Aligned, bool Stream>
void store(uint8_t* p, __m256i v)
{
    if constexpr (Stream)
        _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v);
    else if constexpr (Aligned)
        _mm256_store_si256(reinterpret_cast<__m256i*>(p), v);
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
inline __m256i zero(__m256i*) { return _mm256_setzero_si256(); }
inline __m256i widen_lo(__m256i v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
inline __m256i widen_hi(__m256i v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
inline __m256i high_half(__m256i v) { return _mm256_srli_si256(v, 8); }
inline __m256i pack(__m256i lo, __m256i hi) { return _mm256_packus_epi16(lo, hi); }
inline __m256i shuffle(__m256i v, __m256i pattern) { return _mm256_shuffle_epi8(v, pattern); }
inline __m256i sub16(__m256i a, __m256i b) { return _mm256_sub_epi16(a, b); }
inline __m256i add16(__m256i a, __m256i b) { return _mm256_add_epi16(a, b); }
inline __m256i adds16(__m256i a, __m256i b) { return _mm256_adds_epi16(a, b); }
inline __m256i addsu16(__m256i a, __m256i b) { return _mm256_adds_epu16(a, b); }
inline __m256i times128(__m256i a) { return _mm256_slli_epi16(a, 7); }
inline __m256i mulhrs(__m256i a, __m256i b) { return _mm256_mulhrs_epi16(a, b); }
inline __m256i mullo(__m256i a, __m256i b) { return _mm256_mullo_epi16(a, b); }
inline __m256i mulhiu(__m256i a, __m256i b) { return _mm256_mulhi_epu16(a, b); }
inline __m256i is_zero16(__m256i a) { return _mm256_cmpeq_epi16(a, _mm256_setzero_si256()); }
inline __m256i and_not(__m256i mask, __m256i v) { return _mm256_andnot_si256(mask, v); }
inline __m256i bits_and(__m256i a, __m256i b) { return _mm256_and_si256(a, b); }
inline __m256i bits_or(__m256i a, __m256i b) { return _mm256_or_si256(a, b); }
inline __m256i high_bytes_down(__m256i a) { return _mm256_srli_epi16(a, 8); }
// 16 source bytes (8 pixels) split so each 128-bit lane holds its 8 bytes
// low, where the lane-wise widening pattern reads them.
inline __m256i bytes8(const uint8_t* p, __m256i*)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(v), _mm_srli_si128(v, 8), 1);
}
#endif

template <class V>
V broadcast(__m128i v);
template <>
inline __m128i broadcast<__m128i>(__m128i v) { return v; }
#ifdef __AVX2__
template <>
inline __m256i broadcast<__m256i>(__m128i v) { return _mm256_broadcastsi128_si256(v); }
#endif

inline __m128i row_of(const qv_mixing_buffer_layout::byte_order_block& block, int row)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(block.bytes + 16 * row));
}

// The widening row of a source order within a block, by format code.
inline int source_row(uint32_t colorFormat)
{
    return colorFormat == QV_FORMAT_UYVY ? 0 : colorFormat == QV_FORMAT_YVYU ? 2 : 1;
}

inline const qv_mixing_buffer_layout::byte_order_block& block_for(uint32_t bufferFormat)
{
    return bufferFormat == QV_FORMAT_UYVY ? qv_add_xyzy_to_uyvy_buffer_8u_sse3s_asm_constants
                                          : qv_add_xyzy_to_yuy2_buffer_8u_sse3s_asm_constants;
}

// Region alpha as the vector rows weigh it: its low 16 bits plus one with
// signed saturation, and 255 less it saturated at 0.
inline __m128i weight(uint32_t regionAlpha)
{
    return _mm_adds_epi16(_mm_set1_epi16(static_cast<short>(regionAlpha)), _mm_set1_epi16(1));
}
inline __m128i inverse_weight(uint32_t regionAlpha)
{
    return _mm_subs_epu16(_mm_set1_epi16(255), _mm_set1_epi16(static_cast<short>(regionAlpha)));
}

// ---- the row walk -------------------------------------------------------------

// Pointers of one row; a is the alpha row of the blends, else null.
struct cursor {
    uint8_t* d;
    const uint8_t* s;
    const uint8_t* a;
};

// Kernel gives: kBufferPixelBytes (2 or 4), kSourcePixelBytes (2 or 4),
// kPrologueMinimum, kStream, kPrefetchBuffer, and
// main<Aligned, Stream>(cursor) (32 pixels), mid<Aligned, Stream>(cursor)
// (16 buffer bytes), pair(cursor) (2 pixels, ordinary stores).
template <class Kernel>
struct walker {
    static constexpr uint32_t kMidPixels = 16 / Kernel::kBufferPixelBytes;

    static void advance(cursor& c, uint32_t pixels)
    {
        c.d += size_t{pixels} * Kernel::kBufferPixelBytes;
        c.s += size_t{pixels} * Kernel::kSourcePixelBytes;
        if (c.a)
            c.a += pixels;
    }

    template <bool Aligned, bool Stream>
    static void run_main(const Kernel& k, cursor& c, uint32_t& n)
    {
        while (n >= 32) {
            _mm_prefetch(reinterpret_cast<const char*>(c.s + 256), _MM_HINT_NTA);
            if constexpr (Kernel::kPrefetchBuffer)
                _mm_prefetch(reinterpret_cast<const char*>(c.d + 256), _MM_HINT_T1);
            k.template main<Aligned, Stream>(c);
            advance(c, 32);
            n -= 32;
        }
    }
    template <bool Aligned, bool Stream>
    static void run_mid(const Kernel& k, cursor& c, uint32_t& n)
    {
        while (n >= kMidPixels) {
            k.template mid<Aligned, Stream>(c);
            advance(c, kMidPixels);
            n -= kMidPixels;
        }
    }
    static void run_pairs(const Kernel& k, cursor& c, uint32_t& n)
    {
        while (n >= 2) {
            k.pair(c);
            advance(c, 2);
            n -= 2;
        }
    }

    static void row(const Kernel& k, cursor c, uint32_t n)
    {
        if (!on<2 * Kernel::kBufferPixelBytes>(c.d)) {
            run_main<false, false>(k, c, n);
            run_mid<false, false>(k, c, n);
            run_pairs(k, c, n);
            return;
        }
        if (!on<64>(c.d) && n >= Kernel::kPrologueMinimum) {
            while (!on<16>(c.d) && n >= 2) {
                k.pair(c);
                advance(c, 2);
                n -= 2;
            }
            while (!on<64>(c.d) && n >= kMidPixels) {
                k.template mid<true, false>(c);
                advance(c, kMidPixels);
                n -= kMidPixels;
            }
        }
        // With too few pixels for the prologue no step below runs but pairs.
        run_main<true, Kernel::kStream>(k, c, n);
        run_mid<true, Kernel::kStream>(k, c, n);
        run_pairs(k, c, n);
    }

    static void rows(const Kernel& k, const IMAGE* pDestination, const IMAGE* pSource, bool alphaPlane)
    {
        const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
        cursor c{static_cast<uint8_t*>(pDestination->pvPlane[0]), static_cast<const uint8_t*>(pSource->pvPlane[0]),
                 alphaPlane ? static_cast<const uint8_t*>(pSource->pvPlane[ALPHA_PLANE]) : nullptr};
        for (uint32_t y = 0; y < height; ++y) {
            row(k, c, width);
            c.d += pDestination->planeStride[0];
            c.s += pSource->planeStride[0];
            if (alphaPlane)
                c.a += pSource->planeStride[ALPHA_PLANE];
        }
    }
};

// A pair through stack copies: the 16-byte rule on zero-padded registers.
template <size_t BufferBytes, size_t SourceBytes, class Rule>
void pair_through_copies(const cursor& c, bool readBuffer, Rule rule)
{
    alignas(16) uint8_t d[16] = {}, s[16] = {}, a[16] = {};
    if (readBuffer)
        std::memcpy(d, c.d, BufferBytes);
    std::memcpy(s, c.s, SourceBytes);
    if (c.a)
        std::memcpy(a, c.a, 2);
    const __m128i r = rule(_mm_load_si128(reinterpret_cast<const __m128i*>(d)), s, a);
    _mm_store_si128(reinterpret_cast<__m128i*>(d), r);
    std::memcpy(c.d, d, BufferBytes);
}

} // namespace qv_mixing
} // namespace
