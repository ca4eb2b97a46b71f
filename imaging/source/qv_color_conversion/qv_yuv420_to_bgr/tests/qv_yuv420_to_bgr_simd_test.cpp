// The instruction-set rows of the 4:2:0 to BGR families: which row each
// processor level selects (nothing runs; masks no processor has are fine)
// and that every row is a function of its own; two worked DV12 images
// through the reference the rows are held to.
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_families.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <utility>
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
    static_assert(I420ToBgrx::tableSize == 4);
    EXPECT_EQ(picks<I420ToBgrx>(), (std::vector<std::string>{"reference", "reference", "sse3s", "avx2", "avx512vbmi"}));
    EXPECT_EQ(distinct_rows<I420ToBgrx>(), I420ToBgrx::tableSize);
    using Nv12ToBgrx = qv_convert_nv12_to_bgrx_8u_namespace::impl;
    static_assert(Nv12ToBgrx::tableSize == 4);
    EXPECT_EQ(picks<Nv12ToBgrx>(), (std::vector<std::string>{"reference", "reference", "sse3s", "avx2", "avx512vbmi"}));
    EXPECT_EQ(distinct_rows<Nv12ToBgrx>(), Nv12ToBgrx::tableSize);
    using I420ToBgr = qv_convert_i420_to_bgr_8u_namespace::impl;
    static_assert(I420ToBgr::tableSize == 3);
    EXPECT_EQ(picks<I420ToBgr>(), (std::vector<std::string>{"reference", "reference", "sse3s", "avx2", "avx2"}));
    EXPECT_EQ(distinct_rows<I420ToBgr>(), I420ToBgr::tableSize);
    const std::vector<std::string> kPlainSseSsse3 = {"reference", "sse2", "sse3s", "sse3s", "sse3s"};
    using Dv12ToBgr = qv_convert_dv12_to_bgr_8u_namespace::impl;
    using Dv12ToBgrx = qv_convert_dv12_to_bgrx_8u_namespace::impl;
    static_assert(Dv12ToBgr::tableSize == 3 && Dv12ToBgrx::tableSize == 3);
    EXPECT_EQ(picks<Dv12ToBgr>(), kPlainSseSsse3);
    EXPECT_EQ(picks<Dv12ToBgrx>(), kPlainSseSsse3);
    EXPECT_EQ(distinct_rows<Dv12ToBgr>(), Dv12ToBgr::tableSize);
    EXPECT_EQ(distinct_rows<Dv12ToBgrx>(), Dv12ToBgrx::tableSize);
}

// The I420 and NV12 BGRX families carry an AVX-512 VBMI row above their
// AVX2 row: every older level, AVX-512 without VBMI included, keeps the
// row it had.
TEST(Yuv420ToBgrRows, AddedVbmiRowLeavesOlderLevelsTheirRows)
{
    auto check = [](auto impl, std::string_view family) {
        using Impl = decltype(impl);
        const std::string prefix = "qv_convert_" + std::string(family) + "_to_bgrx_8u_";
        const std::pair<uint32_t, std::string> cases[] = {
            {eCpu_sse2, "reference"},          {eCpu_sse42, "sse3s_asm"},        {eCpu_avx2, "avx2_asm"},
            {eCpu_haswell, "avx2_asm"},        {eCpu_zen, "avx2_asm"},           {eCpu_avx512bw, "avx2_asm"},
            {eCpu_avx512bwdqvl, "avx2_asm"},   {eCpu_avx512vbmi, "avx512vbmi_asm"}, {eCpu_avx512vbmi2, "avx512vbmi_asm"}};
        for (const auto& [mask, row] : cases)
            EXPECT_EQ(Impl::names[select_row(Impl::table.data(), Impl::tableSize, mask)], prefix + row)
                << family << " mask 0x" << std::hex << mask;
    };
    check(qv_convert_i420_to_bgrx_8u_namespace::impl{}, "i420");
    check(qv_convert_nv12_to_bgrx_8u_namespace::impl{}, "nv12");
}

// A 16-wide DV12 image of luma 128 into BGR with BT.601 limited range; the
// chroma pairs of each chroma row given by pair(row, j) as {U, V}.
template <class Pair>
std::vector<uint8_t> dv12_to_bgr(uint32_t h, Pair pair)
{
    std::vector<uint8_t> y(16 * h, 128), c(16 * h / 2), out(48 * h);
    for (uint32_t k = 0; k < h / 2; ++k)
        for (uint32_t j = 0; j < 8; ++j) {
            const std::array<uint8_t, 2> uv = pair(k, j);
            c[16 * k + 2 * j] = uv[0];
            c[16 * k + 2 * j + 1] = uv[1];
        }
    IMAGE s{}, d{};
    s.format = {QV_FORMAT_DV12, {16, h}, 0, 0, ITUR_BT601_5};
    s.pvPlane[0] = y.data();
    s.pvPlane[1] = c.data();
    s.planeStride[0] = s.planeStride[1] = 16;
    d.format = {QV_FORMAT_BGR, {16, h}, 0, 0, ITUR_BT601_5};
    d.pvPlane[0] = out.data();
    d.planeStride[0] = 48;
    qv_convert_dv12_to_bgr_8u_reference(&d, &s);
    return out;
}

TEST(Dv12Reference, WorkedImagesGiveTheirPixels)
{
    // U sited on the odd luma rows, V on the even ones: each row takes one
    // component as stored and the other as the mean of its two rows.
    const auto four = dv12_to_bgr(4, [](uint32_t k, uint32_t) {
        return k == 0 ? std::array<uint8_t, 2>{100, 200} : std::array<uint8_t, 2>{50, 150};
    });
    const uint8_t kRows[4][3] = {{0, 143, 166}, {24, 133, 166}, {74, 103, 205}, {74, 83, 245}};
    for (uint32_t r = 0; r < 4; ++r)
        for (uint32_t x = 0; x < 16; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(four[48 * r + 3 * x + c], kRows[r][c]) << "row " << r << " pixel " << x;

    // Pixel 13 takes the mean of pairs 6 and 7 (U 104), pixel 15 pair 7 alone.
    const auto two = dv12_to_bgr(2, [](uint32_t, uint32_t j) {
        return std::array<uint8_t, 2>{static_cast<uint8_t>(16 * j), 128};
    });
    const uint8_t kBlue[] = {66, 82, 98, 98};
    for (uint32_t r = 0; r < 2; ++r)
        for (uint32_t x = 12; x < 16; ++x)
            EXPECT_EQ(two[48 * r + 3 * x], kBlue[x - 12]) << "row " << r << " pixel " << x;
}

} // namespace
