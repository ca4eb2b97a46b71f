// The MPEG-2 DC encoder on SSE2: the code and its differential bits in one
// step, the cache emptied only when they would not fit (so it may be left
// full), its upper half stored big-endian by vector byte swaps.
#pragma once

#include "qv_codec/vlc/qv_codec_vlc_rows.h"

#include <emmintrin.h>

#include <cstdint>

namespace {

struct DcSizeCodes {
    uint16_t code[12];
    uint8_t length[12];
};
constexpr DcSizeCodes dc_size_codes(bool luma)
{
    DcSizeCodes t{};
    for (int s = 0; s < 12; ++s) {
        const auto& e = luma ? QuovantSoftware::codec::mpeg2_encode::LumaDcDifference[s]
                             : QuovantSoftware::codec::mpeg2_encode::ChromaDcDifference[s];
        t.code[s] = static_cast<uint16_t>(e.code);
        t.length[s] = static_cast<uint8_t>(e.codeLength);
    }
    return t;
}
constexpr DcSizeCodes kLumaDcSizes = dc_size_codes(true);
constexpr DcSizeCodes kChromaDcSizes = dc_size_codes(false);

// The upper 32 bits of the cache as four bytes in stream order.
inline void store_upper_half(QV_ENCODE_VLC_CONTEXT* c)
{
    __m128i v = _mm_cvtsi32_si128(static_cast<int>(c->readyBits >> 32));
    v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)); // bytes within words
    v = _mm_shufflelo_epi16(v, 0xE1);                              // the two words
    const int32_t w = _mm_cvtsi128_si32(v);
    __builtin_memcpy(c->pbDestination, &w, 4);
    c->pbDestination += 4;
    c->readyBits <<= 32;
    c->numBits += 32;
}

template <bool Luma>
inline void encode_dc_mpeg2(QV_ENCODE_VLC_CONTEXT* c, int32_t* pDcPredictor, const int16_t* psDcValue)
{
    const DcSizeCodes& t = Luma ? kLumaDcSizes : kChromaDcSizes;
    const int32_t diff = static_cast<int32_t>(static_cast<uint32_t>(*psDcValue) - static_cast<uint32_t>(*pDcPredictor));
    *pDcPredictor = *psDcValue;
    const uint32_t m = static_cast<uint32_t>(diff < 0 ? -static_cast<int64_t>(diff) : diff) & 2047;
    const uint32_t s = m == 0 ? 0 : 32 - static_cast<uint32_t>(__builtin_clz(m));
    const uint32_t value = diff > 0 ? m : (1u << s) - 1 - m;
    const uint32_t n = t.length[s] + s;
    if (n > c->numBits)
        store_upper_half(c);
    c->numBits -= n;
    c->readyBits |= static_cast<uint64_t>(static_cast<uint32_t>(t.code[s]) << s | value) << c->numBits;
}

} // namespace
