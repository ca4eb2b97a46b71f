// The packed 4:2:2 to I420 family carries an AVX-512 VBMI row above its
// AVX2 row: every older level, AVX-512 without VBMI included, keeps the row
// it had (nothing runs; masks no processor has are fine).
#include "qv_color_conversion/qv_to_420/qv_to_420_families.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

using QuovantSoftware::select_row;

TEST(To420Rows, AddedVbmiRowLeavesOlderLevelsTheirRows)
{
    using Impl = qv_convert_xyzy_to_i420_8u_namespace::impl;
    static_assert(Impl::tableSize == 4);
    const std::string prefix = "qv_convert_xyzy_to_i420_8u_";
    const std::pair<uint32_t, std::string> cases[] = {
        {eCpu_plain, "reference"},         {eCpu_sse2, "reference"},         {eCpu_sse3s, "sse3s_asm"},
        {eCpu_sse42, "sse3s_asm"},         {eCpu_avx2, "avx2_asm"},          {eCpu_haswell, "avx2_asm"},
        {eCpu_zen, "avx2_asm"},            {eCpu_avx512bw, "avx2_asm"},      {eCpu_avx512bwdqvl, "avx2_asm"},
        {eCpu_avx512vbmi, "avx512vbmi_asm"}, {eCpu_avx512vbmi2, "avx512vbmi_asm"}};
    for (const auto& [mask, row] : cases)
        EXPECT_EQ(Impl::names[select_row(Impl::table.data(), Impl::tableSize, mask)], prefix + row)
            << "mask 0x" << std::hex << mask;
    std::set<const void*> rows;
    for (const auto& r : Impl::table)
        rows.insert(reinterpret_cast<const void*>(r.pFunction));
    EXPECT_EQ(rows.size(), Impl::tableSize);
}

} // namespace
