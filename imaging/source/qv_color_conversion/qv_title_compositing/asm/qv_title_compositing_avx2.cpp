// The AVX2 rows of the title compositing, each its family's 256-bit ops on
// qv_title_row_walk.h, with the stores its name gives. One unit holds an
// instruction set's rows: its name gives them their compiler options.

#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_rows.h"

#include "qv_add_bgr_to_title_ops.h"
#include "qv_bgr_to_title_ops.h"
#include "qv_bgra_to_title_avx2_ops.h"
#include "qv_add_bgra_to_title_ops.h"
#include "qv_title_to_bgra_avx2_ops.h"

namespace qv_convert_bgra_to_title_temporal_8u_namespace {
void qv_convert_bgra_to_title_temporal_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_title_rows<Stores::temporal>(pDestination, pSource, bgra_to_title_avx2_ops(regionAlpha));
}
}

namespace qv_convert_bgra_to_title_non_temporal_8u_namespace {
void qv_convert_bgra_to_title_non_temporal_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_title_rows<Stores::streaming>(pDestination, pSource, bgra_to_title_avx2_ops(regionAlpha));
}
}

namespace qv_convert_bgr_to_title_temporal_8u_namespace {
void qv_convert_bgr_to_title_temporal_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_title_rows<Stores::temporal>(pDestination, pSource, bgr_to_title_avx2_ops(regionAlpha));
}
}

namespace qv_convert_bgr_to_title_non_temporal_8u_namespace {
void qv_convert_bgr_to_title_non_temporal_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_title_rows<Stores::streaming>(pDestination, pSource, bgr_to_title_avx2_ops(regionAlpha));
}
}

// qv_add_bgra_to_title_8u_avx2_asm: the SSE4.1 arithmetic on 256-bit
// registers in the 16-pixel step, as two aligned 32-byte halves.
namespace {

struct add_bgra_to_title_avx2_ops : add_bgra_to_title_ops<Isa::sse41> {
    static constexpr bool kWide = true;
    __m256i m8, ones8, alphaLane8, spreadWords8, spreadWide8, inverse8;

    explicit add_bgra_to_title_avx2_ops(uint32_t regionAlpha)
        : add_bgra_to_title_ops<Isa::sse41>(regionAlpha), m8(_mm256_broadcastsi128_si256(m)),
          ones8(_mm256_broadcastsi128_si256(ones)), alphaLane8(_mm256_broadcastsi128_si256(alphaLane)),
          spreadWords8(_mm256_broadcastsi128_si256(spreadWords)),
          spreadWide8(_mm256_broadcastsi128_si256(spreadWide)), inverse8(_mm256_set1_epi16(255))
    {
    }

    // Four title and four image pixels, widened, to the added bytes.
    __m256i added8(__m256i tw, __m256i sw) const
    {
        const __m256i a = _mm256_srli_epi64(_mm256_mullo_epi16(_mm256_sub_epi16(inverse8, tw), m8), 48);
        const __m256i alpha = _mm256_shuffle_epi8(_mm256_unpacklo_epi16(a, _mm256_srli_si256(a, 8)), spreadWords8);
        const __m256i srcAlpha = _mm256_shuffle_epi8(sw, spreadWide8);
        const __m256i weighted = _mm256_mullo_epi16(_mm256_add_epi16(_mm256_or_si256(sw, alphaLane8), ones8), srcAlpha);
        return _mm256_srli_epi16(_mm256_mulhi_epu16(weighted, alpha), 8);
    }

    void half(uint8_t* d, const uint8_t* s) const
    {
        const __m256i t = _mm256_load_si256(reinterpret_cast<const __m256i*>(d));
        const __m256i tlo = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(t));
        const __m256i thi = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(t, 1));
        const __m256i slo = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
        const __m256i shi = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16)));
        // The in-lane pack interleaves 64-bit quarters; put them back.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(added8(tlo, slo), added8(thi, shi)),
                                                        _MM_SHUFFLE(3, 1, 2, 0));
        _mm256_store_si256(reinterpret_cast<__m256i*>(d), _mm256_adds_epu8(t, packed));
    }

    void block16(uint8_t* d, const uint8_t* s, bool) const
    {
        half(d, s);
        _mm_prefetch(reinterpret_cast<const char*>(s + 256), _MM_HINT_NTA);
        half(d + 32, s + 32);
    }
};

} // namespace

namespace qv_add_bgra_to_title_8u_namespace {
void qv_add_bgra_to_title_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_title_rows<Stores::temporal>(pDestination, pSource, add_bgra_to_title_avx2_ops(regionAlpha));
}
}

namespace qv_convert_title_to_bgra_temporal_8u_namespace {
void qv_convert_title_to_bgra_temporal_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    walk_title_rows<Stores::temporal>(pDestination, pSource, title_to_bgra_avx2_ops());
}
}

namespace qv_convert_title_to_bgra_non_temporal_8u_namespace {
void qv_convert_title_to_bgra_non_temporal_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    walk_title_rows<Stores::streaming>(pDestination, pSource, title_to_bgra_avx2_ops());
}
}

namespace qv_add_bgr_to_title_8u_namespace {
void qv_add_bgr_to_title_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_title_rows<Stores::temporal>(pDestination, pSource, add_bgr_to_title_avx2_ops(regionAlpha));
}
}
