// The JPEG block encoder on AVX-512 VBMI2: the block put into zig-zag order
// by two word permutes, the non-zero coefficients found by one test each
// half and packed together by compression, so the code loop touches only
// them. Every non-zero AC is coded whatever numLevels says; the EOB is left
// out exactly when numLevels is 64. Blocks are 64-byte aligned.
#pragma once

#include "qv_codec/vlc/asm/qv_codec_vlc_skeleton.h"

#include <immintrin.h>

namespace {

struct ZigZagWords {
    alignas(64) int16_t v[64];
};
constexpr ZigZagWords kZigZagWords = [] {
    ZigZagWords z{};
    for (int k = 0; k < 64; ++k)
        z.v[k] = static_cast<int16_t>(kZigZag.v[k]);
    return z;
}();

template <bool Luma>
inline void encode_block_avx512(QV_ENCODE_VLC_CONTEXT* c, const int16_t* psBlock, uint32_t numLevels, int32_t* pDC)
{
    const AcCodes& ac = Luma ? kLumaAc : kChromaAc;
    encode_dc_part<Stream::jpeg, Luma, true>(c, psBlock, pDC);
    if (numLevels <= 1) {
        put<Stream::jpeg, true>(c, ac.code[1], ac.length[1]);
        return;
    }
    const __m512i lo = _mm512_load_si512(psBlock);
    const __m512i hi = _mm512_load_si512(psBlock + 32);
    const __m512i z0 = _mm512_permutex2var_epi16(lo, _mm512_load_si512(kZigZagWords.v), hi);
    const __m512i z1 = _mm512_permutex2var_epi16(lo, _mm512_load_si512(kZigZagWords.v + 32), hi);
    const uint32_t m0 = static_cast<uint32_t>(_mm512_test_epi16_mask(z0, z0)) & ~1u;
    const uint32_t m1 = static_cast<uint32_t>(_mm512_test_epi16_mask(z1, z1));
    alignas(64) int16_t packed[64];
    _mm512_store_si512(packed, _mm512_maskz_compress_epi16(m0, z0));
    _mm512_store_si512(packed + 32, _mm512_maskz_compress_epi16(m1, z1));
    uint64_t mask = m0 | static_cast<uint64_t>(m1) << 32;
    const int16_t* next = packed;
    const int16_t* const secondHalf = packed + 32;
    const uint32_t firstCount = static_cast<uint32_t>(__builtin_popcount(m0));
    uint32_t last = 0, taken = 0;
    while (mask != 0) {
        const uint32_t idx = static_cast<uint32_t>(__builtin_ctzll(mask));
        mask &= mask - 1;
        if (taken++ == firstCount)
            next = secondHalf;
        int32_t v = *next++;
        v = v > 1023 ? 1023 : (v < -1023 ? -1023 : v);
        uint32_t run = idx - last - 1;
        for (; run >= 16; run -= 16)
            put<Stream::jpeg, true>(c, ac.code[0], ac.length[0]);
        const uint32_t s = size_of(v);
        const uint32_t item = 2 + 16 * (s - 1) + run;
        put<Stream::jpeg, true>(c, static_cast<uint32_t>(ac.code[item]) << s | value_bits(v, s), ac.length[item] + s);
        last = idx;
    }
    if (numLevels != 64)
        put<Stream::jpeg, true>(c, ac.code[1], ac.length[1]);
}

} // namespace
