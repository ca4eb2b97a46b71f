// The constant blocks of the instruction-set YUV-to-BGR kernels: per colour
// space the matrix repeated in every 16-bit lane, then the gathers, masks and
// multipliers the kernels share. Constants and declarations only, so
// instruction-set units may include it.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace qv_yuv_to_bgr_block {

// 16-byte form: 38 slots of 16 bytes. 32-byte form: 22 slots of 32 bytes,
// each a 16-byte slot twice (the AVX2 shuffles work per half).
inline constexpr size_t kSlots16 = 38, kSlots32 = 22;
inline constexpr size_t kBytes16 = kSlots16 * 16, kBytes32 = kSlots32 * 32;

// Slots of the 16-byte form.
enum slot16 : uint32_t {
    kHighByteMask = 0,  // lanes 0xFF00
    kY = 1,             // lanes y
    kUForB = 2,
    kVForR = 3,
    kUForG = 4,
    kVForG = 5,
    kBlue = 6,          // offsets, in 1/32 of a level
    kRed = 7,
    kGreen = 8,
    kUYVYPairGather = 9,
    kYUY2PairGather = 10,
    kYVYUPairGather = 11,
    kOnes = 12,         // bytes 01: pair sums through a byte multiply-add
    kBGRPack0 = 13,     // B,G pairs into output bytes 0-15, 16-31, 32-47
    kBGRPack1 = 14,
    kBGRPack2 = 15,
    kRPack0 = 16,       // R into the same three outputs
    kRPack1 = 17,
    kRPack2 = 18,
    kBlockLumaSpread = 19,
    kPlanarPairGather = 20,
    kBlockPairGatherNext = 21,
    kBlockPairGatherLast = 22,
    kY41PLuma = 23,
    kY41PFirstU = 24,
    kY41PWeights = 25,
    kY41PFirstV = 26,
    kY41PSecondU = 27,
    kY41PSecondV = 28,
    kPlanarGather = 29,
    kPlanarPairGatherHigh = 30,
    kInterleavedPairGather = 31,
    kQV10Luma0 = 32,
    kQV10Luma1 = 33,
    kQV10Luma2 = 34,
    kQV10Chroma = 35,
    kQV10FieldShift = 36,
    kTopTenBits = 37,
};

// The 16-byte slot each 32-byte slot repeats, in order.
inline constexpr uint32_t kSlots32From16[kSlots32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                      11, 12, 20, 30, 31, 32, 33, 34, 35, 36, 37};
// Slot numbers of the 32-byte form for the slots past 12.
inline constexpr uint32_t kPlanarPairGather32 = 13, kPlanarPairGatherHigh32 = 14, kInterleavedPairGather32 = 15;

} // namespace qv_yuv_to_bgr_block

// 16-byte form, 16-aligned.
alignas(16) extern const std::array<uint8_t, qv_yuv_to_bgr_block::kBytes16> qv_conversion_yuv_to_bgr_bt601_5_const_table_asm;
alignas(16) extern const std::array<uint8_t, qv_yuv_to_bgr_block::kBytes16> qv_conversion_yuv_to_bgr_bt709_5_const_table_asm;
alignas(16) extern const std::array<uint8_t, qv_yuv_to_bgr_block::kBytes16> qv_conversion_yuv_to_bgr_jpeg_fr_const_table_asm;
alignas(16) extern const std::array<uint8_t, qv_yuv_to_bgr_block::kBytes16> qv_conversion_yuv_to_bgr_grayscale_const_table_asm;
// 32-byte form, 32-aligned.
alignas(32) extern const std::array<uint8_t, qv_yuv_to_bgr_block::kBytes32> qv_conversion_yuv_to_bgr_bt601_5_const_table_avx2_asm;
alignas(32) extern const std::array<uint8_t, qv_yuv_to_bgr_block::kBytes32> qv_conversion_yuv_to_bgr_bt709_5_const_table_avx2_asm;
alignas(32) extern const std::array<uint8_t, qv_yuv_to_bgr_block::kBytes32> qv_conversion_yuv_to_bgr_jpeg_fr_const_table_avx2_asm;
alignas(32) extern const std::array<uint8_t, qv_yuv_to_bgr_block::kBytes32> qv_conversion_yuv_to_bgr_grayscale_const_table_avx2_asm;

// The block for the format's colour space (code modulo 6, as the portable
// kernels choose their record). A kernel passes its source image, whose
// first member is its format, once per call. Never fails.
const uint8_t* qv_get_yuv_to_bgr_constants_sse2_asm(const IMAGE_FORMAT* pFormat);
const uint8_t* qv_get_yuv_to_bgr_constants_avx2_asm(const IMAGE_FORMAT* pFormat);
