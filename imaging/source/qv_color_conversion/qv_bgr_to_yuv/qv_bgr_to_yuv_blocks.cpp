// The RGB-to-YUV coefficient blocks, built at compile time from the
// coefficient table, and their getters.
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_blocks.h"

#include "qv_color_conversion/base/qv_color_conversion_constants.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

namespace {

using QuovantSoftware::color_conversion::bgr_to_yuv::CONSTS;
using QuovantSoftware::color_conversion::bgr_to_yuv::Constants;
using qv_bgr_to_yuv_block::offsets;

constexpr uint8_t Z = 0x80; // a byte shuffle index that clears its byte

// Fills a block of N bytes. The array starts as zeros, and because the blocks are evaluated at
// compile time, a write past the last byte stops the compile.
template <size_t N>
struct builder {
    std::array<uint8_t, N> b{};

    constexpr void word(size_t at, int32_t v)
    {
        // The cast keeps the low 16 bits, so a negative value is stored in two's complement, low
        // byte first as x86 reads words: -1 gives FF FF, 0xFF00 gives 00 FF.
        const auto u = static_cast<uint16_t>(v);
        b[at] = static_cast<uint8_t>(u);
        b[at + 1] = static_cast<uint8_t>(u >> 8);
    }
    constexpr void all(size_t at, size_t width, int32_t v)
    {
        for (size_t i = 0; i < width; i += 2)
            word(at + i, v);
    }
    constexpr void words(size_t at, std::array<int32_t, 8> v)
    {
        for (size_t i = 0; i < 8; ++i)
            word(at + 2 * i, v[i]);
    }
    // A 16-byte pattern, repeated over width bytes.
    constexpr void bytes(size_t at, size_t width, std::array<uint8_t, 16> v)
    {
        for (size_t i = 0; i < width; ++i)
            b[at + i] = v[i % 16];
    }
};

// Lays one coefficient row out at the offsets in o. The width w of a full row must match both N
// and o: 16 with the AVX2 offsets would leave the upper half of each full-width row zero.
template <size_t N>
constexpr std::array<uint8_t, N> build(const CONSTS& c, const offsets& o, size_t w)
{
    static_assert(N == qv_bgr_to_yuv_block::kSse2Bytes || N == qv_bgr_to_yuv_block::kAvx2Bytes);
    builder<N> k;
    k.all(o.b_for_y, w, c.b_for_y);
    k.all(o.g_for_y, w, c.g_for_y);
    k.all(o.r_for_y, w, c.r_for_y);
    k.all(o.luma, w, c.luma);
    k.all(o.b_for_u, w, c.b_for_u); // also r_for_v: equal in every coefficient row
    k.all(o.g_for_u, w, c.g_for_u);
    k.all(o.g_for_v, w, c.g_for_v);
    k.all(o.r_for_u, w, c.r_for_u);
    k.all(o.b_for_v, w, c.b_for_v);
    k.all(o.chroma, w, c.chroma);
    // The pair rows hold one pixel pair in lanes Y0, U, V, Y1. In the V lane the red and blue
    // weights change places, so the samples multiplied there must be swapped too; pair_lane_mask
    // marks that lane with 0.
    k.words(o.pair_first, {c.b_for_y, c.b_for_u, c.r_for_v, c.b_for_y, 0, 0, 0, 0});
    k.words(o.pair_second, {c.g_for_y, c.g_for_u, c.g_for_v, c.g_for_y, 0, 0, 0, 0});
    k.words(o.pair_third, {c.r_for_y, c.r_for_u, c.b_for_v, c.r_for_y, 0, 0, 0, 0});
    k.words(o.pair_lane_mask, {-1, -1, 0, -1, 0, 0, 0, 0});
    k.words(o.pair_sign, {1, -1, -1, 1, 0, 0, 0, 0});
    k.words(o.pair_offsets, {c.luma, c.chroma, c.chroma, c.luma, 0, 0, 0, 0});
    k.all(o.high_byte, 16, 0xFF00);
    k.words(o.low_word, {0xFFFF, 0, 0xFFFF, 0, 0xFFFF, 0, 0xFFFF, 0});
    k.words(o.high_word, {0, 0xFFFF, 0, 0xFFFF, 0, 0xFFFF, 0, 0xFFFF});
    k.bytes(o.shuffle_4byte, 16, {0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15});
    // The AVX2 block has no such rows. kNone is the largest size_t, so a write at that offset
    // would not compile.
    if (o.shuffle_3byte_lo != qv_bgr_to_yuv_block::kNone) {
        // These take four 3-byte pixels from bytes 0-11 and 4-15. The third byte of a pixel lands
        // above a cleared byte and so reads as a word times 256: 3 becomes 768.
        k.bytes(o.shuffle_3byte_lo, 16, {0, 1, 3, 4, 6, 7, 9, 10, Z, 2, Z, 5, Z, 8, Z, 11});
        k.bytes(o.shuffle_3byte_hi, 16, {4, 5, 7, 8, 10, 11, 13, 14, Z, 6, Z, 9, Z, 12, Z, 15});
    }
    // Row r turns source bytes 4r to 4r + 3 into words, each one twice: row 1 is 4, Z, 4, Z, 5, Z,
    // 5, Z and so on up to 7. The pattern repeats over 32 bytes because the AVX2 byte shuffle
    // works inside each 16-byte lane.
    for (uint8_t r = 0; r < 4; ++r) {
        std::array<uint8_t, 16> p{};
        for (uint8_t i = 0; i < 8; ++i) {
            p[2 * i] = static_cast<uint8_t>(4 * r + i / 2);
            p[2 * i + 1] = Z;
        }
        k.bytes(o.widen[r], w, p);
    }
    // Read as signed bytes the two pairs are 2, -2 and 8, -8: 0xFE02 is stored as 02 FE.
    k.all(o.byte_pair_2, w, static_cast<int16_t>(0xFE02));
    k.all(o.byte_pair_8, w, static_cast<int16_t>(0xF808));
    k.all(o.half_round, w, 16384);
    // Luma black is the legal black level: 16 in limited range, 0 in full.
    const int32_t black = c.min;
    // With a black of 16 the bytes are 80 10 here and 10 80 in the next row. Both chroma bytes are
    // 128, so black_yuy2 fits YVYU as well.
    k.all(o.black_uyvy, w, 128 | black << 8);
    k.all(o.black_yuy2, w, black | 128 << 8);
    // Each 32-bit element is a ready pair: zeros, luma with chroma, luma twice, chroma twice.
    k.words(o.bounds, {0, 0, c.maxLuma, c.maxChroma, c.maxLuma, c.maxLuma, c.maxChroma, c.maxChroma});
    if (o.bounds_split != qv_bgr_to_yuv_block::kNone)
        k.words(o.bounds_split,
                {c.maxLuma, c.maxLuma, c.maxLuma, c.maxLuma, c.maxChroma, c.maxChroma, c.maxChroma, c.maxChroma});
    return k.b;
}

constexpr qv_bgr_to_yuv_block::sse2_block sse2(unsigned row)
{
    return build<qv_bgr_to_yuv_block::kSse2Bytes>(Constants[row], qv_bgr_to_yuv_block::kSse2, 16);
}
constexpr qv_bgr_to_yuv_block::avx2_block avx2(unsigned row)
{
    return build<qv_bgr_to_yuv_block::kAvx2Bytes>(Constants[row], qv_bgr_to_yuv_block::kAvx2, 32);
}

// The blocks store one row for b_for_u and r_for_v.
static_assert([] {
    // A coefficient row that broke this would have its V computed with U's blue weight, so it
    // stops the compile.
    for (const CONSTS& c : Constants)
        if (c.b_for_u != c.r_for_v)
            return false;
    return true;
}());

} // namespace

// constinit has the blocks ready before any dynamic initialiser runs. Rows 0 and 3 get no block of
// their own: the getters below send them to those of rows 1 and 2, which relies on equal
// coefficients within each of these pairs.
alignas(16) constinit const qv_bgr_to_yuv_block::sse2_block qv_conversion_bgr_to_yuv_bt601_5_const_table_asm = sse2(1);
alignas(16) constinit const qv_bgr_to_yuv_block::sse2_block qv_conversion_bgr_to_yuv_bt709_5_const_table_asm = sse2(2);
alignas(16) constinit const qv_bgr_to_yuv_block::sse2_block qv_conversion_bgr_to_yuv_jpeg_fr_const_table_asm = sse2(4);
alignas(16) constinit const qv_bgr_to_yuv_block::sse2_block qv_conversion_bgr_to_yuv_grayscale_const_table_asm = sse2(5);
// The alignment is 16, not 32, so a 32-byte load from these blocks must be an unaligned one.
alignas(16) constinit const qv_bgr_to_yuv_block::avx2_block qv_conversion_bgr_to_yuv_bt601_5_const_table_avx2_asm = avx2(1);
alignas(16) constinit const qv_bgr_to_yuv_block::avx2_block qv_conversion_bgr_to_yuv_bt709_5_const_table_avx2_asm = avx2(2);
alignas(16) constinit const qv_bgr_to_yuv_block::avx2_block qv_conversion_bgr_to_yuv_jpeg_fr_const_table_avx2_asm = avx2(4);
alignas(16) constinit const qv_bgr_to_yuv_block::avx2_block qv_conversion_bgr_to_yuv_grayscale_const_table_avx2_asm = avx2(5);

namespace {

// Pair g's bytes go where the order puts its U (staged byte g), V (4 + g)
// and its two Y (8 + 2g, 9 + 2g).
constexpr std::array<uint8_t, 16> order_row(qv_packed_422::order o)
{
    // For YUY2 (Y, U, Y, V), pair 1 fills bytes 4-7 with 10, 1, 11, 5. The four positions in o
    // must be 0 to 3 without repeats, or some destination byte would keep index 0.
    std::array<uint8_t, 16> r{};
    for (uint8_t g = 0; g < 4; ++g) {
        r[4 * g + o.u] = g;
        r[4 * g + o.v] = static_cast<uint8_t>(4 + g);
        r[4 * g + o.y0] = static_cast<uint8_t>(8 + 2 * g);
        r[4 * g + o.y1] = static_cast<uint8_t>(9 + 2 * g);
    }
    return r;
}
// The row order must follow qv_bgra_to_xyzy_order_row, which gives 0 for UYVY, 1 for YUY2 and 2
// for YVYU.
constexpr std::array<uint8_t, 16> kOrderRows[3] = {order_row(qv_packed_422::kUYVY), order_row(qv_packed_422::kYUY2),
                                                  order_row(qv_packed_422::kYVYU)};

} // namespace

alignas(16) constinit const uint8_t qv_bgra_to_xyzy_sse3s_asm_constants[3][16] = {
#define QV_ROW(i)                                                                                                      \
    {kOrderRows[i][0], kOrderRows[i][1], kOrderRows[i][2],  kOrderRows[i][3],  kOrderRows[i][4],  kOrderRows[i][5],   \
     kOrderRows[i][6], kOrderRows[i][7], kOrderRows[i][8],  kOrderRows[i][9],  kOrderRows[i][10], kOrderRows[i][11],  \
     kOrderRows[i][12], kOrderRows[i][13], kOrderRows[i][14], kOrderRows[i][15]}
    QV_ROW(0), QV_ROW(1), QV_ROW(2),
#undef QV_ROW
};

namespace {

using table_row = std::array<uint8_t, 16>;

constexpr table_row word_row(std::array<uint16_t, 8> w)
{
    table_row r{};
    for (size_t i = 0; i < 8; ++i) {
        r[2 * i] = static_cast<uint8_t>(w[i]);
        r[2 * i + 1] = static_cast<uint8_t>(w[i] >> 8);
    }
    return r;
}

// Group byte p of pair k (k = j / 5, p = j % 5) takes, of the multiplied
// chroma words U, V * 16 (bytes 4k to 4k + 3): U low, U high, V*16 low,
// V*16 high, nothing; of the luma words Y0 * 4, Y1 * 64: nothing, Y0*4 low,
// Y0*4 high, Y1*64 low, Y1*64 high. The fields share no bit.
constexpr table_row group_row(bool luma, size_t first)
{
    // ORing the chroma and luma shuffles joins the fields. U 512, Y0 64, V 512 and Y1 940 become
    // the words 0x0200, 0x0100, 0x2000 and 0xEB00, and the group is 00 02 01 20 EB. Four groups
    // fill 20 bytes, so indexes from 20 up clear theirs.
    table_row r{};
    for (size_t i = 0; i < 16; ++i) {
        const size_t j = first + i;
        const size_t k = j / 5, p = j % 5;
        const bool none = j >= 20 || (luma ? p == 0 : p == 4);
        r[i] = none ? Z : static_cast<uint8_t>(4 * k + (luma ? p - 1 : p));
    }
    return r;
}

// The rows are known by number, so their order is fixed. Row 1 suits luma already multiplied by 4:
// 4 * 16 makes the 64 that Y1 needs. Rows 8 and 9 keep their eight indexes as single bytes, to be
// widened to 32 bits before they can drive a permute.
constexpr table_row kQv10Rows[10] = {
    word_row({4, 1, 16, 64, 0, 0, 0, 0}),
    word_row({1, 16, 1, 16, 1, 16, 1, 16}),
    group_row(false, 0),
    group_row(true, 0),
    group_row(false, 16),
    group_row(true, 16),
    // One pair's words Y0 * 4, U, V * 16, Y1 * 64: the first and the second
    // source of each group byte.
    {2, 3, 1, 5, 7, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z},
    {Z, 0, 4, 6, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z},
    {0, 1, 4, 5, 2, 3, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 4, 1, 5, 2, 6, 3, 7, 0, 0, 0, 0, 0, 0, 0, 0},
};

} // namespace

#define QV_ROW16(t, i)                                                                                                 \
    {t[i][0], t[i][1], t[i][2],  t[i][3],  t[i][4],  t[i][5],  t[i][6],  t[i][7],                                      \
     t[i][8], t[i][9], t[i][10], t[i][11], t[i][12], t[i][13], t[i][14], t[i][15]}
alignas(16) constinit const uint8_t qv_convert_bgrx_to_qv10_8u16u_asm_constants[10][16] = {
    QV_ROW16(kQv10Rows, 0), QV_ROW16(kQv10Rows, 1), QV_ROW16(kQv10Rows, 2), QV_ROW16(kQv10Rows, 3),
    QV_ROW16(kQv10Rows, 4), QV_ROW16(kQv10Rows, 5), QV_ROW16(kQv10Rows, 6), QV_ROW16(kQv10Rows, 7),
    QV_ROW16(kQv10Rows, 8), QV_ROW16(kQv10Rows, 9),
};
#undef QV_ROW16

// The returned pointer carries no layout, so it must be read with the kSse2 offsets: 0x020 is
// r_for_y there but g_for_y in the AVX2 block. pFormat must not be null. The block is static and
// is not to be freed.
const uint8_t* qv_get_bgr_to_yuv_constants_sse2_asm(const IMAGE_FORMAT* pFormat)
{
    // Indexed by coefficient row: DEFAULT and BT.601, BT.709 and BT.2020, full range, grey.
    static constexpr const qv_bgr_to_yuv_block::sse2_block* kBlocks[6] = {
        &qv_conversion_bgr_to_yuv_bt601_5_const_table_asm,  &qv_conversion_bgr_to_yuv_bt601_5_const_table_asm,
        &qv_conversion_bgr_to_yuv_bt709_5_const_table_asm,  &qv_conversion_bgr_to_yuv_bt709_5_const_table_asm,
        &qv_conversion_bgr_to_yuv_jpeg_fr_const_table_asm,  &qv_conversion_bgr_to_yuv_grayscale_const_table_asm,
    };
    return kBlocks[QuovantSoftware::color_conversion::constants_row(*pFormat)]->data();
}

// Maps coefficient rows as the SSE2 getter does, to blocks laid out by kAvx2.
const uint8_t* qv_get_bgr_to_yuv_constants_avx2_asm(const IMAGE_FORMAT* pFormat)
{
    static constexpr const qv_bgr_to_yuv_block::avx2_block* kBlocks[6] = {
        &qv_conversion_bgr_to_yuv_bt601_5_const_table_avx2_asm, &qv_conversion_bgr_to_yuv_bt601_5_const_table_avx2_asm,
        &qv_conversion_bgr_to_yuv_bt709_5_const_table_avx2_asm, &qv_conversion_bgr_to_yuv_bt709_5_const_table_avx2_asm,
        &qv_conversion_bgr_to_yuv_jpeg_fr_const_table_avx2_asm, &qv_conversion_bgr_to_yuv_grayscale_const_table_avx2_asm,
    };
    return kBlocks[QuovantSoftware::color_conversion::constants_row(*pFormat)]->data();
}
