// BGR to BGRX, AVX2 row: 8 pixels a vector, each lane loaded with the 12
// source bytes of its four pixels (the upper lane from 8 bytes on, so that
// no load reaches past the 24 bytes of the vector), spread by one in-lane
// shuffle and given 255 as every fourth byte by an OR. 32 pixels a step,
// then 8-, 4-, 2- and 1-pixel steps that read and write nothing past the
// row. Streams only when the call does (qv_store_choice.h): this row is
// cheap enough that a frame which fits the cache converts faster with
// ordinary stores, and the destination stays there for its reader.
#include "qv_color_conversion/qv_bgr_repack/qv_bgr_repack_rows.h"

#include "qv_color_conversion/asm/qv_vector_ops.h"
#include "qv_color_conversion/qv_bgr_repack/asm/qv_bgr_repack_walk.h"

#include <cstring>

namespace {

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

} // namespace

void qv_convert_bgr_to_bgrx_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const spreads k = make_spreads();
    repack_rows(
        pDestination, pSource, [&k](uint8_t* d, const uint8_t* s, uint32_t n, bool stream) { row(d, s, n, k, stream); },
        false);
}
