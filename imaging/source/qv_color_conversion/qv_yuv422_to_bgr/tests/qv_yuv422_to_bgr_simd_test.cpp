// The instruction-set rows of the YVYU to BGR and BGRA families: which row
// each processor level selects (nothing runs; masks no processor has are
// fine) and that every row is a function of its own.
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_families.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using QuovantSoftware::select_row;

template <class Impl>
std::vector<std::string> picks()
{
    std::vector<std::string> out;
    for (uint32_t m : {0u, 0x1fu, 0x7fu, 0x937fu, 0xFFFFFFFFu}) {
        std::string_view name = Impl::names[select_row(Impl::table.data(), Impl::tableSize, m)];
        name.remove_prefix(name.rfind('_', name.size() - (name.ends_with("_asm") ? 5 : 1)) + 1);
        if (name.ends_with("_asm"))
            name.remove_suffix(4);
        out.emplace_back(name);
    }
    return out;
}

template <class Impl>
size_t distinct_rows()
{
    std::set<const void*> rows;
    for (const auto& r : Impl::table)
        rows.insert(reinterpret_cast<const void*>(r.pFunction));
    return rows.size();
}

TEST(YvyuToBgrRows, EachMaskSelectsTheRowItsLevelNames)
{
    using Bgr = qv_convert_yvyu_to_bgr_8u_namespace::impl;
    using Bgra = qv_convert_yvyu_to_bgra_8u_namespace::impl;
    static_assert(Bgr::tableSize == 3);
    static_assert(Bgra::tableSize == 4);
    EXPECT_EQ(picks<Bgr>(), (std::vector<std::string>{"reference", "sse2", "sse3s", "sse3s", "sse3s"}));
    EXPECT_EQ(picks<Bgra>(), (std::vector<std::string>{"reference", "sse2", "sse3s", "avx2", "avx2"}));
    EXPECT_EQ(distinct_rows<Bgr>(), Bgr::tableSize);
    EXPECT_EQ(distinct_rows<Bgra>(), Bgra::tableSize);
}

} // namespace
