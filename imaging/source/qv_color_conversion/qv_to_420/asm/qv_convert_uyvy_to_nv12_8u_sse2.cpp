// UYVY to NV12, SSE2 row: luma and chroma split by word shifts and masks.
#include "qv_color_conversion/qv_to_420/qv_to_420_rows.h"

#include "qv_color_conversion/qv_to_420/asm/qv_xyzy_to_nv12_sse2.h"

namespace {

struct split_uyvy {
    static void split(__m128i x, __m128i& luma, __m128i& chroma)
    {
        luma = _mm_srli_epi16(x, 8);
        chroma = _mm_and_si128(x, _mm_set1_epi16(0x00FF));
    }
};

} // namespace

void qv_convert_uyvy_to_nv12_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_to_420_rows;
    convert<nv12_sse2<split_uyvy>>(pDestination, pSource, qv_packed_422::kUYVY);
}
