// Every entry point against row 0 of its family, on whatever row the
// processor (or the forced mask) selects; then the pointer must hold that row.
#include "qv_codec/qv_codec.h"
#include "qv_codec/block/qv_codec_block_families.h"
#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_harness.h"
#include "qv_test_system/kernel_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string_view>
#include <vector>

namespace {

// Holds four consecutive 8x8 blocks, so one array feeds the calls that take a block count of 4.
// Value-initialised to zero, which gives outputs a known content before the first call.
struct alignas(64) Blocks {
    std::array<int16_t, 64 * 4> v{};
};

// Both bounds are inclusive and must fit in 16 bits, since each draw is narrowed by a cast.
Blocks random_blocks(int lo, int hi)
{
    Blocks b;
    std::uniform_int_distribution<int> d(lo, hi);
    for (auto& x : b.v)
        x = static_cast<int16_t>(d(qvts::test_rng()));
    return b;
}

// After the calls above, every family the block check unit registers (the
// transforms, or the rest) holds in its pointer the row select_row picks: so
// each entry point went through its family's pointer, and a family added
// without an entry point called here fails too.
void expect_block_pointers_selected(bool transforms)
{
    // Counts matching families, so that a filter that matches nothing fails at the end instead of
    // passing with no checks.
    size_t seen = 0;
    for (const qvts::RegisteredFamily& f : qvts::registered_families()) {
        // A family is skipped when it comes from another check unit, or when having "dct" in its
        // name disagrees with the flag. The inverse transforms match as well, because "idct"
        // contains "dct".
        if (f.source.find("/qv_codec/block/tests/") == std::string_view::npos ||
            (f.family.find("dct") != std::string_view::npos) != transforms)
            continue;
        ++seen;
        std::vector<QuovantSoftware::impl_table_row<const void*>> rows;
        // The rows are copied in their own order, so the index select_row returns can be used
        // directly on f.rows.
        for (const auto& r : f.rows)
            rows.push_back({r.function, r.requiredCpu, 0});
        const size_t row = QuovantSoftware::select_row(rows.data(), rows.size(), qvGetCpuType());
        // A pointer still equal to the family's selector has not been resolved by a first call,
        // and the message tells that case apart from a wrong row.
        EXPECT_EQ(f.pointer(), f.rows[row].function)
            << f.family << ": expected " << f.rows[row].name
            << (f.pointer() == f.selector ? "; its pointer was never called" : "");
    }
    EXPECT_GT(seen, 0u);
}

TEST(EntryPoints, TransformsEqualRowZero)
{
    for (int t = 0; t < 20; ++t) {
        const Blocks s = random_blocks(-128, 127);
        Blocks a = s, b = s;
        qvDo8x8DCT_16s(a.v.data(), 4);
        qv_do_8x8_dct_16s_reference(b.v.data(), 4);
        ASSERT_EQ(a.v, b.v);
        // The transforms work in place, so both sides must be reset to the same input before each
        // pair of calls.
        a = b = s;
        qvDo8x8DCTScale_16s(a.v.data(), 4);
        qv_do_8x8_dct_scale_16s_reference(b.v.data(), 4);
        ASSERT_EQ(a.v, b.v);
        a = b = s;
        qvDo8x8DCTScale15_16s(a.v.data(), 4, 1);
        qv_do_8x8_dct_scale15_16s_reference(b.v.data(), 4, 1);
        ASSERT_EQ(a.v, b.v);
        a = b = s;
        // This call handles one block. The other three still hold s on both sides, so a stray
        // write by one side shows up in the comparison of the whole array.
        qvDo2x4x8DCTScale_DV_16s(a.v.data(), s.v.data());
        qv_do_2x4x8_dct_scale_dv_16s_reference(b.v.data(), s.v.data());
        ASSERT_EQ(a.v, b.v);

        const Blocks c = random_blocks(-1000, 1000);
        // One block for the DC-only path (1), one for the sparse path (7) and two for the full
        // path (30 and 64), all in a single call.
        const uint32_t levels[4] = {1, 7, 30, 64};
        for (uint32_t bd : {0u, 2u}) {
            a = b = c;
            QV_IDCT_MCU ma{a.v.data(), levels, 4, bd}, mb{b.v.data(), levels, 4, bd};
            qvDo8x8IDCT_16s(&ma);
            qv_do_8x8_idct_16s_reference(&mb);
            ASSERT_EQ(a.v, b.v) << "bitDepthMinus8 " << bd;
        }
        a = b = c;
        // The descriptors hold pointers into a and b, so assigning new contents to the arrays
        // keeps them valid and they serve the next pair too.
        QV_IDCT_MCU ma{a.v.data(), levels, 4, 0}, mb{b.v.data(), levels, 4, 0};
        qvDo8x8IDCTScaled4Bits_16s(&ma);
        qv_do_8x8_idct_scaled_4_bits_16s_reference(&mb);
        ASSERT_EQ(a.v, b.v);
        a = b = c;
        qvDo8x8IDCTScaled15_16s(&ma);
        qv_do_8x8_idct_scaled15_16s_reference(&mb);
        ASSERT_EQ(a.v, b.v);
        a = b = c;
        // A count of 30 takes the full path; the 5 given to the field transform below takes the
        // sparse one.
        qvDo8x8IDCTBlock_16s(a.v.data(), 30);
        qv_do_8x8_idct_block_16s_reference(b.v.data(), 30);
        ASSERT_EQ(a.v, b.v);
        a = b = c;
        qvDo2x4x8IDCTBlock_DV_16s(a.v.data(), 5);
        qv_do_2x4x8_idct_block_dv_16s_reference(b.v.data(), 5);
        ASSERT_EQ(a.v, b.v);
    }
    // Must come after the loop: it fails for any transform family whose entry point has not been
    // called by then.
    expect_block_pointers_selected(true);
}

TEST(EntryPoints, QuantizersEqualRowZero)
{
    // Starts at 1, so no table entry is zero or negative. The one table serves all 20 rounds.
    Blocks table = random_blocks(1, 2048);
    for (int t = 0; t < 20; ++t) {
        const Blocks s = random_blocks(-4000, 4000);
        Blocks a, b;
        uint32_t la[4] = {}, lb[4] = {};
        // The source is shared and the outputs are separate. Each quantiser below overwrites the
        // blocks and level counts that the previous comparison found equal.
        QV_QUANTIZE_PARAMETERS pa{s.v.data(), a.v.data(), table.v.data(), la, 9, 4};
        QV_QUANTIZE_PARAMETERS pb{s.v.data(), b.v.data(), table.v.data(), lb, 9, 4};
        qvQuantizeBlocks14Bits_16s(&pa);
        qv_quantize_blocks_14bits_16s_reference(&pb);
        ASSERT_EQ(a.v, b.v);
        ASSERT_TRUE(std::equal(la, la + 4, lb));
        qvQuantizeBlocks11BitsAndDescale_16s(&pa);
        qv_quantize_blocks_11bits_and_descale_16s_reference(&pb);
        ASSERT_EQ(a.v, b.v);
        ASSERT_TRUE(std::equal(la, la + 4, lb));
        qvQuantizeBlocksOnValue_16s(&pa);
        qv_quantize_blocks_on_value_16s_reference(&pb);
        ASSERT_EQ(a.v, b.v);
        ASSERT_TRUE(std::equal(la, la + 4, lb));
        // The single-block form reports one level count, so just element 0 is compared, while the
        // array comparison still covers the three blocks it was not given.
        qvQuantizeBlock11BitsAndDescale_16s(a.v.data(), la, s.v.data(), table.v.data());
        qv_quantize_block_11bits_and_descale_16s_reference(b.v.data(), lb, s.v.data(), table.v.data());
        ASSERT_EQ(a.v, b.v);
        ASSERT_EQ(la[0], lb[0]);
        // The cast passes the bit pattern: a coefficient of -1 arrives as 65535, so large unsigned
        // values are tried as well.
        ASSERT_EQ(qvQuantizeOnValue_16s(static_cast<uint16_t>(s.v[3]), 9),
                  qv_quantize_on_value_16s_reference(static_cast<uint16_t>(s.v[3]), 9));
        ASSERT_EQ(qvGetSumOfAbs8x8_16s(s.v.data()), qv_get_sum_of_abs_8x8_16s_reference(s.v.data()));

        // Inverse quantisation is in place, so the earlier quantiser output is replaced by fresh
        // coefficients on both sides.
        a = b = s;
        const uint32_t levels[4] = {64, 64, 64, 64};
        const QV_INVERSE_QUANTIZING_PARAMETERS ia{a.v.data(), table.v.data(), levels, 4};
        const QV_INVERSE_QUANTIZING_PARAMETERS ib{b.v.data(), table.v.data(), levels, 4};
        qvInverseQuantizeBlocks_16s(&ia);
        qv_inverse_quantize_blocks_16s_reference(&ib);
        ASSERT_EQ(a.v, b.v);
        // Exercises the null matrix argument: both sides get it and must build the same table.
        qvPrepareInverseQuantizingMatrix_MPEG2_16s(a.v.data(), nullptr, 1, 5);
        qv_prepare_inverse_quantizing_matrix_mpeg2_16s_reference(b.v.data(), nullptr, 1, 5);
        ASSERT_EQ(a.v, b.v);
    }
    expect_block_pointers_selected(false);
}

} // namespace
