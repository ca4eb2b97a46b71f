// The SSE4.1 rows of the DV100 inverse quantiser and the DV weights. One unit
// holds an instruction set's rows: its name gives them their compiler options.

#include "qv_dv/asm/qv_dv_iq_walk.h"
#include "qv_dv/qv_dv_encode_rows.h"
#include "qv_dv_weight_loop.h"

#include <smmintrin.h>

// Four 32-bit products per multiply, rounded, shifted and cut to 16 bits.
// Blocks of at most 10 levels touch rows 0-3 only.
namespace {
namespace inverse_quantize_block_dv100_16s {

inline __m128i scale4(__m128i c16, __m128i w16, __m128i q)
{
    const __m128i m = _mm_mullo_epi32(_mm_cvtepu16_epi32(w16), q);
    const __m128i p = _mm_add_epi32(_mm_mullo_epi32(_mm_cvtepi16_epi32(c16), m), _mm_set1_epi32(16));
    return _mm_and_si128(_mm_srai_epi32(p, 5), _mm_set1_epi32(0xFFFF));
}

inline void iq_row(int16_t* b, const uint16_t* w, __m128i q)
{
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i wv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
    const __m128i lo = scale4(c, wv, q);
    const __m128i hi = scale4(_mm_srli_si128(c, 8), _mm_srli_si128(wv, 8), q);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm_packus_epi32(lo, hi));
}

struct rows {
    static __m128i step(uint32_t qStep) { return _mm_set1_epi32(static_cast<int>(qStep)); }
    static void row(int16_t* b, const uint16_t* w, __m128i q) { iq_row(b, w, q); }
};

} // namespace inverse_quantize_block_dv100_16s
} // namespace

void qv_inverse_quantize_block_dv100_16s_sse41_asm(int16_t* psBlock, uint32_t numLevels,
                                                   QuovantSoftware::eDV100WeightingType type, uint32_t qStep)
{
    using namespace inverse_quantize_block_dv100_16s;
    qv_dv_iq::dv100_block<rows>(psBlock, numLevels, type, qStep);
}

// Row qv_weight_block_15bits_dv100_16s_sse41_asm (qv_dv_weight_loop.h).
namespace {
namespace weight_block_15bits_dv100_16s {
constexpr QuovantSoftware::dv_encode::DV100Weights kWeights = QuovantSoftware::dv_encode::make_dv100_weights();
} // namespace weight_block_15bits_dv100_16s
} // namespace

void qv_weight_block_15bits_dv100_16s_sse41_asm(int16_t* psBlocks, uint32_t* pMaxAbsACLevels,
                                               QuovantSoftware::eDV100WeightingType type, uint32_t numBlocks)
{
    using namespace weight_block_15bits_dv100_16s;
    for (uint32_t k = 0; k < numBlocks; ++k)
        pMaxAbsACLevels[k] = qv_dv_weight::weight_block<qv_dv_weight::Isa::sse41>(psBlocks + 64 * k, kWeights.v[type & 3]);
}

// Row qv_weight_block_15bits_dv_16s_sse41_asm (qv_dv_weight_loop.h).
namespace {
namespace weight_block_15bits_dv_16s {
constexpr QuovantSoftware::dv_encode::Weights kWeights = QuovantSoftware::dv_encode::make_weights();
} // namespace weight_block_15bits_dv_16s
} // namespace

void qv_weight_block_15bits_dv_16s_sse41_asm(int16_t* psBlock, uint32_t* pMaxAbsACLevel, uint32_t mode)
{
    using namespace weight_block_15bits_dv_16s;
    *pMaxAbsACLevel = qv_dv_weight::weight_block<qv_dv_weight::Isa::sse41>(psBlock, kWeights.v[mode & 1]);
}
