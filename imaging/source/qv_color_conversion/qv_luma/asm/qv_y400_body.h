// The packed 4:2:2 to Y400 rows' streaming walk, written once over the lane
// operations of each vector width: two shuffles gather the luma of two
// vectors of source bytes into the low and the high half of one vector
// (for 256 bits in both lanes, then the 64-bit quarters put back in pixel
// order).
//
// Everything sits in an unnamed namespace: each instruction-set unit
// compiles its own copy. The 256-bit part exists only in units built for it.
#pragma once

#include "qv_color_conversion/qv_luma/qv_luma_rows.h"

#include "qv_color_conversion/asm/qv_streaming_row_loop.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

#include <immintrin.h>

namespace {
namespace qv_y400 {

using namespace qv_streaming;
using namespace qv_packed_422;

// Both tables are indexed 0 for UYVY and 1 for YUY2, as to_y400 selects them. gather ORs the two
// shuffled vectors, so each pattern has to leave zeros in the half the other fills.
inline constexpr pattern kLow[2] = {luma_pattern(kUYVY, false), luma_pattern(kYUY2, false)};
inline constexpr pattern kHigh[2] = {luma_pattern(kUYVY, true), luma_pattern(kYUY2, true)};

inline __m128i pattern_bytes(const pattern& p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.bytes)); }

// SSSE3: source loads aligned where the source row is.
struct V128 {
    using T = __m128i;
    static constexpr uint32_t kBytes = 16;
    static T table(const pattern& p) { return pattern_bytes(p); }
    static bool aligned_loads(const unsigned char* s) { return on<16>(s); }
    template <bool Aligned>
    static T load(const unsigned char* p)
    {
        return Aligned ? _mm_load_si128(reinterpret_cast<const __m128i*>(p))
                       : _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    // a supplies the first 8 pixels and b the next 8: 32 source bytes become 16 luma bytes.
    static T gather(T a, T b, T low, T high) { return _mm_or_si128(_mm_shuffle_epi8(a, low), _mm_shuffle_epi8(b, high)); }
    static void stream(void* d, T v) { _mm_stream_si128(static_cast<__m128i*>(d), v); }
    static void storeu(void* d, T v) { _mm_storeu_si128(static_cast<__m128i*>(d), v); }
    static __m128i low_half(T v) { return v; }
    static void leave() { _mm_empty(); }
};

#ifdef __AVX2__
// AVX2: source loads unaligned.
struct V256 {
    using T = __m256i;
    static constexpr uint32_t kBytes = 32;
    // The 256-bit byte shuffle works within each 128-bit lane, so both lanes need the same 16-byte
    // table.
    static T table(const pattern& p) { return _mm256_broadcastsi128_si256(pattern_bytes(p)); }
    // Always false, in keeping with load, which ignores its template argument and never needs
    // alignment.
    static bool aligned_loads(const unsigned char*) { return false; }
    template <bool>
    static T load(const unsigned char* p)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    static T gather(T a, T b, T low, T high)
    {
        const T mixed = _mm256_or_si256(_mm256_shuffle_epi8(a, low), _mm256_shuffle_epi8(b, high));
        // After the OR the quarters hold pixels 0-7, 16-23, 8-15 and 24-31, because each lane took
        // half from a and half from b. Picking quarters 0, 2, 1, 3 restores pixel order.
        return _mm256_permute4x64_epi64(mixed, _MM_SHUFFLE(3, 1, 2, 0));
    }
    static void stream(void* d, T v) { _mm256_stream_si256(static_cast<__m256i*>(d), v); }
    static void storeu(void* d, T v) { _mm256_storeu_si256(static_cast<__m256i*>(d), v); }
    // The lower lane of a broadcast table is the original 16-byte table, which lets the 8-pixel
    // step use 128-bit code at either width.
    static __m128i low_half(T v) { return _mm256_castsi256_si128(v); }
    // Clears the upper vector halves so that SSE code running afterwards pays no transition
    // penalty.
    static void leave() { _mm256_zeroupper(); }
};
#endif

// The source advances 2 bytes per pixel and the destination 1, so the two pointers drift apart
// along a row and their alignments must be judged separately.
template <class V>
struct cursor : plane_cursor<2, 1> {
    typename V::T low, high;
    bool uyvy;
};

template <class V>
struct ops {
    using Cursor = cursor<V>;
    // 32 pixels for V128 (64 bytes read, 32 written) and 64 for V256 (128 read, 64 written).
    static constexpr uint32_t kMainPixels = 2 * V::kBytes;
    // At 1 byte per pixel, a destination on an even address is at most 14 bytes, hence 14 pixels,
    // short of a 16-byte boundary.
    static constexpr uint32_t kPrologueMinimum = 14;
    using prologue = stages<stage<2, 16>, stage<8, 64>>;
    using rest = steps<8, 2>;

    // Steps write an even number of bytes, so a row starting on an odd address would never become
    // aligned.
    static bool aligned_row(const Cursor& c) { return on<2>(c.d); }
    static bool streams(const Cursor&) { return true; }
    static bool aligned_loads(const Cursor& c) { return V::aligned_loads(c.s); }
    // 256 bytes ahead is four main blocks for V128 but two for V256. A prefetch past the end of
    // the image does not fault.
    static void prefetch(const Cursor& c) { _mm_prefetch(reinterpret_cast<const char*>(c.s + 256), _MM_HINT_NTA); }

    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        for (int half = 0; half < 2; ++half) {
            // Source offsets grow twice as fast as destination offsets: for V256 the second half
            // reads from byte 64 and writes from byte 32.
            const unsigned char* s = c.s + 2 * V::kBytes * half;
            const typename V::T luma = V::gather(V::template load<AlignedLoads>(s),
                                                 V::template load<AlignedLoads>(s + V::kBytes), c.low, c.high);
            unsigned char* d = c.d + V::kBytes * half;
            if constexpr (Stream)
                V::stream(d, luma);
            else
                V::storeu(d, luma);
        }
    }

    template <uint32_t Pixels>
    static void step(Cursor& c)
    {
        if constexpr (Pixels == 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.s));
            // The low pattern gathers the 8 luma bytes at the bottom, and storel writes only those
            // 8, leaving the bytes after them untouched.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(c.d), _mm_shuffle_epi8(v, V::low_half(c.low)));
        } else {
            static_assert(Pixels == 2);
            c.d[0] = c.s[c.uyvy ? 1 : 0];
            c.d[1] = c.s[c.uyvy ? 3 : 2];
        }
    }

    static void finish()
    {
        // Orders the streaming stores before any later store, then leaves the vector state as V
        // requires.
        _mm_sfence();
        V::leave();
    }
};

// Chooses the shuffle tables once per call, loads them into the cursor and hands the walk to
// stream_rows. Any source format but UYVY is read as YUY2, and the destination's dimensions set
// how much of the source is read.
template <class V>
void to_y400(const IMAGE* pDestination, const IMAGE* pSource)
{
    const bool uyvy = pSource->format.colorFormat == QV_FORMAT_UYVY;
    cursor<V> c{{static_cast<const unsigned char*>(pSource->pvPlane[0]),
                 static_cast<unsigned char*>(pDestination->pvPlane[0]), pSource->planeStride[0],
                 pDestination->planeStride[0]},
                V::table(kLow[uyvy ? 0 : 1]),
                V::table(kHigh[uyvy ? 0 : 1]),
                uyvy};
    stream_rows<ops<V>>(c, pDestination->format.dimension.width, pDestination->format.dimension.height);
}

} // namespace qv_y400
} // namespace
