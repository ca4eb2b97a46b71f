// UYVY to Y16, SSE2 row: luma and chroma split by word shifts and
// masks; the chroma words gathered U first, then V.
#include "qv_color_conversion/qv_board_block/qv_board_block_rows.h"

#include "qv_color_conversion/qv_board_block/asm/qv_board_block_ops.h"

namespace {

using namespace qv_board_block_rows;

struct block {
    static constexpr size_t kSourceBlockBytes = 32, kDestinationBlockBytes = 32;

    // The chroma words of 8 pixels as U0-U3 then V0-V3.
    static __m128i chroma(__m128i x)
    {
        const __m128i c = _mm_and_si128(x, _mm_set1_epi16(0x00FF));
        const __m128i pairs = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0));
        return _mm_shuffle_epi32(pairs, _MM_SHUFFLE(3, 1, 2, 0));
    }
    static __m128i luma(__m128i x) { return _mm_srli_epi16(x, 8); }

    template <bool AlignedLoads, bool Stream>
    static void convert(unsigned char* d, const unsigned char* s)
    {
        const __m128i x0 = load<AlignedLoads>(s), x1 = load<AlignedLoads>(s + 16);
        store<Stream>(d, _mm_packus_epi16(luma(x0), luma(x1)));
        const __m128i c0 = chroma(x0), c1 = chroma(x1);
        store<Stream>(d + 16, _mm_packus_epi16(_mm_unpacklo_epi64(c0, c1), _mm_unpackhi_epi64(c0, c1)));
    }
};

} // namespace

void qv_convert_uyvy_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    convert<block>(pDestination, pSource);
}
