// The eight constant blocks, built at compile time from the coefficient
// records so that the portable and the instruction-set kernels can never
// disagree on a matrix, and their two getters.
#include "qv_color_conversion/base/qv_yuv_to_bgr_blocks.h"

#include "qv_color_conversion/base/qv_color_conversion_constants.h"

#include <array>

namespace {

using namespace qv_yuv_to_bgr_block;
using QuovantSoftware::color_conversion::yuv_to_bgr::CONSTS;
using QuovantSoftware::color_conversion::yuv_to_bgr::Constants;

// The AVX2 planar 4:2:0 rows double the chroma gains in their 16-bit lanes.
constexpr bool chroma_gains_double_in_16_bits()
{
    // The vector code multiplies these gains as unsigned 16-bit lanes, so a negative gain would
    // read as a huge positive one, and a gain above 32767 would lose its top bit when doubled:
    // 32768 doubles to 65536, which a lane holds as 0. The luma gain is not checked here.
    for (const CONSTS& c : Constants)
        for (const int32_t g : {c.u_for_b, c.v_for_r, c.u_for_g, c.v_for_g})
            if (g < 0 || 2 * g > 0xFFFF)
                return false;
    return true;
}
// Evaluated while building, so a matrix edit that breaks the limit stops the build instead of
// producing wrong colours.
static_assert(chroma_gains_double_in_16_bits());

using Slot = std::array<uint8_t, 16>;

// Repeats one 16-bit value over the eight lanes, low byte first as x86 loads words: 8841 is 0x2289
// and is stored as 0x89, 0x22. The cast keeps the low 16 bits, so the grayscale green offset of
// -636 becomes 0xFD84, which the signed saturating add in the evaluation reads as -636 again.
constexpr Slot lanes(int32_t value)
{
    Slot s{};
    const auto word = static_cast<uint16_t>(value);
    for (size_t i = 0; i < 16; i += 2) {
        s[i] = static_cast<uint8_t>(word & 0xFF);
        s[i + 1] = static_cast<uint8_t>(word >> 8);
    }
    return s;
}

// Puts one value in lanes 0, 2, 4, 6 and the other in lanes 1, 3, 5, 7, low byte first: 16384 and
// 1024 give the bytes 00 40 00 04, four times over.
constexpr Slot alternating(uint16_t even, uint16_t odd)
{
    Slot s{};
    for (size_t i = 0; i < 16; i += 4) {
        s[i] = static_cast<uint8_t>(even & 0xFF);
        s[i + 1] = static_cast<uint8_t>(even >> 8);
        s[i + 2] = static_cast<uint8_t>(odd & 0xFF);
        s[i + 3] = static_cast<uint8_t>(odd >> 8);
    }
    return s;
}

// The byte shuffle writes zero wherever an index has its top bit set. That lets two gathers that
// fill complementary positions be joined with a plain OR, as the SSSE3 BGR packing does.
constexpr uint8_t X = 0xFF; // a gather byte that yields zero

// The slots every colour space shares (9 onwards).
constexpr Slot kShared[kSlots16 - 9] = {
    {0x00, 0x00, 0x00, 0x04, 0x04, 0x04, 0x04, 0x08, 0x02, 0x02, 0x02, 0x06, 0x06, 0x06, 0x06, 0x0a}, // 9
    {0x01, 0x01, 0x01, 0x05, 0x05, 0x05, 0x05, 0x09, 0x03, 0x03, 0x03, 0x07, 0x07, 0x07, 0x07, 0x0b}, // 10
    {0x03, 0x03, 0x03, 0x07, 0x07, 0x07, 0x07, 0x0b, 0x01, 0x01, 0x01, 0x05, 0x05, 0x05, 0x05, 0x09}, // 11
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},                                                 // 12
    {0x00, 0x01, X, 0x02, 0x03, X, 0x04, 0x05, X, 0x06, 0x07, X, 0x08, 0x09, X, 0x0a},                // 13
    {0x03, X, 0x04, 0x05, X, 0x06, 0x07, X, 0x08, 0x09, X, 0x0a, 0x0b, X, 0x0c, 0x0d},                // 14
    {X, 0x06, 0x07, X, 0x08, 0x09, X, 0x0a, 0x0b, X, 0x0c, 0x0d, X, 0x0e, 0x0f, X},                   // 15
    {X, X, 0x00, X, X, 0x01, X, X, 0x02, X, X, 0x03, X, X, 0x04, X},                                  // 16
    {X, 0x05, X, X, 0x06, X, X, 0x07, X, X, 0x08, X, X, 0x09, X, X},                                  // 17
    {0x0a, X, X, 0x0b, X, X, 0x0c, X, X, 0x0d, X, X, 0x0e, X, X, 0x0f},                               // 18
    {0x08, 0x00, 0x08, 0x01, 0x08, 0x02, 0x08, 0x03, 0x08, 0x04, 0x08, 0x05, 0x08, 0x06, 0x08, 0x07}, // 19
    {0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x02, 0x02, 0x02, 0x02, 0x03, 0x03, 0x03, 0x03, 0x04}, // 20
    {0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x02, 0x02, 0x02, 0x02, 0x03, 0x03, 0x03, 0x03, 0x0c}, // 21
    {0x04, 0x04, 0x04, 0x05, 0x05, 0x05, 0x05, 0x06, 0x06, 0x06, 0x06, 0x07, 0x07, 0x07, 0x07, 0x07}, // 22
    {0x04, 0x09, 0x04, 0x0b, 0x04, 0x0d, 0x04, 0x0f, 0x04, 0x00, 0x04, 0x01, 0x04, 0x02, 0x04, 0x03}, // 23
    {0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x02, 0x02, 0x02, 0x02, 0x04, 0x02, 0x04, 0x02, 0x04}, // 24
    {0x04, 0x00, 0x03, 0x01, 0x02, 0x02, 0x01, 0x03, 0x04, 0x00, 0x03, 0x01, 0x02, 0x02, 0x01, 0x03}, // 25
    {0x01, 0x01, 0x01, 0x03, 0x01, 0x03, 0x01, 0x03, 0x03, 0x03, 0x03, 0x05, 0x03, 0x05, 0x03, 0x05}, // 26
    {0x04, 0x04, 0x04, 0x06, 0x04, 0x06, 0x04, 0x06, 0x06, 0x06, 0x06, 0x08, 0x06, 0x08, 0x06, 0x08}, // 27
    {0x05, 0x05, 0x05, 0x07, 0x05, 0x07, 0x05, 0x07, 0x07, 0x07, 0x07, 0x09, 0x07, 0x09, 0x07, 0x09}, // 28
    {0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x03, 0x04, 0x04, 0x04, 0x05, 0x05, 0x05, 0x05, 0x07}, // 29
    {0x04, 0x04, 0x04, 0x05, 0x05, 0x05, 0x05, 0x06, 0x06, 0x06, 0x06, 0x07, 0x07, 0x07, 0x07, 0x09}, // 30
    {0x00, 0x00, 0x00, 0x02, 0x02, 0x02, 0x02, 0x04, 0x04, 0x04, 0x04, 0x06, 0x06, 0x06, 0x06, 0x08}, // 31
    {X, X, X, X, 0x01, 0x02, 0x03, 0x04, 0x06, 0x07, 0x08, 0x09, 0x0b, 0x0c, 0x0d, 0x0e},             // 32
    {0x00, 0x01, 0x02, 0x03, X, X, X, 0x05, 0x06, 0x07, 0x08, 0x0a, 0x0b, 0x0c, 0x0d, 0x0f},          // 33
    {0x00, 0x01, 0x02, 0x04, 0x05, 0x06, 0x07, X, X, X, X, X, X, X, X, X},                            // 34
    {0x00, 0x01, 0x00, 0x01, 0x03, 0x04, 0x03, 0x04, 0x08, 0x09, 0x08, 0x09, 0x0d, 0x0e, 0x0d, 0x0e}, // 35
    alternating(16384, 1024),                                                                         // 36
    lanes(0xFFC0),                                                                                    // 37
};

// The nine named cases must cover every slot below 9. A lower slot without a case would wrap k - 9
// to a huge index, which constant evaluation rejects, so such a slip fails the build.
constexpr Slot slot16(const CONSTS& c, uint32_t k)
{
    switch (k) {
    case kHighByteMask: return lanes(0xFF00);
    case kY: return lanes(c.y);
    case kUForB: return lanes(c.u_for_b);
    case kVForR: return lanes(c.v_for_r);
    case kUForG: return lanes(c.u_for_g);
    case kVForG: return lanes(c.v_for_g);
    case kBlue: return lanes(c.blue);
    case kRed: return lanes(c.red);
    case kGreen: return lanes(c.green);
    // The shared table starts at slot 9, so slot 12 is its entry 3.
    default: return kShared[k - 9];
    }
}

using Block16 = std::array<uint8_t, kBytes16>;
using Block32 = std::array<uint8_t, kBytes32>;

// Slot k lands at byte 16 * k, the address the kernels' slot loads compute with their default
// stride.
constexpr Block16 block16(const CONSTS& c)
{
    Block16 b{};
    for (uint32_t k = 0; k < kSlots16; ++k) {
        const Slot s = slot16(c, k);
        for (size_t i = 0; i < 16; ++i)
            b[16 * k + i] = s[i];
    }
    return b;
}

// Each slot fills both 16-byte halves of its 32 bytes, because AVX2 byte shuffles work within each
// half and need the same indices in both. A 128-bit load at stride 32 still finds the whole slot
// in the low half.
constexpr Block32 block32(const CONSTS& c)
{
    Block32 b{};
    for (uint32_t k = 0; k < kSlots32; ++k) {
        // This form has its own slot numbering; the map names the 16-byte slot to copy, so the
        // contents are defined in one place.
        const Slot s = slot16(c, kSlots32From16[k]);
        // For k = 3, byte i goes to 96 + i and 112 + i.
        for (size_t i = 0; i < 16; ++i)
            b[32 * k + i] = b[32 * k + 16 + i] = s[i];
    }
    return b;
}

} // namespace

// Records 1, 2, 4 and 5 of the coefficient table: BT.601, BT.709, full range
// and grayscale.
alignas(16) constinit const std::array<uint8_t, kBytes16> qv_conversion_yuv_to_bgr_bt601_5_const_table_asm = block16(Constants[1]);
// Records 0 and 3 need no block of their own, since their coefficients equal those of records 1
// and 2.
alignas(16) constinit const std::array<uint8_t, kBytes16> qv_conversion_yuv_to_bgr_bt709_5_const_table_asm = block16(Constants[2]);
alignas(16) constinit const std::array<uint8_t, kBytes16> qv_conversion_yuv_to_bgr_jpeg_fr_const_table_asm = block16(Constants[4]);
// With zero chroma gains and offsets of 636, -636 and 636, blue, green and red all come to the
// luma term minus 636, so the output is neutral whatever the chroma.
alignas(16) constinit const std::array<uint8_t, kBytes16> qv_conversion_yuv_to_bgr_grayscale_const_table_asm = block16(Constants[5]);
// The 32-byte alignment is required by the aligned 256-bit loads that read these slots.
alignas(32) constinit const std::array<uint8_t, kBytes32> qv_conversion_yuv_to_bgr_bt601_5_const_table_avx2_asm = block32(Constants[1]);
alignas(32) constinit const std::array<uint8_t, kBytes32> qv_conversion_yuv_to_bgr_bt709_5_const_table_avx2_asm = block32(Constants[2]);
alignas(32) constinit const std::array<uint8_t, kBytes32> qv_conversion_yuv_to_bgr_jpeg_fr_const_table_avx2_asm = block32(Constants[4]);
alignas(32) constinit const std::array<uint8_t, kBytes32> qv_conversion_yuv_to_bgr_grayscale_const_table_avx2_asm = block32(Constants[5]);

namespace {
// Code modulo 6: DEFAULT, BT.601, BT.709, BT.2020 (with BT.709), full range, grayscale.
const uint8_t* const kBlocks16[6] = {
    qv_conversion_yuv_to_bgr_bt601_5_const_table_asm.data(), qv_conversion_yuv_to_bgr_bt601_5_const_table_asm.data(),
    qv_conversion_yuv_to_bgr_bt709_5_const_table_asm.data(), qv_conversion_yuv_to_bgr_bt709_5_const_table_asm.data(),
    qv_conversion_yuv_to_bgr_jpeg_fr_const_table_asm.data(), qv_conversion_yuv_to_bgr_grayscale_const_table_asm.data(),
};
// Entries must stay in the order of the coefficient table's rows, as both are indexed by
// constants_row.
const uint8_t* const kBlocks32[6] = {
    qv_conversion_yuv_to_bgr_bt601_5_const_table_avx2_asm.data(), qv_conversion_yuv_to_bgr_bt601_5_const_table_avx2_asm.data(),
    qv_conversion_yuv_to_bgr_bt709_5_const_table_avx2_asm.data(), qv_conversion_yuv_to_bgr_bt709_5_const_table_avx2_asm.data(),
    qv_conversion_yuv_to_bgr_jpeg_fr_const_table_avx2_asm.data(), qv_conversion_yuv_to_bgr_grayscale_const_table_avx2_asm.data(),
};
} // namespace

// The format must not be null. The result points into static storage, so the caller never frees
// it. The modulo gives every code a block: 7 selects entry 1, BT.601.
const uint8_t* qv_get_yuv_to_bgr_constants_sse2_asm(const IMAGE_FORMAT* pFormat)
{
    return kBlocks16[QuovantSoftware::color_conversion::constants_row(*pFormat)];
}

// Same choice of matrix, but slots lie 32 bytes apart and follow the 32-byte numbering, so a
// reader must use that stride and those slot numbers.
const uint8_t* qv_get_yuv_to_bgr_constants_avx2_asm(const IMAGE_FORMAT* pFormat)
{
    return kBlocks32[QuovantSoftware::color_conversion::constants_row(*pFormat)];
}
