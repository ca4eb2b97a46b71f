// I420 to NV12 chroma, AVX-512 BW+VL row: 32 pairs a step, U widened to
// words and V's bytes laid over their high halves; the rest of a row in one
// masked step.
// GCC 12 takes the undefined first operand its own 512-bit intrinsics
// start from for an uninitialised read.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "qv_color_conversion/qv_from_420/qv_from_420_rows.h"

#include "qv_color_conversion/qv_from_420/asm/qv_420_chroma_ops.h"

namespace {

void join32(uint8_t* uv, const uint8_t* u, const uint8_t* v, __mmask32 in, __mmask64 out)
{
    const __m512i a = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(in, u));
    const __m512i b = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(in, v));
    _mm512_mask_storeu_epi8(uv, out, _mm512_or_si512(a, _mm512_slli_epi16(b, 8)));
}

} // namespace

void qv_convert_i420_to_nv12_chroma_8u_avx512bwvl_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    chroma_rows(pDestination, pDestination, pSource, [](uint8_t* uv, const uint8_t* u, const uint8_t* v, uint32_t n) {
        uint32_t j = 0;
        for (; j + 32 <= n; j += 32)
            join32(uv + 2 * j, u + j, v + j, ~__mmask32{0}, ~__mmask64{0});
        if (const uint32_t m = n - j; m != 0)
            join32(uv + 2 * j, u + j, v + j, (__mmask32{1} << m) - 1, (__mmask64{1} << (2 * m)) - 1);
    });
    _mm256_zeroupper();
}
