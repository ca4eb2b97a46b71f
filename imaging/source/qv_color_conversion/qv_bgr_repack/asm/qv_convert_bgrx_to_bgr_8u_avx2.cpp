// BGRX to BGR, AVX2 row: 32 pixels a step, the fourth bytes dropped by
// in-lane shuffles, each vector's 24 bytes brought together by a dword
// permute, and three whole destination vectors blended out of four; the
// rest of a row in 8-pixel steps and single pixels, which read and write
// nothing past the row. Streams only when the call does (qv_store_choice.h)
// and the row's destination is on 32 bytes.
#include "qv_color_conversion/qv_bgr_repack/qv_bgr_repack_rows.h"

#include "qv_color_conversion/asm/qv_vector_ops.h"
#include "qv_color_conversion/qv_bgr_repack/asm/qv_bgr_repack_walk.h"

namespace {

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

} // namespace

void qv_convert_bgrx_to_bgr_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const orders o = make_orders();
    repack_rows(
        pDestination, pSource, [&o](uint8_t* d, const uint8_t* s, uint32_t n, bool stream) { row(d, s, n, o, stream); },
        false);
}
