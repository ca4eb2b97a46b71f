// The division descale of the whole-factor down-conversion, AVX2 row: the
// sums widened, multiplied by the single-precision reciprocal, rounded by
// +0.5 and truncated as the reference's scalar steps (no contraction), 32
// destination pixels a step.
#include "qv_image_resize/qv_scale_packed/asm/qv_convert_buffer_descale_avx2_body.h"

namespace {

inline uint8_t scalar(uint32_t v, float divisor)
{
    // Adding 0.5 before the truncating cast rounds to nearest: with a divisor of 1/3, a sum of 100
    // gives 33 and 101 gives 34.
    const uint32_t r = static_cast<uint32_t>(static_cast<float>(v) * divisor + 0.5f);
    return static_cast<uint8_t>(r > 255 ? 255 : r);
}

} // namespace

QV_SCALE_BUFFER_ROW(qv_convert_buffer_to_nv12_descale_16u8u_avx2_asm)
{
    const float divisorL = 1.0f / static_cast<float>(scaling);
    // Chroma sums cover two buffer rows, twice what a luma sum covers, so the reciprocal is
    // halved: with scaling 6, rows of 600 and 600 give 1200 / 12 = 100.
    const float divisorC = 0.5f / static_cast<float>(scaling);
    const __m256 dl = _mm256_set1_ps(divisorL), dc = _mm256_set1_ps(divisorC), half = _mm256_set1_ps(0.5f);
    auto scale = [&](__m256i x, bool chroma) {
        const __m256 d = chroma ? dc : dl;
        const __m256i zero = _mm256_setzero_si256();
        auto one = [&](__m256i w) {
            return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(w), d), half));
        };
        // Zero-extension keeps sums above 32767 positive. Unpack and pack both work within 128-bit
        // lanes, so the sixteen results come back in input order. The pack saturates at 32767,
        // which leaves values above 255 for the byte pack in the shared body to clamp.
        return _mm256_packs_epi32(one(_mm256_unpacklo_epi16(x, zero)), one(_mm256_unpackhi_epi16(x, zero)));
    };
    auto pair = [&](const uint8_t* r0, const uint8_t* r1, uint8_t* l0, uint8_t* l1, uint8_t* c, uint32_t x) {
        const auto* a = reinterpret_cast<const uint16_t*>(r0) + 2 * x;
        const auto* b = reinterpret_cast<const uint16_t*>(r1) + 2 * x;
        l0[x] = scalar(a[0], divisorL);
        l0[x + 1] = scalar(a[2], divisorL);
        l1[x] = scalar(b[0], divisorL);
        l1[x + 1] = scalar(b[2], divisorL);
        c[x] = scalar(uint32_t{a[1]} + b[1], divisorC);
        c[x + 1] = scalar(uint32_t{a[3]} + b[3], divisorC);
    };
    qv_descale_avx2::descale(pDestination, pSource, scale, pair);
}
