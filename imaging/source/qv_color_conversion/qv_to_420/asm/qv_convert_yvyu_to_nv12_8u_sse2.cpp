// YVYU to NV12, SSE2 row: luma and chroma split by word shifts and masks.
#include "qv_color_conversion/qv_to_420/qv_to_420_rows.h"

#include "qv_color_conversion/qv_to_420/asm/qv_xyzy_to_nv12_sse2.h"

namespace {

struct split_yvyu {
    static void split(__m128i x, __m128i& luma, __m128i& chroma)
    {
        luma = _mm_and_si128(x, _mm_set1_epi16(0x00FF));
        // V U words of each pair exchanged, so that U comes first.
        const __m128i vu = _mm_srli_epi16(x, 8);
        chroma = _mm_shufflehi_epi16(_mm_shufflelo_epi16(vu, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));
    }
};

} // namespace

void qv_convert_yvyu_to_nv12_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_to_420_rows;
    convert<nv12_sse2<split_yvyu>>(pDestination, pSource, qv_packed_422::kYVYU);
}
