// UYVY TO YVYU, SSE2 row: the permutation from shifts of words and pairs.
#include "qv_color_conversion/qv_reorder/qv_reorder_rows.h"

#include "qv_color_conversion/qv_reorder/asm/qv_shift_reorder_sse2.h"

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
