// Y16 to Y16X, SSE2 row: luma and chroma copied, 255 in the alpha bytes.
#include "qv_color_conversion/qv_board_block/qv_board_block_rows.h"

#include "qv_color_conversion/qv_board_block/asm/qv_board_block_ops.h"

namespace {

using namespace qv_board_block_rows;

// Widens each 32-byte Y16 block to a 48-byte Y16X block by moving the chroma up 16 bytes and
// filling the gap.
struct block {
    static constexpr size_t kSourceBlockBytes = 32, kDestinationBlockBytes = 48;

    template <bool AlignedLoads, bool Stream>
    static void convert(unsigned char* d, const unsigned char* s)
    {
        const __m128i luma = load<AlignedLoads>(s), chroma = load<AlignedLoads>(s + 16);
        store<Stream>(d, luma);
        store<Stream>(d + 16, _mm_set1_epi8(-1));
        // U moves from bytes 16-23 to 32-39 and V from 24-31 to 40-47, their order unchanged.
        store<Stream>(d + 32, chroma);
    }
};

} // namespace

void qv_convert_y16_to_y16x_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    convert<block>(pDestination, pSource);
}
