// Packed 4:2:2 area reduction from 1:1 to 3:1, AVX2 row: the records re-laid
// so that one 256-bit load serves pairs k and k + 4 of a block of 8, 16
// pixels a step (two blocks as streaming stores when the row is at a 64-byte
// boundary); then 8-pixel steps and the recurrence finish the row.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_yxyz_1till3to1_body.h"

#include <immintrin.h>


// count pixels at most from pair 0 of the table (pSrc the window of its
// first record); returns count rounded down to 16, the pixels written.
uint32_t qv_scale_yxyz_row_down_horz_1till3to1_8u_avx2_asm(uint16_t* pDst, const uint8_t*& pSrc, uint32_t srcWidth,
                                                           uint32_t count, const int8_t* pSrcInc,
                                                           const sse3s::const_t* pTable)
{
    const __m256 scale = _mm256_set1_ps(1.0f / static_cast<float>(srcWidth));
    const __m256 half = _mm256_set1_ps(0.5f);
    uint8_t* out = reinterpret_cast<uint8_t*>(pDst);
    const uint32_t blocks = count / 16;
    const bool stream = (reinterpret_cast<uintptr_t>(out) & 63) == 0;
    const uint8_t* src = pSrc;
    for (uint32_t b = 0; b < blocks; ++b) {
        const uint8_t* w[8];
        for (int i = 0; i < 8; ++i) {
            w[i] = src;
            src += static_cast<uint8_t>(pSrcInc[8 * b + i]);
        }
        const __m256i* e = reinterpret_cast<const __m256i*>(pTable + 32 * b);
        __m256i r[4];
        for (int k = 0; k < 4; ++k) {
            const __m256i win = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w[k]))),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(w[k + 4])), 1);
            const __m256i* ek = e + 4 * k;
            const __m256i a = _mm256_madd_epi16(_mm256_shuffle_epi8(win, _mm256_load_si256(ek + 0)),
                                                _mm256_load_si256(ek + 2));
            const __m256i c = _mm256_madd_epi16(_mm256_shuffle_epi8(win, _mm256_load_si256(ek + 1)),
                                                _mm256_load_si256(ek + 3));
            const __m256 f = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(a, c)), scale), half);
            r[k] = _mm256_cvttps_epi32(f);
        }
        const __m256i lo = _mm256_packs_epi32(r[0], r[1]);
        const __m256i hi = _mm256_packs_epi32(r[2], r[3]);
        const __m256i bytes = _mm256_packus_epi16(lo, hi);
        // Pairs of blocks stream whole 64-byte lines; an odd last block does not.
        if (stream && (b + 1 < blocks || (b & 1) != 0))
            _mm256_stream_si256(reinterpret_cast<__m256i*>(out + 32 * b), bytes);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * b), bytes);
    }
    pSrc = src;
    return 16 * blocks;
}

QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_down_horz_1till3to1_8u_avx2_asm)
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
    RelaidTables<8, avx2::RepackConstants> tables;
    for (uint32_t y = 0; y < call.H; ++y)
        wide_row(call, tables, qv_scale_yxyz_row_down_horz_1till3to1_8u_avx2_asm, 16, dst_row(pDestination, y),
                 src_row(pSource, y));
    _mm_sfence();
}
