// Reference rows of the board-block families: one 16-pixel block at a time,
// whole blocks only, width and height from the destination.
#include "qv_color_conversion/qv_board_block/qv_board_block_rows.h"
#include "qv_color_conversion/qv_packed_422_layout.h"
#include "qv_color_conversion/qv_board_block_layout.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using qv_packed_422::order;

// Moves 8-bit samples between 4:2:2 layouts and the Y16 and Y16X blocks without doing arithmetic
// on them. The loop functions take their layouts as parameters: an order gives byte positions
// inside a packed 4-byte group, a block gives offsets inside a Y16 or Y16X block. Each public
// function binds one choice of layouts to one loop. row_of finds the start of each row from the
// plane's stride, so the in and out pointers advanced along one row are not carried into the next.
unsigned char* row_of(const IMAGE* image, size_t plane, uint32_t y)
{
    // y is widened to ptrdiff_t before the multiply, so on a 64-bit build a large row offset does
    // not wrap at 32 bits.
    return static_cast<unsigned char*>(image->pvPlane[plane]) + ptrdiff_t{y} * image->planeStride[plane];
}

// Where luma, U and V sit in a block, and whether it carries (skipped or
// 255) alpha bytes: Y16 {Y, U, V}, Y16X {Y, A, U, V}.
struct block {
    // Luma has no field because the loops take it at offset 0; alpha is only a flag because its
    // bytes are taken to start at 16.
    size_t bytes, u, v;
    bool alpha;
};
constexpr block kY16{qv_board_block::kY16.bytes, qv_board_block::kY16.u, qv_board_block::kY16.v, false};
constexpr block kY16X{qv_board_block::kY16A.bytes, qv_board_block::kY16A.u, qv_board_block::kY16A.v, true};
// The loops use the literal offsets 0 for luma and 16 for alpha. If the layout header moved either
// one, the build would stop here instead of the samples landing in the wrong place.
static_assert(qv_board_block::kY16.luma == 0 && qv_board_block::kY16A.luma == 0 && qv_board_block::kY16A.alpha == 16);

// Gathers packed groups of two pixels into the separate luma, U and V ranges of a block. The
// source must cover the destination's width and height, as nothing here compares them.
void packed_to_block(const IMAGE* d, const IMAGE* s, order from, block to)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* in = row_of(s, 0, y);
        unsigned char* out = row_of(d, 0, y);
        // With a width of 40, blocks start at x = 0 and 16; at x = 32 the test 48 <= 40 fails and
        // the last 8 pixels stay unwritten.
        for (uint32_t x = 0; x + 16 <= width; x += 16, in += 32, out += to.bytes) {
            for (size_t j = 0; j < 8; ++j) {
                // Group j holds pixels 2j and 2j + 1. For j = 3, bytes 12 to 15 give luma 6 and 7,
                // and in a Y16 block U goes to 16 + 3 = 19 and V to 24 + 3 = 27.
                out[2 * j] = in[4 * j + from.y0];
                out[2 * j + 1] = in[4 * j + from.y1];
                out[to.u + j] = in[4 * j + from.u];
                out[to.v + j] = in[4 * j + from.v];
            }
            // A packed source has no alpha to copy, so the 16 bytes between luma and chroma are
            // set explicitly.
            if (to.alpha)
                std::memset(out + 16, 255, 16);
        }
    }
}

// Undoes packed_to_block by using the same indices with the two sides swapped. from.alpha is not
// consulted: the Y16X alpha bytes lie between the luma and from.u, where no index reaches.
void block_to_packed(const IMAGE* d, const IMAGE* s, block from, order to)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* in = row_of(s, 0, y);
        unsigned char* out = row_of(d, 0, y);
        for (uint32_t x = 0; x + 16 <= width; x += 16, in += from.bytes, out += 32)
            for (size_t j = 0; j < 8; ++j) {
                out[4 * j + to.y0] = in[2 * j];
                out[4 * j + to.y1] = in[2 * j + 1];
                // One U and one V serve both pixels of a group: from Y16X, j = 5 takes bytes 37
                // and 45 into the group that starts at out[20].
                out[4 * j + to.u] = in[from.u + j];
                out[4 * j + to.v] = in[from.v + j];
            }
    }
}

// Luma keeps its offset and only the chroma shifts. The two images must not overlap, since memcpy
// requires separate ranges.
void block_to_block(const IMAGE* d, const IMAGE* s, block from, block to)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* in = row_of(s, 0, y);
        unsigned char* out = row_of(d, 0, y);
        for (uint32_t x = 0; x + 16 <= width; x += 16, in += from.bytes, out += to.bytes) {
            std::memcpy(out, in, 16);
            if (to.alpha)
                std::memset(out + 16, 255, 16);
            std::memcpy(out + to.u, in + from.u, 8);
            std::memcpy(out + to.v, in + from.v, 8);
        }
    }
}

// Interleaves three planes into one: source planes 0, 1 and 2 supply luma, U and V, each with its
// own stride.
void y422_to_block(const IMAGE* d, const IMAGE* s, block to)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char *luma = row_of(s, 0, y), *cu = row_of(s, 1, y), *cv = row_of(s, 2, y);
        unsigned char* out = row_of(d, 0, y);
        for (uint32_t x = 0; x + 16 <= width; x += 16, out += to.bytes) {
            std::memcpy(out, luma + x, 16);
            if (to.alpha)
                std::memset(out + 16, 255, 16);
            // Chroma has one sample for two pixels, so the block at x = 32 takes luma 32 to 47 but
            // chroma 16 to 23.
            std::memcpy(out + to.u, cu + x / 2, 8);
            std::memcpy(out + to.v, cv + x / 2, 8);
        }
    }
}

// Splits blocks back into three planes. The output positions come from x, while in advances by
// from.bytes, which steps over any alpha.
void block_to_y422(const IMAGE* d, const IMAGE* s, block from)
{
    const uint32_t width = d->format.dimension.width, height = d->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* in = row_of(s, 0, y);
        unsigned char *luma = row_of(d, 0, y), *cu = row_of(d, 1, y), *cv = row_of(d, 2, y);
        for (uint32_t x = 0; x + 16 <= width; x += 16, in += from.bytes) {
            std::memcpy(luma + x, in, 16);
            std::memcpy(cu + x / 2, in + from.u, 8);
            std::memcpy(cv + x / 2, in + from.v, 8);
        }
    }
}

} // namespace

using namespace qv_packed_422;

// clang-format off
void qv_convert_uyvy_to_y16_8u_reference(const IMAGE* d, const IMAGE* s)  { packed_to_block(d, s, kUYVY, kY16); }
void qv_convert_yuy2_to_y16_8u_reference(const IMAGE* d, const IMAGE* s)  { packed_to_block(d, s, kYUY2, kY16); }
void qv_convert_yvyu_to_y16_8u_reference(const IMAGE* d, const IMAGE* s)  { packed_to_block(d, s, kYVYU, kY16); }
void qv_convert_uyvy_to_y16x_8u_reference(const IMAGE* d, const IMAGE* s) { packed_to_block(d, s, kUYVY, kY16X); }
void qv_convert_yuy2_to_y16x_8u_reference(const IMAGE* d, const IMAGE* s) { packed_to_block(d, s, kYUY2, kY16X); }
void qv_convert_yvyu_to_y16x_8u_reference(const IMAGE* d, const IMAGE* s) { packed_to_block(d, s, kYVYU, kY16X); }
void qv_convert_y16_to_uyvy_8u_reference(const IMAGE* d, const IMAGE* s)  { block_to_packed(d, s, kY16, kUYVY); }
void qv_convert_y16_to_yuy2_8u_reference(const IMAGE* d, const IMAGE* s)  { block_to_packed(d, s, kY16, kYUY2); }
void qv_convert_y16_to_yvyu_8u_reference(const IMAGE* d, const IMAGE* s)  { block_to_packed(d, s, kY16, kYVYU); }
void qv_convert_y16x_to_uyvy_8u_reference(const IMAGE* d, const IMAGE* s) { block_to_packed(d, s, kY16X, kUYVY); }
void qv_convert_y16x_to_yuy2_8u_reference(const IMAGE* d, const IMAGE* s) { block_to_packed(d, s, kY16X, kYUY2); }
void qv_convert_y16x_to_yvyu_8u_reference(const IMAGE* d, const IMAGE* s) { block_to_packed(d, s, kY16X, kYVYU); }
// This direction creates the alpha bytes as 255; the next one drops them, so Y16 survives a round
// trip while the alpha of a Y16A image does not.
void qv_convert_y16_to_y16x_8u_reference(const IMAGE* d, const IMAGE* s)  { block_to_block(d, s, kY16, kY16X); }
void qv_convert_y16x_to_y16_8u_reference(const IMAGE* d, const IMAGE* s)  { block_to_block(d, s, kY16X, kY16); }
void qv_convert_y422_to_y16_8u_reference(const IMAGE* d, const IMAGE* s)  { y422_to_block(d, s, kY16); }
void qv_convert_y422_to_y16x_8u_reference(const IMAGE* d, const IMAGE* s) { y422_to_block(d, s, kY16X); }
void qv_convert_y16_to_y422_8u_reference(const IMAGE* d, const IMAGE* s)  { block_to_y422(d, s, kY16); }
void qv_convert_y16x_to_y422_8u_reference(const IMAGE* d, const IMAGE* s) { block_to_y422(d, s, kY16X); }
// clang-format on
