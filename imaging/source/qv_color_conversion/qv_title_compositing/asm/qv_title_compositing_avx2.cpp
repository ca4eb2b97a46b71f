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
    if (bgr_title_keeps_colour(regionAlpha))
        walk_title_rows<Stores::temporal>(pDestination, pSource, bgr_to_kept_title_avx2_ops(regionAlpha));
    else
        walk_title_rows<Stores::temporal>(pDestination, pSource, bgr_to_title_avx2_ops(regionAlpha));
}
}

namespace qv_convert_bgr_to_title_non_temporal_8u_namespace {
void qv_convert_bgr_to_title_non_temporal_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    if (bgr_title_keeps_colour(regionAlpha))
        walk_title_rows<Stores::streaming>(pDestination, pSource, bgr_to_kept_title_avx2_ops(regionAlpha));
    else
        walk_title_rows<Stores::streaming>(pDestination, pSource, bgr_to_title_avx2_ops(regionAlpha));
}
}

// qv_add_bgra_to_title_8u_avx2_asm: the SSE4.1 arithmetic on 256-bit
// registers in the 16-pixel step, as two aligned 32-byte halves.
namespace {

struct add_bgra_to_title_avx2_ops : add_bgra_to_title_ops<Isa::sse41> {
    static constexpr bool kWide = true;
    __m256i m8, ones8, alphaBytes8, alphaLo8, alphaHi8, inverse8;

    explicit add_bgra_to_title_avx2_ops(uint32_t regionAlpha)
        : add_bgra_to_title_ops<Isa::sse41>(regionAlpha), m8(_mm256_broadcastsi128_si256(m)),
          ones8(_mm256_broadcastsi128_si256(ones)), alphaBytes8(_mm256_broadcastsi128_si256(opaque)),
          alphaLo8(kAlphaWordsLo.load()), alphaHi8(kAlphaWordsHi.load()), inverse8(_mm256_set1_epi16(255))
    {
    }

    // Four pixels, two a 128-bit lane, to the added words: t and v the
    // title's and the image's bytes, cs the image's widened pixels with
    // alpha 255. Only the title's alpha takes part, so the title is never
    // widened: its alpha bytes are spread to words straight from the load,
    // the image's likewise, and the product is formed on the spread words
    // (the lanes multiply one by one, so the words are the same).
    __m256i added8(__m256i t, __m256i v, __m256i cs, __m256i spread) const
    {
        const __m256i alpha = _mm256_mullo_epi16(_mm256_sub_epi16(inverse8, _mm256_shuffle_epi8(t, spread)), m8);
        const __m256i weighted = _mm256_mullo_epi16(_mm256_add_epi16(cs, ones8), _mm256_shuffle_epi8(v, spread));
        return _mm256_srli_epi16(_mm256_mulhi_epu16(weighted, alpha), 8);
    }

    // Eight pixels from one 32-byte load of each image; the image widened
    // within the 128-bit lanes, pixels 0, 1 | 4, 5 and 2, 3 | 6, 7, which
    // the in-lane pack puts back in order.
    void half(uint8_t* d, const uint8_t* s) const
    {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i t = _mm256_load_si256(reinterpret_cast<const __m256i*>(d));
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        const __m256i raw = _mm256_or_si256(v, alphaBytes8);
        const __m256i packed = _mm256_packus_epi16(added8(t, v, _mm256_unpacklo_epi8(raw, zero), alphaLo8),
                                                   added8(t, v, _mm256_unpackhi_epi8(raw, zero), alphaHi8));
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
