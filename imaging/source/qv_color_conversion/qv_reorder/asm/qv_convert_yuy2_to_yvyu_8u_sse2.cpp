// YUY2 TO YVYU, SSE2 row: the permutation from shifts of words and pairs.
#include "qv_color_conversion/qv_reorder/qv_reorder_rows.h"

#include "qv_color_conversion/qv_reorder/asm/qv_shift_reorder_sse2.h"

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
