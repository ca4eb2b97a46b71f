// Y16X to UYVY, SSE2 row: U and V interleaved into pairs, then
// with the luma, chroma first.
#include "qv_color_conversion/qv_board_block/qv_board_block_rows.h"

#include "qv_color_conversion/qv_board_block/asm/qv_board_block_ops.h"

namespace {

using namespace qv_board_block_rows;

struct block {
    static constexpr size_t kSourceBlockBytes = 48, kDestinationBlockBytes = 32;

    template <bool AlignedLoads, bool Stream>
    static void convert(unsigned char* d, const unsigned char* s)
    {
        const __m128i luma = load<AlignedLoads>(s), c = load<AlignedLoads>(s + 32);
        const __m128i pairs = _mm_unpacklo_epi8(c, _mm_srli_si128(c, 8));
        store<Stream>(d, _mm_unpacklo_epi8(pairs, luma));
        store<Stream>(d + 16, _mm_unpackhi_epi8(pairs, luma));
    }
};

} // namespace

void qv_convert_y16x_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    convert<block>(pDestination, pSource);
}
