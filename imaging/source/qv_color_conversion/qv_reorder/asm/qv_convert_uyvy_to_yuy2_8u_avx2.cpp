// UYVY TO YUY2, AVX2 row: the byte shuffle in both 16-byte lanes.
#include "qv_color_conversion/qv_reorder/qv_reorder_rows.h"

#include "qv_color_conversion/qv_reorder/asm/qv_reorder_ops.h"

namespace {

using namespace qv_reorder_rows;
constexpr const qv_packed_422::pattern& kPattern = qv_uyvy_to_yuy2_shuffle_pattern;

struct permute {
    using vector = qv_vectors::v256;
    static constexpr const qv_packed_422::pattern& kPattern = ::kPattern;
    static __m256i apply(__m256i v)
    {
        return _mm256_shuffle_epi8(v, _mm256_broadcastsi128_si256(
                                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPattern.bytes))));
    }
    static __m128i apply128(__m128i v)
    {
        return _mm_shuffle_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPattern.bytes)));
    }
};

struct finish {
    static void run()
    {
        _mm_sfence();
        _mm256_zeroupper();
    }
};

} // namespace

void qv_convert_uyvy_to_yuy2_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    reorder<reorder_ops<permute, finish>>(pDestination, pSource);
}
