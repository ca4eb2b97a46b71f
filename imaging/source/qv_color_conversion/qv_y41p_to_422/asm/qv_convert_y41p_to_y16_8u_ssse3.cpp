// Y41P to Y16, SSSE3 row: one byte gather per group (luma Y0-Y3, then C0
// and C4 of U, then of V), chroma doubled bytewise and averaged with itself
// shifted by one byte, the next block's first samples gathered into the top
// bytes.
#include "qv_color_conversion/qv_y41p_to_422/qv_y41p_to_422_rows.h"

#include "qv_color_conversion/qv_y41p_to_422/asm/qv_y41p_ops.h"

namespace {

using namespace qv_y41p_rows;

// Index 08 picks a byte that is zero: only the low 8 (or 4) bytes were loaded.
alignas(16) constexpr uint8_t qv_y41p_to_y16_const[32] = {
    0x01, 0x03, 0x05, 0x07, 0x00, 0x04, 0x02, 0x06, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08,
    0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x02,
};

void block(uint8_t* d, const uint8_t* s, const uint8_t* next, bool stream)
{
    const __m128i gather = _mm_load_si128(reinterpret_cast<const __m128i*>(qv_y41p_to_y16_const));
    const __m128i place = _mm_load_si128(reinterpret_cast<const __m128i*>(qv_y41p_to_y16_const + 16));
    const uint8_t* t = s + kGroupBytes;
    const __m128i a = _mm_shuffle_epi8(load64(s), gather), b = _mm_shuffle_epi8(load64(t), gather);
    const __m128i luma = _mm_unpacklo_epi64(_mm_unpacklo_epi32(a, load32(s + 8)), _mm_unpacklo_epi32(b, load32(t + 8)));
    // C0 C4 D0 D4 of U in bytes 0-3, of V in 4-7; doubled: U in 0-7, V in 8-15.
    const __m128i own = _mm_unpacklo_epi16(_mm_srli_si128(a, 4), _mm_srli_si128(b, 4));
    const __m128i doubled = _mm_unpacklo_epi8(own, own);
    // The right neighbour of the last pair: the next block's first samples,
    // or the block's own second samples at the end of the row.
    const __m128i after = next ? load32(next) : _mm_cvtsi32_si128(t[4] | t[6] << 16);
    const __m128i shifted = _mm_or_si128(_mm_and_si128(_mm_srli_si128(doubled, 1), _mm_set_epi8(0, -1, -1, -1, -1, -1, -1, -1, 0, -1, -1, -1, -1, -1, -1, -1)),
                                         _mm_shuffle_epi8(after, place));
    const __m128i chroma = _mm_avg_epu8(doubled, shifted);
    if (stream) {
        store<true>(d, luma);
        store<true>(d + 16, chroma);
    } else {
        store<false>(d, luma);
        store<false>(d + 16, chroma);
    }
}

} // namespace

void qv_convert_y41p_to_y16_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    to_y16(pDestination, pSource, &block);
}
