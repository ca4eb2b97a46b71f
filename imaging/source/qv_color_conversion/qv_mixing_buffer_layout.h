// The mixing buffers' per-sample rules and the byte-order blocks of their
// vector rows. A mixing buffer is UYVY, YUY2 (8-bit) or Y216 (16-bit words
// Y0, U, Y1, V); sources are also YVYU, Y210 and QV10. Constants and
// constexpr functions only, so instruction-set units may include it.
//
// Two rounding classes, kept apart on purpose: the 8-bit cross-fade rounds
// half up through an arithmetic shift; Blend truncates each of its two
// terms. Folding one into the other changes bytes.
#pragma once

#include "qv_basic/qv_image_types.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

#include <cstdint>

namespace QuovantSoftware::title_processing {

constexpr uint8_t ToByte(int32_t value)
{
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// 8-bit d towards s by (alpha + 1) / 256, rounded half up. The product is
// formed in 32-bit two's complement, so an alpha past the contract wraps
// rather than overflowing.
constexpr uint8_t CrossFade(uint8_t background, uint8_t image, uint32_t alpha)
{
    const uint32_t product = (alpha + 1u) * static_cast<uint32_t>(int32_t{image} - int32_t{background}) + 128u;
    return ToByte(int32_t{background} + (static_cast<int32_t>(product) >> 8));
}

// A 16-bit word of a Y216 buffer: (background * (255 - alpha) * 256) >> 16
// plus (image * (alpha + 1) * 256) >> 16, each term truncated; an 8-bit
// image stands as image << 8, so its term is exactly image * (alpha + 1).
// For alpha 0..255 the weights sum to 65536 and the result fits 16 bits.
template <class Image>
constexpr uint16_t Blend(uint16_t background, Image image, uint32_t alpha)
{
    static_assert(sizeof(Image) == 1 || sizeof(Image) == 2);
    const uint32_t w = sizeof(Image) == 1 ? uint32_t{image} << 8 : uint32_t{image};
    return static_cast<uint16_t>(((uint32_t{background} * ((255u - alpha) << 8)) >> 16) +
                                 ((w * ((alpha + 1u) << 8)) >> 16));
}

// Black of the packed-YUV moves, whatever the colour space.
constexpr uint8_t kBlackLuma = 16, kBlackChroma = 128;

static_assert(CrossFade(16, 235, 127) == 126);
static_assert(CrossFade(100, 228, 0) == 101 && CrossFade(100, 227, 0) == 100);
static_assert(CrossFade(229, 100, 0) == 228 && CrossFade(228, 100, 0) == 228);
static_assert(Blend<uint8_t>(4096, 235, 127) == 32128 && Blend<uint16_t>(4096, 60160, 127) == 32128);
static_assert(Blend<uint8_t>(4096, 235, 0) == 4315);

} // namespace QuovantSoftware::title_processing

namespace qv_mixing_buffer_layout {

// Four 16-byte rows: rows 0-2 widen two pairs of a UYVY, YUY2 or YVYU
// source (row = format - 7) into eight words in the buffer's order; row 3
// holds black and neutral chroma as words in that order.
struct byte_order_block {
    alignas(16) uint8_t bytes[64];
};

constexpr byte_order_block byte_order_for(qv_packed_422::order to)
{
    byte_order_block b{};
    const qv_packed_422::order sources[3] = {qv_packed_422::kUYVY, qv_packed_422::kYUY2, qv_packed_422::kYVYU};
    for (int r = 0; r < 3; ++r) {
        const qv_packed_422::order from = sources[r];
        uint8_t* row = b.bytes + 16 * r;
        for (uint8_t k = 0; k < 2; ++k) {
            const uint8_t base = static_cast<uint8_t>(4 * k);
            row[2 * (base + to.y0)] = static_cast<uint8_t>(base + from.y0);
            row[2 * (base + to.u)] = static_cast<uint8_t>(base + from.u);
            row[2 * (base + to.y1)] = static_cast<uint8_t>(base + from.y1);
            row[2 * (base + to.v)] = static_cast<uint8_t>(base + from.v);
            for (int i = 0; i < 4; ++i)
                row[2 * (base + i) + 1] = 0x80;
        }
    }
    uint8_t* black = b.bytes + 48;
    for (int k = 0; k < 8; k += 4) {
        black[2 * (k + to.y0)] = QuovantSoftware::title_processing::kBlackLuma;
        black[2 * (k + to.u)] = QuovantSoftware::title_processing::kBlackChroma;
        black[2 * (k + to.y1)] = QuovantSoftware::title_processing::kBlackLuma;
        black[2 * (k + to.v)] = QuovantSoftware::title_processing::kBlackChroma;
    }
    return b;
}

struct two_rows {
    alignas(16) uint8_t bytes[32];
};

constexpr two_rows identity_and_swap()
{
    two_rows t{};
    for (uint8_t i = 0; i < 16; ++i) {
        t.bytes[i] = i;
        t.bytes[16 + i] = static_cast<uint8_t>(i ^ 1);
    }
    return t;
}

} // namespace qv_mixing_buffer_layout

// The blocks themselves, by the names every mixing-buffer row reads them by;
// internal linkage, so each instruction-set unit holds its own copy.
constexpr qv_mixing_buffer_layout::byte_order_block qv_add_xyzy_to_uyvy_buffer_8u_sse3s_asm_constants =
    qv_mixing_buffer_layout::byte_order_for(qv_packed_422::kUYVY);
constexpr qv_mixing_buffer_layout::byte_order_block qv_add_xyzy_to_yuy2_buffer_8u_sse3s_asm_constants =
    qv_mixing_buffer_layout::byte_order_for(qv_packed_422::kYUY2);
// Identity byte order, then the two bytes of every word exchanged.
constexpr qv_mixing_buffer_layout::two_rows qv_xyzy_buffer_sse3s_asm_constants =
    qv_mixing_buffer_layout::identity_and_swap();

// The tables as written out for one pair: YVYU into UYVY takes bytes 3, 0,
// 1, 2; UYVY into YUY2 bytes 1, 0, 3, 2.
static_assert(qv_add_xyzy_to_uyvy_buffer_8u_sse3s_asm_constants.bytes[32] == 3 &&
              qv_add_xyzy_to_uyvy_buffer_8u_sse3s_asm_constants.bytes[34] == 0 &&
              qv_add_xyzy_to_uyvy_buffer_8u_sse3s_asm_constants.bytes[36] == 1 &&
              qv_add_xyzy_to_uyvy_buffer_8u_sse3s_asm_constants.bytes[38] == 2);
static_assert(qv_add_xyzy_to_yuy2_buffer_8u_sse3s_asm_constants.bytes[0] == 1 &&
              qv_add_xyzy_to_yuy2_buffer_8u_sse3s_asm_constants.bytes[2] == 0 &&
              qv_add_xyzy_to_yuy2_buffer_8u_sse3s_asm_constants.bytes[4] == 3 &&
              qv_add_xyzy_to_yuy2_buffer_8u_sse3s_asm_constants.bytes[6] == 2);
static_assert(qv_add_xyzy_to_uyvy_buffer_8u_sse3s_asm_constants.bytes[48] == 128 &&
              qv_add_xyzy_to_uyvy_buffer_8u_sse3s_asm_constants.bytes[50] == 16 &&
              qv_add_xyzy_to_yuy2_buffer_8u_sse3s_asm_constants.bytes[48] == 16);
