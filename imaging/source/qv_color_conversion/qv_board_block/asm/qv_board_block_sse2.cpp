// The SSE2 rows of the board-block conversions (packed 4:2:2 to and from Y16 and Y16X, and between
// the two). One unit holds an instruction set's rows: its name gives them their compiler options.

#include "qv_color_conversion/qv_board_block/qv_board_block_rows.h"

#include "qv_color_conversion/qv_board_block/asm/qv_xyzy_to_y16_sse2.h"
#include "qv_color_conversion/qv_board_block/asm/qv_y16_to_xyzy_sse2.h"
#include "qv_color_conversion/qv_board_block/asm/qv_board_block_ops.h"

// Repacks 4:2:2 samples between packed pixels and 16-pixel blocks without changing a sample value.
// Each entry point only picks a block type; the shared convert template takes the plane 0 pointers
// and strides from both images and the size from the destination, then runs the streaming row
// loop, which calls the block type's own convert for each 16 pixels. The block type's source and
// destination byte counts set how far the cursors step, so they must agree with what its convert
// reads and writes.
void qv_convert_uyvy_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    convert<to_y16_sse2<sse2_uyvy, false>>(pDestination, pSource);
}

void qv_convert_yuy2_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    convert<to_y16_sse2<sse2_yuy2, false>>(pDestination, pSource);
}

void qv_convert_yvyu_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    convert<to_y16_sse2<sse2_yvyu, false>>(pDestination, pSource);
}

void qv_convert_uyvy_to_y16x_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    // The second argument selects Y16X output: 48 bytes a block instead of 32, with 16 alpha bytes
    // between luma and chroma.
    convert<to_y16_sse2<sse2_uyvy, true>>(pDestination, pSource);
}

void qv_convert_yuy2_to_y16x_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    convert<to_y16_sse2<sse2_yuy2, true>>(pDestination, pSource);
}

void qv_convert_yvyu_to_y16x_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    convert<to_y16_sse2<sse2_yvyu, true>>(pDestination, pSource);
}

void qv_convert_y16_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    // In this direction the first argument names the byte order to write, and the second tells
    // whether the source blocks have alpha.
    convert<from_y16_sse2<to_uyvy, false>>(pDestination, pSource);
}

void qv_convert_y16_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    convert<from_y16_sse2<to_yuy2, false>>(pDestination, pSource);
}

void qv_convert_y16_to_yvyu_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    convert<from_y16_sse2<to_yvyu, false>>(pDestination, pSource);
}

void qv_convert_y16x_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    // With true the source blocks are 48 bytes, so chroma is taken from offset 32 and not 16.
    convert<from_y16_sse2<to_uyvy, true>>(pDestination, pSource);
}

void qv_convert_y16x_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    convert<from_y16_sse2<to_yuy2, true>>(pDestination, pSource);
}

void qv_convert_y16x_to_yvyu_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    convert<from_y16_sse2<to_yvyu, true>>(pDestination, pSource);
}

// Y16 to Y16X, SSE2 row: luma and chroma copied, 255 in the alpha bytes.
namespace {

using namespace qv_board_block_rows;

// The two chroma registers' worth of layout stays as it is: the 16 chroma bytes move as one unit,
// so the order of U and V inside them does not matter here.
struct y16_to_y16x_block {
    // Both counts must be multiples of 16, because the cursor is built from their sixteenths: 2
    // for the source and 3 for the destination.
    static constexpr size_t kSourceBlockBytes = 32, kDestinationBlockBytes = 48;

    // Stream requires d on a 16-byte boundary and AlignedLoads requires the same of s; the row
    // loop's checks choose them. The pointers are passed by value, so the cursor is not advanced
    // here.
    template <bool AlignedLoads, bool Stream>
    static void convert(unsigned char* d, const unsigned char* s)
    {
        const __m128i luma = load<AlignedLoads>(s), chroma = load<AlignedLoads>(s + 16);
        store<Stream>(d, luma);
        // Every bit set gives 255 in each of the 16 alpha bytes, which pushes chroma from offset
        // 16 to 32. Source block 1, bytes 32 to 63, thus fills destination bytes 48 to 95.
        store<Stream>(d + 16, _mm_set1_epi8(-1));
        store<Stream>(d + 32, chroma);
    }
};

} // namespace

void qv_convert_y16_to_y16x_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    convert<y16_to_y16x_block>(pDestination, pSource);
}

// Y16X to Y16, SSE2 row: luma and chroma copied, the alpha bytes skipped.
namespace {

using namespace qv_board_block_rows;

// Alpha is lost on this path: going to Y16 and back to Y16X yields 255 in every alpha byte.
struct y16x_to_y16_block {
    static constexpr size_t kSourceBlockBytes = 48, kDestinationBlockBytes = 32;

    template <bool AlignedLoads, bool Stream>
    static void convert(unsigned char* d, const unsigned char* s)
    {
        // Bytes 16 to 31 are the alpha and are never loaded.
        const __m128i luma = load<AlignedLoads>(s), chroma = load<AlignedLoads>(s + 32);
        store<Stream>(d, luma);
        store<Stream>(d + 16, chroma);
    }
};

} // namespace

void qv_convert_y16x_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    convert<y16x_to_y16_block>(pDestination, pSource);
}
