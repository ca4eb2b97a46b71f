// I420 to P01X chroma, AVX-512 BW+VL row: 16 pairs a 64-byte store, each
// 32-bit lane U x 256 + V x 16777216 (bytes 0, U, 0, V); the head to 64 bytes
// and the tail are one masked step each, whose masked loads read only the
// bytes of the pairs they write.
#include "qv_color_conversion/qv_from_420/qv_from_420_rows.h"

#include "qv_color_conversion/qv_from_420/asm/qv_row_pairs.h"

#include <immintrin.h>

namespace {

using qv_from_420_rows::on;
using qv_from_420_rows::plane_row;

__m512i lanes(__m128i u, __m128i v)
{
    return _mm512_or_si512(_mm512_slli_epi32(_mm512_cvtepu8_epi32(u), 8),
                           _mm512_slli_epi32(_mm512_cvtepu8_epi32(v), 24));
}

// n of 1 to 16 pairs.
void masked_step(uint8_t*& d, const uint8_t*& u, const uint8_t*& v, uint32_t n)
{
    const __mmask16 mask = static_cast<__mmask16>((1u << n) - 1u);
    const __m128i a = _mm_maskz_loadu_epi8(mask, u), b = _mm_maskz_loadu_epi8(mask, v);
    _mm512_mask_storeu_epi32(d, mask, lanes(a, b));
    d += 4 * n;
    u += n;
    v += n;
}

template <bool Stream>
void step16(uint8_t*& d, const uint8_t*& u, const uint8_t*& v)
{
    _mm_prefetch(reinterpret_cast<const char*>(u + 256), _MM_HINT_NTA);
    const __m512i x = lanes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(v)));
    if (Stream)
        _mm512_stream_si512(reinterpret_cast<__m512i*>(d), x);
    else
        _mm512_storeu_si512(d, x);
    d += 64;
    u += 16;
    v += 16;
}

void row(uint8_t* d, const uint8_t* u, const uint8_t* v, uint32_t m)
{
    if (!on<4>(d)) {
        for (; m >= 16; m -= 16)
            step16<false>(d, u, v);
    } else {
        const uint32_t head = static_cast<uint32_t>((64 - reinterpret_cast<uintptr_t>(d) % 64) % 64 / 4);
        if (head != 0 && head <= m) {
            masked_step(d, u, v, head);
            m -= head;
        }
        if (on<64>(d))
            for (; m >= 16; m -= 16)
                step16<true>(d, u, v);
    }
    for (; m >= 16; m -= 16)
        step16<false>(d, u, v);
    if (m != 0)
        masked_step(d, u, v, m);
}

} // namespace

void qv_convert_i420_to_p01x_chroma_8u16u_avx512bwvl_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t pairs = pDestination->format.dimension.width / 2;
    uint32_t k = 0;
    for (uint32_t n = pDestination->format.dimension.height; n >= 2; n -= 2, ++k)
        row(plane_row(pDestination, 1, k), plane_row(pSource, 1, k), plane_row(pSource, 2, k), pairs);
    _mm_sfence();
    _mm256_zeroupper();
}
