// Packed 4:2:2 area reduction from 1:1 to 3:1, AVX-512 row: the records
// re-laid so that one 512-bit load serves pairs k, k + 4, k + 8 and k + 12 of
// a block of 16, 32 pixels a step (streamed when the row is at a 64-byte
// boundary); then 8-pixel steps and the recurrence finish the row.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_yxyz_1till3to1_body.h"

#include <immintrin.h>


// count pixels at most from pair 0 of the table (pSrc the window of its
// first record); returns count rounded down to 32, the pixels written.
uint32_t qv_scale_yxyz_row_down_horz_1till3to1_8u_avx512bwvl_asm(uint16_t* pDst, const uint8_t*& pSrc,
                                                                 uint32_t srcWidth, uint32_t count,
                                                                 const int8_t* pSrcInc, const sse3s::const_t* pTable)
{
    const __m512 scale = _mm512_set1_ps(1.0f / static_cast<float>(srcWidth));
    const __m512 half = _mm512_set1_ps(0.5f);
    uint8_t* out = reinterpret_cast<uint8_t*>(pDst);
    const uint32_t blocks = count / 32;
    const bool stream = (reinterpret_cast<uintptr_t>(out) & 63) == 0;
    const uint8_t* src = pSrc;
    for (uint32_t b = 0; b < blocks; ++b) {
        const uint8_t* w[16];
        for (int i = 0; i < 16; ++i) {
            w[i] = src;
            src += static_cast<uint8_t>(pSrcInc[16 * b + i]);
        }
        const __m512i* e = reinterpret_cast<const __m512i*>(pTable + 64 * b);
        __m512i r[4];
        for (int k = 0; k < 4; ++k) {
            __m512i win = _mm512_castsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w[k])));
            win = _mm512_inserti32x4(win, _mm_loadu_si128(reinterpret_cast<const __m128i*>(w[k + 4])), 1);
            win = _mm512_inserti32x4(win, _mm_loadu_si128(reinterpret_cast<const __m128i*>(w[k + 8])), 2);
            win = _mm512_inserti32x4(win, _mm_loadu_si128(reinterpret_cast<const __m128i*>(w[k + 12])), 3);
            const __m512i* ek = e + 4 * k;
            const __m512i a = _mm512_madd_epi16(_mm512_shuffle_epi8(win, _mm512_load_si512(ek + 0)),
                                                _mm512_load_si512(ek + 2));
            const __m512i c = _mm512_madd_epi16(_mm512_shuffle_epi8(win, _mm512_load_si512(ek + 1)),
                                                _mm512_load_si512(ek + 3));
            const __m512 f = _mm512_add_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_add_epi32(a, c)), scale), half);
            r[k] = _mm512_cvttps_epi32(f);
        }
        const __m512i lo = _mm512_packs_epi32(r[0], r[1]);
        const __m512i hi = _mm512_packs_epi32(r[2], r[3]);
        const __m512i bytes = _mm512_packus_epi16(lo, hi);
        if (stream)
            _mm512_stream_si512(reinterpret_cast<__m512i*>(out + 64 * b), bytes);
        else
            _mm512_storeu_si512(out + 64 * b, bytes);
    }
    pSrc = src;
    return 32 * blocks;
}

QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_down_horz_1till3to1_8u_avx512bwvl_asm)
{
    using namespace qv_till3_packed;
    if (pDestination->format.dimension.width > kMaxTableWidth) {
        qv_scale_yxyz_image_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    const PackedCall call(pDestination, pSource);
    if (!call.t.present()) {
        qv_scale_yxyz_image_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    RelaidTables<16, avx512bw::RepackConstants> tables;
    for (uint32_t y = 0; y < call.H; ++y)
        wide_row(call, tables, qv_scale_yxyz_row_down_horz_1till3to1_8u_avx512bwvl_asm, 32,
                 dst_row(pDestination, y), src_row(pSource, y));
    _mm_sfence();
}
