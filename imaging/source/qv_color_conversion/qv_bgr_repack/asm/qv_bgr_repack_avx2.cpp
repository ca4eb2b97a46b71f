// The AVX2 rows of the BGR and BGRX repacking (BGR to BGRX with 255 as the
// fourth byte, and back). One unit holds an instruction set's rows: its name
// gives them their compiler options; each row's own steps sit in a namespace
// of its name, which the row opens.

#include "qv_color_conversion/qv_bgr_repack/qv_bgr_repack_rows.h"

#include "qv_color_conversion/asm/qv_vector_ops.h"
#include "qv_color_conversion/qv_bgr_repack/asm/qv_bgr_repack_walk.h"

#include <cstring>

// BGR to BGRX, AVX2 row: 8 pixels a vector, each lane loaded with the 12
// source bytes of its four pixels (the upper lane from 8 bytes on, so that
// no load reaches past the 24 bytes of the vector), spread by one in-lane
// shuffle and given 255 as every fourth byte by an OR. 32 pixels a step,
// then 8-, 4-, 2- and 1-pixel steps that read and write nothing past the
// row. Streams only when the call does (qv_store_choice.h): this row is
// cheap enough that a frame which fits the cache converts faster with
// ordinary stores, and the destination stays there for its reader.
namespace {
namespace convert_bgr_to_bgrx_8u {

struct spreads {
    __m256i eight;  // lower lane: source bytes 0-11; upper lane: bytes 4-15 of its load
    __m128i four;   // one lane: bytes 0-11
    __m256i opaque; // 255 in every fourth byte
};

spreads make_spreads()
{
    spreads k;
    k.eight = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, //
                               4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
    k.four = _mm256_castsi256_si128(k.eight);
    k.opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    return k;
}

// 8 pixels from the 24 bytes at s: bytes 0-15 in the lower lane, 8-23 in
// the upper one.
inline __m256i eight(const uint8_t* s, const spreads& k)
{
    const __m256i v =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s))),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8)), 1);
    return _mm256_or_si256(_mm256_shuffle_epi8(v, k.eight), k.opaque);
}

template <bool Stream>
void main_steps(uint8_t*& d, const uint8_t*& s, uint32_t& n, const spreads& k)
{
    // Written out: as a loop, GCC keeps it one and its counter costs a
    // third of the step.
    for (; n >= 32; n -= 32, d += 128, s += 96) {
        if constexpr (!Stream) {
            // The two destination lines four steps on: an ordinary store
            // to a line not yet in the cache first waits for the line.
            _mm_prefetch(reinterpret_cast<const char*>(d + 256), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(d + 320), _MM_HINT_T0);
        }
        qv_vectors::v256::store<Stream>(d, eight(s, k));
        qv_vectors::v256::store<Stream>(d + 32, eight(s + 24, k));
        qv_vectors::v256::store<Stream>(d + 64, eight(s + 48, k));
        qv_vectors::v256::store<Stream>(d + 96, eight(s + 72, k));
    }
}

// 4 pixels: 12 source bytes (never 16: the row may end there).
inline void four(uint8_t*& d, const uint8_t*& s, const spreads& k)
{
    uint32_t hi;
    std::memcpy(&hi, s + 8, 4);
    const __m128i v = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)),
                                         _mm_cvtsi32_si128(static_cast<int>(hi)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                     _mm_or_si128(_mm_shuffle_epi8(v, k.four), _mm256_castsi256_si128(k.opaque)));
    d += 16;
    s += 12;
}

inline void one(uint8_t*& d, const uint8_t*& s)
{
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    d[3] = 255;
    d += 4;
    s += 3;
}

void row(uint8_t* d, const uint8_t* s, uint32_t n, const spreads& k, bool stream)
{
    if (stream && (reinterpret_cast<uintptr_t>(d) & 3) == 0) {
        // At most 1 + 2 + 4 pixels bring the destination to 32 bytes.
        while ((reinterpret_cast<uintptr_t>(d) & 31) != 0 && n > 0)
            if ((reinterpret_cast<uintptr_t>(d) & 15) == 0 && n >= 4)
                four(d, s, k), n -= 4;
            else
                one(d, s), n -= 1;
        main_steps<true>(d, s, n, k);
    } else {
        main_steps<false>(d, s, n, k);
    }
    for (; n >= 8; n -= 8, d += 32, s += 24)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), eight(s, k));
    for (; n >= 4; n -= 4)
        four(d, s, k);
    for (; n > 0; --n)
        one(d, s);
}

} // namespace convert_bgr_to_bgrx_8u
} // namespace

void qv_convert_bgr_to_bgrx_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace convert_bgr_to_bgrx_8u;
    const spreads k = make_spreads();
    repack_rows(
        pDestination, pSource, [&k](uint8_t* d, const uint8_t* s, uint32_t n, bool stream) { row(d, s, n, k, stream); },
        false);
}

// BGRX to BGR, AVX2 row: 32 pixels a step, the fourth bytes dropped by
// in-lane shuffles, each vector's 24 bytes brought together by a dword
// permute, and three whole destination vectors blended out of four; the
// rest of a row in 8-pixel steps and single pixels, which read and write
// nothing past the row. Streams only when the call does (qv_store_choice.h)
// and the row's destination is on 32 bytes.
namespace {
namespace convert_bgrx_to_bgr_8u {

struct orders {
    __m256i pack;  // in each lane: its four pixels' 12 bytes first, then zeros
    __m256i to[4]; // source vector k's 24 bytes to where its destination vectors take them
};

orders make_orders()
{
    orders o;
    o.pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, //
                              0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    // After the shuffle dwords 0-2 and 4-6 hold the 24 bytes (3 and 7 are
    // zero). Vector 0 fills dwords 0-5 of destination 0; vector 1 dwords 6-7
    // of destination 0 and 0-3 of destination 1; vector 2 dwords 4-7 of
    // destination 1 and 0-1 of destination 2; vector 3 dwords 2-7 of
    // destination 2.
    o.to[0] = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 3);
    o.to[1] = _mm256_setr_epi32(2, 4, 5, 6, 3, 3, 0, 1);
    o.to[2] = _mm256_setr_epi32(5, 6, 3, 3, 0, 1, 2, 4);
    o.to[3] = _mm256_setr_epi32(3, 3, 0, 1, 2, 4, 5, 6);
    return o;
}

inline __m256i packed(const uint8_t* s, const orders& o, int k)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    return _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(v, o.pack), o.to[k]);
}

template <bool Stream>
void main_steps(uint8_t*& d, const uint8_t*& s, uint32_t& n, const orders& o)
{
    for (; n >= 32; n -= 32, d += 96, s += 128) {
        const __m256i a = packed(s, o, 0), b = packed(s + 32, o, 1);
        const __m256i c = packed(s + 64, o, 2), e = packed(s + 96, o, 3);
        qv_vectors::v256::store<Stream>(d, _mm256_blend_epi32(a, b, 0xC0));
        qv_vectors::v256::store<Stream>(d + 32, _mm256_blend_epi32(b, c, 0xF0));
        qv_vectors::v256::store<Stream>(d + 64, _mm256_blend_epi32(c, e, 0xFC));
    }
}

void row(uint8_t* d, const uint8_t* s, uint32_t n, const orders& o, bool stream)
{
    if (stream && (reinterpret_cast<uintptr_t>(d) & 31) == 0)
        main_steps<true>(d, s, n, o);
    else
        main_steps<false>(d, s, n, o);
    for (; n >= 8; n -= 8, d += 24, s += 32) {
        const __m256i v = packed(s, o, 0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(v));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), _mm256_extracti128_si256(v, 1));
    }
    for (; n > 0; --n, d += 3, s += 4) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    }
}

} // namespace convert_bgrx_to_bgr_8u
} // namespace

void qv_convert_bgrx_to_bgr_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace convert_bgrx_to_bgr_8u;
    const orders o = make_orders();
    repack_rows(
        pDestination, pSource, [&o](uint8_t* d, const uint8_t* s, uint32_t n, bool stream) { row(d, s, n, o, stream); },
        false);
}
