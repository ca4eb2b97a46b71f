// NV12 to I420 chroma, AVX2 row: 16 pairs a step, split by an in-lane byte
// shuffle and a quarter permute.
#include "qv_color_conversion/qv_from_420/qv_from_420_rows.h"

#include "qv_color_conversion/qv_from_420/asm/qv_420_chroma_ops.h"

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
