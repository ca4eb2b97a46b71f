// The shift descale of the whole-factor down-conversion, AVX2 row: each sum
// divided by its power-of-two total with rounding by one rounding high
// multiply (the two rows' chroma halved first), 32 destination pixels a step.
#include "qv_image_resize/qv_scale_packed/asm/qv_convert_buffer_descale_avx2_body.h"

namespace {

inline uint8_t clamp(uint32_t v) { return static_cast<uint8_t>(v > 255 ? 255 : v); }

} // namespace

QV_SCALE_BUFFER_ROW(qv_convert_buffer_to_nv12_descale_log2_16u8u_avx2_asm)
{
    if (scaling < 2) { // no shift to round by: the multiplier would not fit its lane
        qv_convert_buffer_to_nv12_descale_log2_16u8u_sse3s_asm(pDestination, pSource, scaling);
        return;
    }
    uint32_t shift = 0;
    for (uint32_t s = scaling; s > 1; s >>= 1)
        ++shift;
    const uint32_t round = scaling >> 1;
    // (x x m + 16384) >> 15 with m = 2^(15 - shift) is (x + total / 2) >> shift for x below 32768.
    const __m256i m = _mm256_set1_epi16(static_cast<int16_t>(1u << (15 - shift)));
    auto scale = [&](__m256i x, bool chroma) {
        return _mm256_mulhrs_epi16(chroma ? _mm256_srli_epi16(x, 1) : x, m);
    };
    auto pair = [&](const uint8_t* r0, const uint8_t* r1, uint8_t* l0, uint8_t* l1, uint8_t* c, uint32_t x) {
        const auto* a = reinterpret_cast<const uint16_t*>(r0) + 2 * x;
        const auto* b = reinterpret_cast<const uint16_t*>(r1) + 2 * x;
        l0[x] = clamp((a[0] + round) >> shift);
        l0[x + 1] = clamp((a[2] + round) >> shift);
        l1[x] = clamp((b[0] + round) >> shift);
        l1[x + 1] = clamp((b[2] + round) >> shift);
        c[x] = clamp((uint32_t{a[1]} + b[1] + 2 * round) >> (shift + 1));
        c[x + 1] = clamp((uint32_t{a[3]} + b[3] + 2 * round) >> (shift + 1));
    };
    qv_descale_avx2::descale(pDestination, pSource, scale, pair);
}
