// The vector-laid RGB-to-YUV coefficient blocks: the weights and offsets of
// one coefficient row repeated across 16-byte (SSE2, SSSE3) or 32-byte
// (AVX2) rows, the one-pair rows, masks, shuffles, and the rows only the
// mixing-buffer compositing kernels read. The offsets below are a contract
// with those kernels: they read the blocks by these offsets directly.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Constants here have internal linkage, so instruction-set units that read
// them define nothing of their own.
namespace qv_bgr_to_yuv_block {

constexpr size_t kSse2Bytes = 512;
constexpr size_t kAvx2Bytes = 800;

// Byte offsets of the rows; full-width rows unless marked 16.
struct offsets {
    size_t b_for_y, g_for_y, r_for_y, luma, b_for_u, g_for_u, g_for_v, r_for_u, b_for_v, chroma;
    size_t pair_first, pair_second, pair_third, pair_lane_mask, pair_sign, pair_offsets; // 16
    size_t high_byte, low_word, high_word, shuffle_4byte;                                   // 16
    size_t shuffle_3byte_lo, shuffle_3byte_hi;                                              // 16, SSE2 block only
    size_t widen[4];
    size_t byte_pair_2, byte_pair_8, half_round, black_uyvy, black_yuy2;
    size_t bounds;        // 16
    size_t bounds_split;  // 16, AVX2 block only
};
constexpr size_t kNone = ~size_t{0};

constexpr offsets kSse2{0x000, 0x010, 0x020, 0x030, 0x040, 0x050, 0x060, 0x070, 0x080, 0x090,
                               0x0a0, 0x0b0, 0x0c0, 0x0d0, 0x0e0, 0x0f0,
                               0x100, 0x110, 0x120, 0x130,
                               0x140, 0x150,
                               {0x160, 0x170, 0x180, 0x190},
                               0x1a0, 0x1b0, 0x1c0, 0x1d0, 0x1e0,
                               0x1f0, kNone};
constexpr offsets kAvx2{0x000, 0x020, 0x040, 0x060, 0x080, 0x0a0, 0x0c0, 0x0e0, 0x100, 0x120,
                               0x140, 0x150, 0x160, 0x170, 0x180, 0x190,
                               0x1a0, 0x1b0, 0x1c0, 0x1d0,
                               kNone, kNone,
                               {0x1e0, 0x200, 0x220, 0x240},
                               0x260, 0x280, 0x2a0, 0x2c0, 0x2e0,
                               0x300, 0x310};

// The rows sit back to back: each full-width row ends where the next starts.
static_assert(kSse2.chroma + 16 == kSse2.pair_first && kSse2.bounds + 16 == kSse2Bytes);
static_assert(kAvx2.chroma + 32 == kAvx2.pair_first && kAvx2.shuffle_4byte + 16 == kAvx2.widen[0]);
static_assert(kAvx2.black_yuy2 + 32 == kAvx2.bounds && kAvx2.bounds_split + 16 == kAvx2Bytes);

using sse2_block = std::array<uint8_t, kSse2Bytes>;
using avx2_block = std::array<uint8_t, kAvx2Bytes>;

} // namespace qv_bgr_to_yuv_block

// One block per colour-space class; every block starts on 16 bytes.
extern const qv_bgr_to_yuv_block::sse2_block qv_conversion_bgr_to_yuv_bt601_5_const_table_asm;
extern const qv_bgr_to_yuv_block::sse2_block qv_conversion_bgr_to_yuv_bt709_5_const_table_asm;
extern const qv_bgr_to_yuv_block::sse2_block qv_conversion_bgr_to_yuv_jpeg_fr_const_table_asm;
extern const qv_bgr_to_yuv_block::sse2_block qv_conversion_bgr_to_yuv_grayscale_const_table_asm;
extern const qv_bgr_to_yuv_block::avx2_block qv_conversion_bgr_to_yuv_bt601_5_const_table_avx2_asm;
extern const qv_bgr_to_yuv_block::avx2_block qv_conversion_bgr_to_yuv_bt709_5_const_table_avx2_asm;
extern const qv_bgr_to_yuv_block::avx2_block qv_conversion_bgr_to_yuv_jpeg_fr_const_table_avx2_asm;
extern const qv_bgr_to_yuv_block::avx2_block qv_conversion_bgr_to_yuv_grayscale_const_table_avx2_asm;

// The block whose values are those of coefficient row colorSpace % 6 (the
// row the reference kernels use for the same format). Reads only
// colorSpace; never fails.
const uint8_t* qv_get_bgr_to_yuv_constants_sse2_asm(const IMAGE_FORMAT* pFormat);
const uint8_t* qv_get_bgr_to_yuv_constants_avx2_asm(const IMAGE_FORMAT* pFormat);

// The mixing-buffer kernels' order rows, UYVY, YUY2, YVYU: each takes eight
// converted pixels staged as bytes U0-U3, V0-V3, Y0-Y7 and gives their 16
// destination bytes.
alignas(16) extern const uint8_t qv_bgra_to_xyzy_sse3s_asm_constants[3][16];

// The order row of a destination format: colorFormat - 7 for UYVY, YUY2 and
// YVYU; every other code writes YUY2, as the reference does. Internal
// linkage, so instruction-set units keep their own copy.
static constexpr unsigned qv_bgra_to_xyzy_order_row(uint32_t colorFormat)
{
    return colorFormat >= QV_FORMAT_UYVY && colorFormat <= QV_FORMAT_YVYU ? colorFormat - QV_FORMAT_UYVY : 1;
}

// The QV10 rows' packing table, 16-byte rows: 0 the field multipliers of one
// pair in lanes Y0, U, V, Y1 (4, 1, 16, 64); 1 those of the many-pixel
// steps (1, 16 repeated: luma after a shift by 2, interleaved U and V);
// 2-5 the byte shuffles that move the multiplied chroma (2, 4) and luma
// (3, 5) words of four pairs into groups, bytes 0-15 (2, 3) and 16-19
// (4, 5); 6-7 the same for one pair; 8-9 the 32-bit element orders that
// put the AVX2 luma and chroma results back into pixel order.
alignas(16) extern const uint8_t qv_convert_bgrx_to_qv10_8u16u_asm_constants[10][16];
