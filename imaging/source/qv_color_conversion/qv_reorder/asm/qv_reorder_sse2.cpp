// The SSE2 rows of the packed 4:2:2 byte-order conversions (UYVY, YUY2, YVYU). The reorders take
// each permutation from shifts of words and pairs. One unit holds an instruction set's rows: its
// name gives them their compiler options.

#include "qv_color_conversion/qv_reorder/qv_reorder_rows.h"

#include "qv_color_conversion/qv_reorder/asm/qv_shift_reorder_sse2.h"

namespace {

struct swap_bytes {
    static __m128i apply(__m128i v)
    {
        // Swap the two bytes of every word.
        return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    }
};

} // namespace

void qv_convert_uyvy_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_reorder_rows::reorder_sse2<swap_bytes, qv_uyvy_to_yuy2_shuffle_pattern>(pDestination, pSource);
}

namespace {

struct rotate_down {
    static __m128i apply(__m128i v)
    {
        // Every pair turns one byte down: U Y V Y to Y V Y U.
        return _mm_or_si128(_mm_srli_epi32(v, 8), _mm_slli_epi32(v, 24));
    }
};

} // namespace

void qv_convert_uyvy_to_yvyu_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_reorder_rows::reorder_sse2<rotate_down, qv_conversion_xyzy_to_yxyz_shuffle_pattern[0]>(pDestination, pSource);
}

namespace {

struct swap_chroma {
    static __m128i apply(__m128i v)
    {
        // Luma stays; the two chroma bytes of each pair change places.
        const __m128i luma = _mm_set1_epi32(0x00FF00FF);
        const __m128i chroma = _mm_andnot_si128(luma, v);
        return _mm_or_si128(_mm_and_si128(v, luma),
                            _mm_or_si128(_mm_slli_epi32(chroma, 16), _mm_srli_epi32(chroma, 16)));
    }
};

} // namespace

void qv_convert_yuy2_to_yvyu_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_reorder_rows::reorder_sse2<swap_chroma, qv_conversion_xyzy_to_yxyz_shuffle_pattern[1]>(pDestination, pSource);
}

namespace {

struct rotate_up {
    static __m128i apply(__m128i v)
    {
        // Every pair turns one byte up: Y V Y U to U Y V Y.
        return _mm_or_si128(_mm_slli_epi32(v, 8), _mm_srli_epi32(v, 24));
    }
};

} // namespace

void qv_convert_yvyu_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_reorder_rows::reorder_sse2<rotate_up, qv_yvyu_to_uyvy_shuffle_pattern>(pDestination, pSource);
}
