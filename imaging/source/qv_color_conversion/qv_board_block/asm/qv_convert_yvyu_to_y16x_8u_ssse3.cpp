// YVYU to Y16X, SSSE3 row: one shuffle per 16 source bytes into 8
// luma, 4 U and 4 V bytes (qv_conversion_xyzy_to_y16_shuffle_pattern).
#include "qv_color_conversion/qv_board_block/qv_board_block_rows.h"

#include "qv_color_conversion/qv_board_block/asm/qv_board_block_ops.h"

namespace {

using namespace qv_board_block_rows;

// Turns 32 bytes of YVYU into a 48-byte Y16X block: the same shuffle sorts both 16-byte halves,
// then unpacks join their luma and chroma. Entry 2 is the pattern built from kYVYU.
constexpr const qv_packed_422::pattern& kShuffle = qv_conversion_xyzy_to_y16_shuffle_pattern[2];

struct block {
    static constexpr size_t kSourceBlockBytes = 32, kDestinationBlockBytes = 48;

    static __m128i sort(__m128i x)
    {
        return _mm_shuffle_epi8(x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShuffle.bytes)));
    }

    template <bool AlignedLoads, bool Stream>
    static void convert(unsigned char* d, const unsigned char* s)
    {
        const __m128i r0 = sort(load<AlignedLoads>(s)), r1 = sort(load<AlignedLoads>(s + 16));
        store<Stream>(d, _mm_unpacklo_epi64(r0, r1));
        store<Stream>(d + 16, _mm_set1_epi8(-1));
        // Each sorted half holds U in bytes 8-11 and V in 12-15, so the 32-bit unpack gives U of
        // r0, U of r1, V of r0, V of r1.
        store<Stream>(d + 32, _mm_unpackhi_epi32(r0, r1));
    }
};

} // namespace

void qv_convert_yvyu_to_y16x_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    convert<block>(pDestination, pSource);
}
