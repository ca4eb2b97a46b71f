// The RGB-to-YUV coefficient blocks, re-derived row by row from the
// coefficient records at the offsets the compositing kernels read, and the
// getters' choice for every colour-space code.
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_blocks.h"

#include "qv_color_conversion/base/qv_color_conversion_constants.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using QuovantSoftware::color_conversion::bgr_to_yuv::CONSTS;
using QuovantSoftware::color_conversion::bgr_to_yuv::GetConstants;

// Copies instead of casting because the offset is arbitrary and a byte pointer may not be read as
// int16_t. The word comes out in the machine's byte order, so on x86 bytes (2, -2) read as 2 - 512
// = -510.
int16_t word_at(const uint8_t* block, size_t at)
{
    int16_t w;
    std::memcpy(&w, block + at, 2);
    return w;
}

// Expected contents: a byte range and the words or bytes it must hold.
struct Expect {
    const uint8_t* block;
    // Offsets and lengths are in bytes while the pattern is in words and repeats until the range
    // is full: {-1, 0} over 16 bytes is checked four times. The pattern must not be empty.
    void words(size_t at, size_t bytes, std::vector<int> pattern) const
    {
        for (size_t i = 0; i < bytes / 2; ++i)
            EXPECT_EQ(word_at(block, at + 2 * i), static_cast<int16_t>(pattern[i % pattern.size()]))
                << "word at 0x" << std::hex << at + 2 * i;
    }
    void bytes(size_t at, size_t count, std::vector<int> pattern) const
    {
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(block[at + i], static_cast<uint8_t>(pattern[i % pattern.size()]))
                << "byte at 0x" << std::hex << at + i;
    }
};

// A shuffle index with its top bit set writes a zero byte instead of picking one.
constexpr int Z = 0x80;

const std::vector<int> kShuffle4 = {0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15};
// Shuffle that widens source bytes 4k to 4k + 3 to words, each twice: k = 1 gives 4, Z, 4, Z, 5,
// Z, 5, Z and so on up to 7.
std::vector<int> widening(int k)
{
    std::vector<int> p;
    for (int i = 0; i < 8; ++i)
        p.insert(p.end(), {4 * k + i / 2, Z});
    return p;
}

void common_rows(const Expect& e, const CONSTS& c, size_t w, size_t pairs, size_t masks)
{
    // The order is the layout: field i starts at i * w, so b_for_u (i = 4) is at 0x40 with 16-byte
    // rows and at 0x80 with 32-byte rows.
    const int fields[] = {c.b_for_y, c.g_for_y, c.r_for_y, c.luma, c.b_for_u, c.g_for_u,
                          c.g_for_v, c.r_for_u, c.b_for_v, c.chroma};
    for (size_t i = 0; i < 10; ++i)
        e.words(i * w, w, {fields[i]});
    // From here the rows are 16 bytes in both blocks, with columns Y, U, V, Y. The V column swaps
    // red and blue: r_for_v sits in the blue row and b_for_v in the red one.
    e.words(pairs + 0x00, 16, {c.b_for_y, c.b_for_u, c.r_for_v, c.b_for_y, 0, 0, 0, 0});
    e.words(pairs + 0x10, 16, {c.g_for_y, c.g_for_u, c.g_for_v, c.g_for_y, 0, 0, 0, 0});
    e.words(pairs + 0x20, 16, {c.r_for_y, c.r_for_u, c.b_for_v, c.r_for_y, 0, 0, 0, 0});
    e.words(pairs + 0x30, 16, {-1, -1, 0, -1, 0, 0, 0, 0});
    e.words(pairs + 0x40, 16, {1, -1, -1, 1, 0, 0, 0, 0});
    e.words(pairs + 0x50, 16, {c.luma, c.chroma, c.chroma, c.luma, 0, 0, 0, 0});
    e.words(masks + 0x00, 16, {static_cast<int16_t>(0xFF00)});
    e.words(masks + 0x10, 16, {-1, 0});
    e.words(masks + 0x20, 16, {0, -1});
    e.bytes(masks + 0x30, 16, kShuffle4);
}

// Limited range and grey: black 16, bounds 235/240; full range: 0, 255/255.
void compositing_rows(const Expect& e, const CONSTS& c, size_t widen, size_t w, bool fullRange)
{
    // At w = 32 the 16-byte pattern repeats in both halves, as AVX2 byte shuffles index within
    // each 128-bit lane.
    for (int k = 0; k < 4; ++k)
        e.bytes(widen + k * w, w, widening(k));
    const size_t after = widen + 4 * w;
    e.words(after, w, {-510});       // bytes (2, -2)
    e.words(after + w, w, {-2040});  // bytes (8, -8)
    e.words(after + 2 * w, w, {16384});
    // Black level times 256 plus a half: 16 * 256 + 128 = 4224, or just 128 when black is 0.
    e.words(after + 3 * w, w, {fullRange ? 128 : 4224});
    // As bytes, the black level and then 128: (16, 128) is 0x8010, which is -32752 as a signed
    // word.
    e.words(after + 4 * w, w, {fullRange ? -32768 : -32752});
    const int maxL = fullRange ? 255 : 235, maxC = fullRange ? 255 : 240;
    EXPECT_EQ(c.maxLuma, maxL);
    EXPECT_EQ(c.maxChroma, maxC);
    e.words(after + 5 * w, 16, {0, 0, maxL, maxC, maxL, maxL, maxC, maxC});
    // The upper half of the wide row is a different pattern, not a repeat. It ends the block:
    // 0x1e0 + 9 * 32 + 32 = 800 bytes.
    if (w == 32)
        e.words(after + 5 * w + 16, 16, {maxL, maxL, maxL, maxL, maxC, maxC, maxC, maxC});
}

struct Block {
    const uint8_t* sse2;
    const uint8_t* avx2;
    unsigned row;
};

const Block kBlocks[] = {
    {qv_conversion_bgr_to_yuv_bt601_5_const_table_asm.data(), qv_conversion_bgr_to_yuv_bt601_5_const_table_avx2_asm.data(), 1},
    {qv_conversion_bgr_to_yuv_bt709_5_const_table_asm.data(), qv_conversion_bgr_to_yuv_bt709_5_const_table_avx2_asm.data(), 2},
    {qv_conversion_bgr_to_yuv_jpeg_fr_const_table_asm.data(), qv_conversion_bgr_to_yuv_jpeg_fr_const_table_avx2_asm.data(), 4},
    {qv_conversion_bgr_to_yuv_grayscale_const_table_asm.data(), qv_conversion_bgr_to_yuv_grayscale_const_table_avx2_asm.data(), 5},
};

CONSTS row_constants(unsigned row)
{
    IMAGE_FORMAT f{};
    f.colorSpace = static_cast<eColorSpace>(row);
    return GetConstants(f);
}

TEST(BgrToYuvBlocks, SixteenByteRowsAtTheirOffsets)
{
    EXPECT_EQ(sizeof(qv_conversion_bgr_to_yuv_bt601_5_const_table_asm), 512u);
    for (const Block& b : kBlocks) {
        SCOPED_TRACE(b.row);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b.sse2) % 16, 0u);
        const CONSTS c = row_constants(b.row);
        const Expect e{b.sse2};
        common_rows(e, c, 16, 0xa0, 0x100);
        // Shuffles for 3-byte pixels, found only in this block: the first two bytes of four pixels
        // side by side, then each third byte in the high half of a word. The next row does the
        // same for pixels starting at byte 4.
        e.bytes(0x140, 16, {0, 1, 3, 4, 6, 7, 9, 10, Z, 2, Z, 5, Z, 8, Z, 11});
        e.bytes(0x150, 16, {4, 5, 7, 8, 10, 11, 13, 14, Z, 6, Z, 9, Z, 12, Z, 15});
        compositing_rows(e, c, 0x160, 16, b.row == 4);
    }
}

TEST(BgrToYuvBlocks, ThirtyTwoByteRowsAtTheirOffsets)
{
    EXPECT_EQ(sizeof(qv_conversion_bgr_to_yuv_bt601_5_const_table_avx2_asm), 800u);
    for (const Block& b : kBlocks) {
        SCOPED_TRACE(b.row);
        // Only 16-byte alignment is checked, even for 32-byte rows, so a reader can't count on 32.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b.avx2) % 16, 0u);
        const CONSTS c = row_constants(b.row);
        const Expect e{b.avx2};
        common_rows(e, c, 32, 0x140, 0x1a0);
        compositing_rows(e, c, 0x1e0, 32, b.row == 4);
    }
}

// One stored value serves b_for_u and r_for_v; grey chroma weighs nothing.
TEST(BgrToYuvBlocks, SharedAndGreyWeights)
{
    for (unsigned row = 0; row < 6; ++row)
        EXPECT_EQ(row_constants(row).b_for_u, row_constants(row).r_for_v);
    const Expect grey{qv_conversion_bgr_to_yuv_grayscale_const_table_asm.data()};
    grey.words(0x40, 0x50, {0});
    grey.words(0x90, 16, {4096});
}

TEST(BgrToYuvBlocks, EveryColourSpaceCodeTakesItsRowsBlock)
{
    // Codes wrap modulo 6 before the lookup: 65535 % 6 = 3, which takes block 1.
    const unsigned blockOfRow[6] = {0, 0, 1, 1, 2, 3};
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        IMAGE_FORMAT f{};
        f.colorSpace = static_cast<eColorSpace>(code);
        const Block& b = kBlocks[blockOfRow[code % 6]];
        // Compares addresses, not contents, and FAIL leaves the test at the first wrong code
        // rather than reporting up to 65536 of them.
        if (qv_get_bgr_to_yuv_constants_sse2_asm(&f) != b.sse2 || qv_get_bgr_to_yuv_constants_avx2_asm(&f) != b.avx2)
            FAIL() << "colour space " << code;
    }
}

} // namespace

namespace {

// The mixing buffer's order rows, staged U0-3, V0-3, Y0-7 in; any code but
// the three packed ones takes the YUY2 row, never one past the table.
TEST(BgrToYuvBlocks, MixingBufferOrderRows)
{
    // Each entry is the staged index of one output byte: YVYU starts 8, 4, 9, 0, which is Y0, V0,
    // Y1, U0.
    const uint8_t kRows[3][16] = {
        {0, 8, 4, 9, 1, 10, 5, 11, 2, 12, 6, 13, 3, 14, 7, 15},  // UYVY
        {8, 0, 9, 4, 10, 1, 11, 5, 12, 2, 13, 6, 14, 3, 15, 7},  // YUY2
        {8, 4, 9, 0, 10, 5, 11, 1, 12, 6, 13, 2, 14, 7, 15, 3},  // YVYU
    };
    EXPECT_EQ(reinterpret_cast<uintptr_t>(qv_bgra_to_xyzy_sse3s_asm_constants) % 16, 0u);
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(qv_bgra_to_xyzy_sse3s_asm_constants[r][i], kRows[r][i]) << "row " << r << " byte " << i;
    // The results index the rows above, so table order and this mapping must change together.
    EXPECT_EQ(qv_bgra_to_xyzy_order_row(QV_FORMAT_UYVY), 0u);
    EXPECT_EQ(qv_bgra_to_xyzy_order_row(QV_FORMAT_YUY2), 1u);
    EXPECT_EQ(qv_bgra_to_xyzy_order_row(QV_FORMAT_YVYU), 2u);
    for (uint32_t code : {0u, 3u, 4u, 6u, 10u, 16u, 43u, 0xFFFFFFFFu})
        EXPECT_EQ(qv_bgra_to_xyzy_order_row(code), 1u) << code;
}

} // namespace
