// The rows of the YVYU and Y422 to BGR and BGRA families: their counts, the
// row an AVX2 processor gets for a UYVY frame into BGRA, and the worked Y422
// pixels through every row this processor runs. Which row every other
// processor type gets is the selection rule's (qv_kernel_check --ladders).
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_families.h"

#include "qv_cpu_features/qv_cpu_type.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

namespace {

using QuovantSoftware::select_row;

static_assert(qv_convert_yvyu_to_bgr_8u_namespace::impl::tableSize == 3);
static_assert(qv_convert_yvyu_to_bgra_8u_namespace::impl::tableSize == 4);
static_assert(qv_convert_y422_to_bgr_8u_namespace::impl::tableSize == 3);
static_assert(qv_convert_y422_to_bgrx_8u_namespace::impl::tableSize == 5);

// A UYVY frame into BGRA on a processor with AVX2 (and no AVX-512) takes
// the AVX2 row, the AVX-512 rows above it notwithstanding.
TEST(PackedToBgraRows, AnAvx2ProcessorGetsTheAvx2Row)
{
    using Impl = qv_convert_uyvy_to_bgra_8u_namespace::impl;
    for (const uint32_t mask : {uint32_t{eCpu_avx2}, uint32_t{eCpu_haswell}, uint32_t{eCpu_zen}})
        EXPECT_EQ(Impl::names[select_row(Impl::table.data(), Impl::tableSize, mask)],
                  "qv_convert_uyvy_to_bgra_8u_avx2_asm")
            << std::hex << mask;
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
