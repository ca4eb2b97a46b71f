// The AVX-512BW/VL rows of the chroma conversions between 4:2:0 layouts (NV12 and I420). One unit
// holds an instruction set's rows: its name gives them their compiler options. The P01X chroma row
// keeps a unit of its own (qv_convert_i420_to_p01x_chroma_8u16u_avx512bwvl.cpp), which a test
// compiles once more over portable stand-ins of its instructions.
// GCC 12 takes the undefined first operand its own 512-bit intrinsics
// start from for an uninitialised read.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "qv_color_conversion/qv_from_420/qv_from_420_rows.h"

#include "qv_color_conversion/qv_from_420/asm/qv_420_chroma_ops.h"

#include <immintrin.h>

// NV12 to I420 chroma, AVX-512 BW+VL row: 32 pairs a step as 16-bit words,
// whose low and high bytes the word-to-byte narrowing takes apart; the rest
// of a row in one masked step.
namespace {

void split32(const uint8_t* uv, uint8_t* u, uint8_t* v, __mmask64 in, __mmask32 out)
{
    const __m512i w = _mm512_maskz_loadu_epi8(in, uv);
    _mm256_mask_storeu_epi8(u, out, _mm512_cvtepi16_epi8(w));
    _mm256_mask_storeu_epi8(v, out, _mm512_cvtepi16_epi8(_mm512_srli_epi16(w, 8)));
}

} // namespace

void qv_convert_nv12_to_i420_chroma_8u_avx512bwvl_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    chroma_rows(pDestination, pSource, pDestination, [](uint8_t* uv, uint8_t* u, uint8_t* v, uint32_t n) {
        uint32_t j = 0;
        for (; j + 32 <= n; j += 32)
            split32(uv + 2 * j, u + j, v + j, ~__mmask64{0}, ~__mmask32{0});
        if (const uint32_t m = n - j; m != 0)
            split32(uv + 2 * j, u + j, v + j, (__mmask64{1} << (2 * m)) - 1, (__mmask32{1} << m) - 1);
    });
    _mm256_zeroupper();
}

// I420 to NV12 chroma, AVX-512 BW+VL row: 32 pairs a step, U widened to
// words and V's bytes laid over their high halves; the rest of a row in one
// masked step.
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
