// Row qv_load_422_mcu_from_uyvy_mpeg2_8u_avx512bwvl_asm: four image rows a
// step, two to a 64-byte vector, and 64-byte stores of four block rows
// (psMCU[0] 64-byte aligned); the last one to three rows as the AVX2 row.
// GCC 12 takes the undefined first operand its own 512-bit intrinsics
// start from for an uninitialised read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "qv_codec/load_mcu/asm/qv_codec_load_mcu_avx2_skeleton.h"

namespace {

template <bool Aligned>
__m512i two_rows(const uint8_t* row, ptrdiff_t step)
{
    return _mm512_inserti64x4(_mm512_castsi256_si512(load256<Aligned>(row)), load256<Aligned>(row + step), 1);
}

// Luma words (lanes: row 0 pixels 0..7, 8..15, row 1 the same) and chroma
// words (lanes: U 0..3 and V 0..3, U 4..7 and V 4..7, of each row).
void uyvy_rows(__m512i v, __m512i& luma, __m512i& chroma)
{
    luma = _mm512_srli_epi16(v, 8);
    const __m512i c = _mm512_and_si512(v, _mm512_set1_epi16(0xFF));
    chroma = _mm512_packs_epi32(_mm512_and_si512(c, _mm512_set1_epi32(0xFFFF)), _mm512_srli_epi32(c, 16));
}

void store512(int16_t* p, __m512i v) { _mm512_store_si512(p, v); }

template <bool Aligned>
void four_rows_a_step(const QV_LOAD_MCU* p)
{
    int16_t* mcu = p->psMCU[0];
    const uint32_t height = p->height;
    const ptrdiff_t step = p->imageStep;
    const __m512i cbOrder = _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14);
    const __m512i crOrder = _mm512_setr_epi64(1, 3, 5, 7, 9, 11, 13, 15);
    uint32_t r = 0;
    for (; r + 4 <= height; r += 4) {
        const uint8_t* row = p->pbImage[0] + static_cast<ptrdiff_t>(r) * step;
        if (r + 4 < height)
            _mm_prefetch(reinterpret_cast<const char*>(row + 4 * step), _MM_HINT_NTA);
        __m512i la, ca, lb, cb;
        uyvy_rows(two_rows<Aligned>(row, step), la, ca);
        uyvy_rows(two_rows<Aligned>(row + 2 * step, step), lb, cb);
        store512(mcu + 8 * r, _mm512_shuffle_i64x2(la, lb, _MM_SHUFFLE(2, 0, 2, 0)));
        store512(mcu + 64 + 8 * r, _mm512_shuffle_i64x2(la, lb, _MM_SHUFFLE(3, 1, 3, 1)));
        store512(mcu + 256 + 8 * r, _mm512_permutex2var_epi64(ca, cbOrder, cb));
        store512(mcu + 320 + 8 * r, _mm512_permutex2var_epi64(ca, crOrder, cb));
    }
    mpeg2_uyvy_pairs<Aligned>(p, r);
}

} // namespace

void qv_load_422_mcu_from_uyvy_mpeg2_8u_avx512bwvl_asm(const QV_LOAD_MCU* pLoadMCU)
{
    if (aligned32(pLoadMCU))
        four_rows_a_step<true>(pLoadMCU);
    else
        four_rows_a_step<false>(pLoadMCU);
}
