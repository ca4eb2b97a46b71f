// UYVY TO YUY2, SSE2 row: the permutation from shifts of words and pairs.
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
