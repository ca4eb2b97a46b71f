// I420 to P01X chroma, AVX2 row: U V bytes interleaved, widened with zero
// extension and shifted into the high byte of each word.
#include "qv_color_conversion/qv_from_420/qv_from_420_rows.h"

#include "qv_color_conversion/qv_from_420/asm/qv_p01x_chroma.h"

#include <immintrin.h>

namespace {

// Turns separate U and V byte planes into interleaved words with the sample in the high byte. The
// entry point gives convert_p01x these steps of 16 and 4 pairs, which share one cursor. Each step
// moves it by 4 destination bytes and one U and one V byte per pair, so steps can follow one
// another directly.
struct p01x_avx2 {
    static __m256i widen(__m128i bytes) { return _mm256_slli_epi16(_mm256_cvtepu8_epi16(bytes), 8); }

    template <bool Stream>
    static void step16(qv_from_420_rows::chroma_cursor& c)
    {
        // A prefetch never faults, so it may point past the plane's end.
        _mm_prefetch(reinterpret_cast<const char*>(c.u + 256), _MM_HINT_NTA);
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.u));
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.v));
        // Interleaving within 128 bits before widening keeps the order: a holds pairs 0 to 7, b
        // pairs 8 to 15. U 0x12 and V 0x34 become bytes 00 12 00 34.
        const __m256i a = widen(_mm_unpacklo_epi8(u, v)), b = widen(_mm_unpackhi_epi8(u, v));
        // Streaming needs c.d on 32 bytes.
        if (Stream) {
            _mm256_stream_si256(reinterpret_cast<__m256i*>(c.d), a);
            _mm256_stream_si256(reinterpret_cast<__m256i*>(c.d + 32), b);
        } else {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(c.d), a);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(c.d + 32), b);
        }
        c.d += 64;
        c.u += 16;
        c.v += 16;
    }

    template <bool Aligned>
    static void step4(qv_from_420_rows::chroma_cursor& c)
    {
        // Four bytes from each plane make 4 pairs, 16 bytes of output.
        const __m128i u = _mm_cvtsi32_si128(static_cast<int>(qv_from_420_rows::load32(c.u)));
        const __m128i v = _mm_cvtsi32_si128(static_cast<int>(qv_from_420_rows::load32(c.v)));
        const __m128i out = _mm_slli_epi16(_mm_cvtepu8_epi16(_mm_unpacklo_epi8(u, v)), 8);
        if (Aligned)
            _mm_store_si128(reinterpret_cast<__m128i*>(c.d), out);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c.d), out);
        c.d += 16;
        c.u += 4;
        c.v += 4;
    }
};

} // namespace

void qv_convert_i420_to_p01x_chroma_8u16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_from_420_rows::convert_p01x<p01x_avx2>(pDestination, pSource);
    // One fence after the last row orders all the streamed stores before later ones.
    _mm_sfence();
    _mm256_zeroupper();
}
