// Row qv_encode_vlc_block_ac_values_table1_mpeg2_16s_avx512vbmi2_asm: the
// block put into scan order by two word permutes (the scan's bytes widened
// by VBMI2 expanding loads), its non-zero coefficients
// found by one test each half. Every non-zero AC coefficient is coded when
// numLevels exceeds 1, whatever its value; blocks are 64-byte aligned.
// GCC 12's own AVX-512 header reads a deliberately undefined vector in some
// forms and then warns about it (its bug 105593).
#pragma GCC diagnostic ignored "-Wuninitialized"
#include "qv_codec/vlc/asm/qv_codec_vlc_mpeg2_ac_skeleton.h"

#include <immintrin.h>

namespace {
constexpr AcEncodeTable kAcCodes = ac_encode_table();
}

void qv_encode_vlc_block_ac_values_table1_mpeg2_16s_avx512vbmi2_asm(QV_ENCODE_VLC_CONTEXT* pCtx,
                                                                    const int16_t* psBlock, uint32_t numLevels,
                                                                    const uint8_t* pReorderTable)
{
    uint64_t mask = 0;
    alignas(64) int16_t scanned[64];
    if (numLevels > 1) {
        const __m512i lo = _mm512_load_si512(psBlock);
        const __m512i hi = _mm512_load_si512(psBlock + 32);
        // The scan's bytes widened to word indices by expanding loads.
        const __m512i i0 = _mm512_maskz_expandloadu_epi8(0x5555555555555555ull, pReorderTable);
        const __m512i i1 = _mm512_maskz_expandloadu_epi8(0x5555555555555555ull, pReorderTable + 32);
        const __m512i z0 = _mm512_permutex2var_epi16(lo, i0, hi);
        const __m512i z1 = _mm512_permutex2var_epi16(lo, i1, hi);
        _mm512_store_si512(scanned, z0);
        _mm512_store_si512(scanned + 32, z1);
        mask = (static_cast<uint64_t>(_mm512_test_epi16_mask(z0, z0)) |
                static_cast<uint64_t>(_mm512_test_epi16_mask(z1, z1)) << 32) &
               ~uint64_t{1};
    }
    encode_ac_nonzero(kAcCodes, pCtx, mask, scanned);
}
