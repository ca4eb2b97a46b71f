// The SSSE3 rows of the DV inverse quantiser and weights. One unit holds an
// instruction set's rows: its name gives them their compiler options.

#include "qv_dv/asm/qv_dv_iq_walk.h"
#include "qv_dv/qv_dv_encode_rows.h"
#include "qv_dv_weight_loop.h"

#include <tmmintrin.h>

// Steps by one 16-bit multiply, weights by the 32-bit products rounded and
// narrowed. Blocks of at most 10 levels touch only the four rows their scan
// can reach there.
namespace {
namespace inverse_quantize_block_dv_16s {

inline void iq_row(int16_t* b, const int16_t* m, const uint16_t* w)
{
    const __m128i c = _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(m)));
    const __m128i wv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm_mulhrs_epi16(c, wv));
}

} // namespace inverse_quantize_block_dv_16s
} // namespace

void qv_inverse_quantize_block_dv_16s_sse3s_asm(int16_t* psBlock, uint32_t numLevels, uint32_t qno,
                                                uint32_t classNumber, uint32_t mo)
{
    using namespace inverse_quantize_block_dv_16s;
    qv_dv_iq::dv_block<iq_row>(psBlock, numLevels, qno, classNumber, mo);
}

// Row qv_weight_block_15bits_dv100_16s_sse3s_asm (qv_dv_weight_loop.h).
namespace {
namespace weight_block_15bits_dv100_16s {
constexpr QuovantSoftware::dv_encode::DV100Weights kWeights = QuovantSoftware::dv_encode::make_dv100_weights();
} // namespace weight_block_15bits_dv100_16s
} // namespace

void qv_weight_block_15bits_dv100_16s_sse3s_asm(int16_t* psBlocks, uint32_t* pMaxAbsACLevels,
                                               QuovantSoftware::eDV100WeightingType type, uint32_t numBlocks)
{
    using namespace weight_block_15bits_dv100_16s;
    for (uint32_t k = 0; k < numBlocks; ++k)
        pMaxAbsACLevels[k] = qv_dv_weight::weight_block<qv_dv_weight::Isa::ssse3>(psBlocks + 64 * k, kWeights.v[type & 3]);
}

// Row qv_weight_block_15bits_dv_16s_sse3s_asm (qv_dv_weight_loop.h).
namespace {
namespace weight_block_15bits_dv_16s {
constexpr QuovantSoftware::dv_encode::Weights kWeights = QuovantSoftware::dv_encode::make_weights();
} // namespace weight_block_15bits_dv_16s
} // namespace

void qv_weight_block_15bits_dv_16s_sse3s_asm(int16_t* psBlock, uint32_t* pMaxAbsACLevel, uint32_t mode)
{
    using namespace weight_block_15bits_dv_16s;
    *pMaxAbsACLevel = qv_dv_weight::weight_block<qv_dv_weight::Isa::ssse3>(psBlock, kWeights.v[mode & 1]);
}
