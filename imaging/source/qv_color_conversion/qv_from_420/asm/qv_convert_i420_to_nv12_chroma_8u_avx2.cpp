// I420 to NV12 chroma, AVX2 row: 32 pairs a step, two byte unpacks of U and
// V put back in order by a quarter permute.
#include "qv_color_conversion/qv_from_420/qv_from_420_rows.h"

#include "qv_color_conversion/qv_from_420/asm/qv_420_chroma_ops.h"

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
