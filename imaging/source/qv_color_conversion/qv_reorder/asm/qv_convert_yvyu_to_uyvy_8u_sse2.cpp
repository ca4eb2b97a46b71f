// YVYU TO UYVY, SSE2 row: the permutation from shifts of words and pairs.
#include "qv_color_conversion/qv_reorder/qv_reorder_rows.h"

#include "qv_color_conversion/qv_reorder/asm/qv_reorder_ops.h"

namespace {

using namespace qv_reorder_rows;
constexpr const qv_packed_422::pattern& kPattern = qv_yvyu_to_uyvy_shuffle_pattern;

struct permute {
    using vector = qv_vectors::v128;
    static constexpr const qv_packed_422::pattern& kPattern = ::kPattern;
    static __m128i apply(__m128i v)
    {
        // Every pair turns one byte up: Y V Y U to U Y V Y.
        return _mm_or_si128(_mm_slli_epi32(v, 8), _mm_srli_epi32(v, 24));
    }
    static __m128i apply128(__m128i v) { return apply(v); }
};

} // namespace

void qv_convert_yvyu_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    reorder<reorder_ops<permute, sse_finish>>(pDestination, pSource);
}
