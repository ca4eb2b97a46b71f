// The instruction-set rows of the 4:2:0 to BGR families: which row each
// processor level selects (nothing runs; masks no processor has are fine)
// and that every row is a function of its own.
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_families.h"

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
        if (name.ends_with("_asm"))
            name.remove_suffix(4);
        out.emplace_back(name.substr(name.rfind('_') + 1));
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

TEST(Yuv420ToBgrRows, EachMaskSelectsTheRowItsLevelNames)
{
    using I420ToBgrx = qv_convert_i420_to_bgrx_8u_namespace::impl;
    static_assert(I420ToBgrx::tableSize == 3);
    EXPECT_EQ(picks<I420ToBgrx>(), (std::vector<std::string>{"reference", "reference", "sse3s", "avx2", "avx2"}));
    EXPECT_EQ(distinct_rows<I420ToBgrx>(), I420ToBgrx::tableSize);
}

} // namespace
