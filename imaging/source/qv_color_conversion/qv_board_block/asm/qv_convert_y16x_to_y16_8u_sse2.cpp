// Y16X to Y16, SSE2 row: luma and chroma copied, the alpha bytes skipped.
#include "qv_color_conversion/qv_board_block/qv_board_block_rows.h"

#include "qv_color_conversion/qv_board_block/asm/qv_board_block_ops.h"

namespace {

using namespace qv_board_block_rows;

// Narrows each 48-byte Y16X block to a 32-byte Y16 block by closing the gap between luma and
// chroma.
struct block {
    static constexpr size_t kSourceBlockBytes = 48, kDestinationBlockBytes = 32;

    template <bool AlignedLoads, bool Stream>
    static void convert(unsigned char* d, const unsigned char* s)
    {
        // Bytes 16 to 31 of the source are never loaded, so their values cannot affect the result.
        const __m128i luma = load<AlignedLoads>(s), chroma = load<AlignedLoads>(s + 32);
        store<Stream>(d, luma);
        store<Stream>(d + 16, chroma);
    }
};

} // namespace

void qv_convert_y16x_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    convert<block>(pDestination, pSource);
}
