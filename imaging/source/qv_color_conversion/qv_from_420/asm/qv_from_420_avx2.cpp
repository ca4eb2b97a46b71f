// The AVX2 rows of the 4:2:0 (NV12, I420) to packed 4:2:2 conversions and of the chroma conversions
// between 4:2:0 layouts (NV12, I420, P01X). One unit holds an instruction set's rows: its name gives
// them their compiler options.

#include "qv_color_conversion/qv_from_420/qv_from_420_rows.h"

#include "qv_color_conversion/qv_from_420/asm/qv_p01x_chroma.h"
#include "qv_color_conversion/qv_from_420/asm/qv_from_420_packed_avx2.h"
#include "qv_color_conversion/qv_from_420/asm/qv_420_chroma_ops.h"

#include <immintrin.h>

// I420 to P01X chroma, AVX2 row: U V bytes interleaved, widened with zero
// extension and shifted into the high byte of each word.
namespace {

struct p01x_avx2 {
    static __m256i widen(__m128i bytes) { return _mm256_slli_epi16(_mm256_cvtepu8_epi16(bytes), 8); }

    template <bool Stream>
    static void step16(qv_from_420_rows::chroma_cursor& c)
    {
        _mm_prefetch(reinterpret_cast<const char*>(c.u + 256), _MM_HINT_NTA);
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.u));
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.v));
        const __m256i a = widen(_mm_unpacklo_epi8(u, v)), b = widen(_mm_unpackhi_epi8(u, v));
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
        qv_from_420_rows::p01x_step4<Aligned>(c, [](__m128i uv) { return _mm_slli_epi16(_mm_cvtepu8_epi16(uv), 8); });
    }
};

} // namespace

void qv_convert_i420_to_p01x_chroma_8u16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_from_420_rows::convert_p01x<p01x_avx2>(pDestination, pSource);
    _mm_sfence();
    _mm256_zeroupper();
}

void qv_convert_nv12_to_uyvy_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_from_420_rows::convert_packed_avx2<true, true>(pDestination, pSource);
}

void qv_convert_nv12_to_yuy2_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_from_420_rows::convert_packed_avx2<false, true>(pDestination, pSource);
}

void qv_convert_i420_to_uyvy_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_from_420_rows::convert_packed_avx2<true, false>(pDestination, pSource);
}

void qv_convert_i420_to_yuy2_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_from_420_rows::convert_packed_avx2<false, false>(pDestination, pSource);
}

// NV12 to I420 chroma, AVX2 row: 16 pairs a step, split by an in-lane byte
// shuffle and a quarter permute.
void qv_convert_nv12_to_i420_chroma_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const __m256i split = _mm256_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15, 0, 2, 4, 6, 8, 10,
                                           12, 14, 1, 3, 5, 7, 9, 11, 13, 15);
    chroma_rows(pDestination, pSource, pDestination, [&split](uint8_t* uv, uint8_t* u, uint8_t* v, uint32_t n) {
        uint32_t j = 0;
        for (; j + 16 <= n; j += 16) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(uv + 2 * j));
            // Quarters U0-7, V0-7, U8-15, V8-15 into U0-15, V0-15.
            const __m256i s = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(x, split), 0xD8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(u + j), _mm256_castsi256_si128(s));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(v + j), _mm256_extracti128_si256(s, 1));
        }
        for (; j < n; ++j) {
            u[j] = uv[2 * j];
            v[j] = uv[2 * j + 1];
        }
    });
    _mm256_zeroupper();
}

// I420 to NV12 chroma, AVX2 row: 32 pairs a step, two byte unpacks of U and
// V put back in order by a quarter permute.
void qv_convert_i420_to_nv12_chroma_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    chroma_rows(pDestination, pDestination, pSource, [](uint8_t* uv, const uint8_t* u, const uint8_t* v, uint32_t n) {
        uint32_t j = 0;
        for (; j + 32 <= n; j += 32) {
            const __m256i a = _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(u + j)), 0xD8);
            const __m256i b = _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + j)), 0xD8);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(uv + 2 * j), _mm256_unpacklo_epi8(a, b));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(uv + 2 * j + 32), _mm256_unpackhi_epi8(a, b));
        }
        for (; j < n; ++j) {
            uv[2 * j] = u[j];
            uv[2 * j + 1] = v[j];
        }
    });
    _mm256_zeroupper();
}
