// UYVY TO YUY2, SSE2 row: the permutation from shifts of words and pairs.
#include "qv_color_conversion/qv_reorder/qv_reorder_rows.h"

#include "qv_color_conversion/qv_reorder/asm/qv_reorder_ops.h"

namespace {

using namespace qv_reorder_rows;
constexpr const qv_packed_422::pattern& kPattern = qv_uyvy_to_yuy2_shuffle_pattern;

struct permute {
    using vector = qv_vectors::v128;
    static constexpr const qv_packed_422::pattern& kPattern = ::kPattern;
    static __m128i apply(__m128i v)
    {
        // Swap the two bytes of every word.
        return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    }
    static __m128i apply128(__m128i v) { return apply(v); }
};

} // namespace

void qv_convert_uyvy_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    reorder<reorder_ops<permute, sse_finish>>(pDestination, pSource);
}
