// UYVY TO YVYU, SSSE3 row: one byte shuffle per 16 bytes.
#include "qv_color_conversion/qv_reorder/qv_reorder_rows.h"

#include "qv_color_conversion/qv_reorder/asm/qv_reorder_ops.h"

namespace {

using namespace qv_reorder_rows;
constexpr const qv_packed_422::pattern& kPattern = qv_conversion_xyzy_to_yxyz_shuffle_pattern[0];

struct permute {
    using vector = qv_vectors::v128;
    static constexpr const qv_packed_422::pattern& kPattern = ::kPattern;
    static __m128i apply(__m128i v)
    {
        return _mm_shuffle_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPattern.bytes)));
    }
    static __m128i apply128(__m128i v) { return apply(v); }
};

} // namespace

void qv_convert_uyvy_to_yvyu_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    reorder<reorder_ops<permute, sse_finish>>(pDestination, pSource);
}
