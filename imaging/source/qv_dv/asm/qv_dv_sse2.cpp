// The SSE2 rows of the DV block decoding, inverse quantisers and weights. One
// unit holds an instruction set's rows: its name gives them their compiler
// options.

#include "qv_dv_ac_decoder_loop.h"
#include "qv_dv/asm/qv_dv_iq_walk.h"
#include "qv_dv/qv_dv_encode_rows.h"
#include "qv_dv_weight_loop.h"

#include <emmintrin.h>

// The register-resident loop of qv_dv_ac_decoder_loop.h with plain shifts and
// masks. The code has no lane-parallel work: this row is the loop of the
// x86-64 baseline.
namespace {
namespace decode_ac_dv_16s {

struct ShiftOps {
    static bool escape(uint64_t acc) { return (acc >> 57) == 0x7F; }
    static uint32_t index1(uint64_t acc) { return static_cast<uint32_t>(acc >> 51) & 511; }
    static uint32_t escape_amp(uint64_t acc) { return static_cast<uint32_t>(acc >> 49) & 0xFF; }
};

} // namespace decode_ac_dv_16s
} // namespace

QuovantSoftware::eDVDecodeStatus qv_decode_ac_dv_16s_sse2_asm(QuovantSoftware::DV_BLOCK_CONTEXT* pBlock,
                                                              QuovantSoftware::DV_STREAM_CONTEXT* pStream)
{
    using namespace decode_ac_dv_16s;
    return decode_ac<ShiftOps>(pBlock, pStream);
}

void qv_decode_segment_vlc_dv_16s_sse2_asm(int16_t* psMCU, uint32_t* pNumLevels, const uint8_t* pSegment,
                                           uint32_t kind)
{
    using namespace decode_ac_dv_16s;
    decode_segment<ShiftOps>(psMCU, pNumLevels, pSegment, kind);
}

// 32-bit products built from the unsigned 32 x 32 multiply of even and odd
// lanes (their low halves are the signed products' low halves), rounded,
// shifted and cut to 16 bits. Blocks of at most 10 levels touch rows 0-3 only.
namespace {
namespace inverse_quantize_block_dv100_16s {

inline __m128i mullo32(__m128i a, __m128i b)
{
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

inline __m128i scale4(__m128i c32, __m128i w32, __m128i q)
{
    const __m128i p = _mm_add_epi32(mullo32(c32, mullo32(w32, q)), _mm_set1_epi32(16));
    // Keep bits 5-20, sign-extended, so the narrowing pack cannot saturate.
    return _mm_srai_epi32(_mm_slli_epi32(_mm_srai_epi32(p, 5), 16), 16);
}

inline void iq_row(int16_t* b, const uint16_t* w, __m128i q)
{
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i wv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
    const __m128i sign = _mm_srai_epi16(c, 15), zero = _mm_setzero_si128();
    const __m128i lo = scale4(_mm_unpacklo_epi16(c, sign), _mm_unpacklo_epi16(wv, zero), q);
    const __m128i hi = scale4(_mm_unpackhi_epi16(c, sign), _mm_unpackhi_epi16(wv, zero), q);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm_packs_epi32(lo, hi));
}

struct rows {
    static __m128i step(uint32_t qStep) { return _mm_set1_epi32(static_cast<int>(qStep)); }
    static void row(int16_t* b, const uint16_t* w, __m128i q) { iq_row(b, w, q); }
};

} // namespace inverse_quantize_block_dv100_16s
} // namespace

void qv_inverse_quantize_block_dv100_16s_sse2_asm(int16_t* psBlock, uint32_t numLevels,
                                                  QuovantSoftware::eDV100WeightingType type, uint32_t qStep)
{
    using namespace inverse_quantize_block_dv100_16s;
    qv_dv_iq::dv100_block<rows>(psBlock, numLevels, type, qStep);
}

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
    const __m128i lo = _mm_mullo_epi16(c, wv), hi = _mm_mulhi_epi16(c, wv);
    const __m128i round = _mm_set1_epi32(16384);
    const __m128i p0 = _mm_srai_epi32(_mm_add_epi32(_mm_unpacklo_epi16(lo, hi), round), 15);
    const __m128i p1 = _mm_srai_epi32(_mm_add_epi32(_mm_unpackhi_epi16(lo, hi), round), 15);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm_packs_epi32(p0, p1));
}

} // namespace inverse_quantize_block_dv_16s
} // namespace

void qv_inverse_quantize_block_dv_16s_sse2_asm(int16_t* psBlock, uint32_t numLevels, uint32_t qno,
                                               uint32_t classNumber, uint32_t mo)
{
    using namespace inverse_quantize_block_dv_16s;
    qv_dv_iq::dv_block<iq_row>(psBlock, numLevels, qno, classNumber, mo);
}

// Row qv_weight_block_15bits_dv100_16s_sse2_asm (qv_dv_weight_loop.h).
namespace {
namespace weight_block_15bits_dv100_16s {
constexpr QuovantSoftware::dv_encode::DV100Weights kWeights = QuovantSoftware::dv_encode::make_dv100_weights();
} // namespace weight_block_15bits_dv100_16s
} // namespace

void qv_weight_block_15bits_dv100_16s_sse2_asm(int16_t* psBlocks, uint32_t* pMaxAbsACLevels,
                                               QuovantSoftware::eDV100WeightingType type, uint32_t numBlocks)
{
    using namespace weight_block_15bits_dv100_16s;
    for (uint32_t k = 0; k < numBlocks; ++k)
        pMaxAbsACLevels[k] = qv_dv_weight::weight_block<qv_dv_weight::Isa::sse2>(psBlocks + 64 * k, kWeights.v[type & 3]);
}

// Row qv_weight_block_15bits_dv_16s_sse2_asm (qv_dv_weight_loop.h).
namespace {
namespace weight_block_15bits_dv_16s {
constexpr QuovantSoftware::dv_encode::Weights kWeights = QuovantSoftware::dv_encode::make_weights();
} // namespace weight_block_15bits_dv_16s
} // namespace

void qv_weight_block_15bits_dv_16s_sse2_asm(int16_t* psBlock, uint32_t* pMaxAbsACLevel, uint32_t mode)
{
    using namespace weight_block_15bits_dv_16s;
    *pMaxAbsACLevel = qv_dv_weight::weight_block<qv_dv_weight::Isa::sse2>(psBlock, kWeights.v[mode & 1]);
}
