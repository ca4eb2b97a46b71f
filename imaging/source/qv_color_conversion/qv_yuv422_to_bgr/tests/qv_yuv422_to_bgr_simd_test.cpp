// The instruction-set rows of the YVYU and Y422 to BGR and BGRA families
// and the added AVX-512 rows of the UYVY and YUY2 BGRA ones:
// which row each processor level selects (nothing runs; masks no processor
// has are fine) and that every row is a function of its own; the worked
// Y422 pixels through every row this processor runs.
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_families.h"

#include "qv_cpu_features/qv_cpu_type.h"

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

TEST(Y422ToBgrRows, EachMaskSelectsTheRowItsLevelNames)
{
    using Bgr = qv_convert_y422_to_bgr_8u_namespace::impl;
    using Bgrx = qv_convert_y422_to_bgrx_8u_namespace::impl;
    static_assert(Bgr::tableSize == 3 && Bgrx::tableSize == 5);
    const std::vector<std::string> kPlainSseSsse3 = {"reference", "sse2", "sse3s", "sse3s", "sse3s"};
    EXPECT_EQ(picks<Bgr>(), kPlainSseSsse3);
    // The BGRX family's AVX2 and AVX-512 VBMI rows join past the three its
    // level names: a processor below AVX2 still gets the SSSE3 row, one
    // with AVX-512 but no VBMI the AVX2 row.
    EXPECT_EQ(picks<Bgrx>(), (std::vector<std::string>{"reference", "sse2", "sse3s", "avx2", "avx512vbmi"}));
    for (const uint32_t older : {uint32_t{eCpu_sse42}, uint32_t{eCpu_avx}})
        EXPECT_EQ(Bgrx::names[select_row(Bgrx::table.data(), Bgrx::tableSize, older)],
                  "qv_convert_y422_to_bgrx_8u_sse3s_asm");
    for (const uint32_t avx2 : {uint32_t{eCpu_avx2}, uint32_t{eCpu_haswell}, uint32_t{eCpu_avx512bw},
                                uint32_t{eCpu_avx512bwdqvl}})
        EXPECT_EQ(Bgrx::names[select_row(Bgrx::table.data(), Bgrx::tableSize, avx2)],
                  "qv_convert_y422_to_bgrx_8u_avx2_asm");
    EXPECT_EQ(Bgrx::names[select_row(Bgrx::table.data(), Bgrx::tableSize, eCpu_avx512vbmi)],
              "qv_convert_y422_to_bgrx_8u_avx512vbmi_asm");
    EXPECT_EQ(distinct_rows<Bgr>(), Bgr::tableSize);
    EXPECT_EQ(distinct_rows<Bgrx>(), Bgrx::tableSize);
}

// The UYVY and YUY2 BGRA families carry two AVX-512 rows above their AVX2
// row: every older level keeps the row it had, AVX-512BW alone takes the
// BW row and VBMI the permute row.
TEST(PackedToBgraRows, AddedAvx512RowsLeaveOlderLevelsTheirRows)
{
    auto check = [](auto impl, std::string_view family) {
        using Impl = decltype(impl);
        static_assert(Impl::tableSize == 6);
        const std::string prefix = "qv_convert_" + std::string(family) + "_to_bgra_8u_";
        const std::pair<uint32_t, std::string> cases[] = {
            {eCpu_plain, "reference"},        {eCpu_sse2, "sse2_asm"},          {eCpu_sse42, "sse3s_asm"},
            {eCpu_avx, "sse3s_asm"},          {eCpu_avx2, "avx2_asm"},          {eCpu_haswell, "avx2_asm"},
            {eCpu_zen, "avx2_asm"},           {eCpu_avx512f, "avx2_asm"},       {eCpu_avx512bw, "avx512bw_asm"},
            {eCpu_avx512bwdqvl, "avx512bw_asm"}, {eCpu_avx512bwvl, "avx512bw_asm"}, {eCpu_avx512vbmi, "avx512vbmi_asm"},
            {eCpu_avx512vbmi2, "avx512vbmi_asm"}, {0xFFFFFFFFu, "avx512vbmi_asm"}};
        for (const auto& [mask, row] : cases)
            EXPECT_EQ(Impl::names[select_row(Impl::table.data(), Impl::tableSize, mask)], prefix + row)
                << family << " mask 0x" << std::hex << mask;
        EXPECT_EQ(distinct_rows<Impl>(), Impl::tableSize);
    };
    check(qv_convert_uyvy_to_bgra_8u_namespace::impl{}, "uyvy");
    check(qv_convert_yuy2_to_bgra_8u_namespace::impl{}, "yuy2");
}

// A one-row Y422 image of w pixels, its luma, U and V samples given by
// column, through row f into a destination of 3 or 4 bytes a pixel.
template <class Y, class U, class V>
std::vector<uint8_t> y422(void (*f)(const IMAGE*, const IMAGE*), size_t bytes, uint32_t w, Y y, U u, V v)
{
    std::vector<uint8_t> luma(w), cu(w / 2), cv(w / 2), out(bytes * w, 0x5A);
    for (uint32_t x = 0; x < w; ++x)
        luma[x] = static_cast<uint8_t>(y(x));
    for (uint32_t k = 0; k < w / 2; ++k)
        cu[k] = static_cast<uint8_t>(u(k)), cv[k] = static_cast<uint8_t>(v(k));
    IMAGE s{}, d{};
    s.format = {QV_FORMAT_Y422, {w, 1}, 0, 0, ITUR_BT601_5};
    s.pvPlane[0] = luma.data();
    s.pvPlane[1] = cu.data();
    s.pvPlane[2] = cv.data();
    s.planeStride[0] = w;
    s.planeStride[1] = s.planeStride[2] = w / 2;
    d.format = {bytes == 3 ? QV_FORMAT_BGR : QV_FORMAT_BGRA, {w, 1}, 0, 0, ITUR_BT601_5};
    d.pvPlane[0] = out.data();
    d.planeStride[0] = static_cast<ptrdiff_t>(bytes * w);
    f(&d, &s);
    return out;
}

template <class Impl, class F>
void for_each_row(F f)
{
    const uint32_t cpu = qvGetCpuType();
    for (size_t i = 0; i < Impl::tableSize; ++i)
        if ((Impl::table[i].requiredCpu & ~cpu) == 0)
            f(Impl::names[i], Impl::table[i].pFunction);
}

// BT.601: flat pixels (Y, U, V) as worked out by hand, and an odd pixel
// between U 100, 101 and V 200, 201 at Y 128 (75, 82, 246), at widths that
// take the 16-, 4- and 2-pixel steps and the last pair.
TEST(Y422ToBgrRows, WorkedPixelsInEveryRow)
{
    struct Flat {
        int y, c;
        std::array<int, 3> bgr;
    };
    const Flat flats[] = {{235, 128, {255, 255, 255}}, {16, 128, {0, 0, 0}},      {126, 128, {128, 128, 128}},
                          {255, 255, {255, 125, 255}}, {0, 0, {0, 136, 0}}};
    auto check = [&](std::string_view name, auto f, size_t bytes) {
        for (uint32_t w : {2u, 4u, 6u, 16u, 18u, 34u, 66u}) {
            for (const Flat& p : flats) {
                const auto out = y422(f, bytes, w, [&](uint32_t) { return p.y; }, [&](uint32_t) { return p.c; },
                                      [&](uint32_t) { return p.c; });
                for (uint32_t x = 0; x < w; ++x) {
                    ASSERT_EQ((std::array<int, 3>{out[bytes * x], out[bytes * x + 1], out[bytes * x + 2]}), p.bgr)
                        << name << " w " << w << " y " << p.y;
                    if (bytes == 4) {
                        ASSERT_EQ(out[4 * x + 3], 255) << name;
                    }
                }
            }
            // Pairs alternate between (100, 200) and (101, 201): every odd
            // pixel but the last lies between the two.
            const auto out = y422(f, bytes, w, [](uint32_t) { return 128; }, [](uint32_t k) { return 100 + k % 2; },
                                  [](uint32_t k) { return 200 + k % 2; });
            for (uint32_t x = 1; x + 1 < w; x += 2)
                ASSERT_EQ((std::array<int, 3>{out[bytes * x], out[bytes * x + 1], out[bytes * x + 2]}),
                          (std::array<int, 3>{75, 82, 246}))
                    << name << " w " << w << " x " << x;
        }
    };
    for_each_row<qv_convert_y422_to_bgr_8u_namespace::impl>([&](std::string_view n, auto f) { check(n, f, 3); });
    for_each_row<qv_convert_y422_to_bgrx_8u_namespace::impl>([&](std::string_view n, auto f) { check(n, f, 4); });
}

} // namespace
