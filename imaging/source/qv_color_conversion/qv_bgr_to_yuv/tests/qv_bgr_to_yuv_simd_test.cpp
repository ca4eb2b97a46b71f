// The rows of the RGB-to-YUV families that named processors get, alpha
// bytes in pixel order and independent of everything else, and the QV10
// packing table's field multipliers.
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_blocks.h"
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_families.h"

#include "qv_cpu_features/qv_cpu_type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using QuovantSoftware::select_row;

template <class Impl>
std::string short_name(uint32_t mask)
{
    const std::string_view full = Impl::names[select_row(Impl::table.data(), Impl::tableSize, mask)];
    const std::string_view family = Impl::family;
    std::string_view tail = full.substr(full.rfind(family) + family.size() + 1);
    if (tail.size() > 4 && tail.substr(tail.size() - 4) == "_asm")
        tail.remove_suffix(4);
    return std::string(tail);
}

// The rows named processors get: the BGRX to packed 4:2:2 families take the
// AVX2 row with AVX2, the SSSE3 row with SSSE3 but not AVX2, the SSE2 row
// with SSE2 but not SSSE3; the families without an SSE2 row leave an SSE2
// processor the reference. Every other row is the selection rule's
// (qv_kernel_check --ladders).
TEST(BgrToYuvRows, NamedProcessorsGetTheirRows)
{
    const std::vector<std::string> kFull = {"reference", "sse2", "sse2", "sse3s", "sse3s", "avx2", "avx2"};
    const uint32_t kMasks[] = {eCpu_plain, eCpu_sse2, eCpu_sse3, eCpu_sse3s, eCpu_avx, eCpu_avx2, eCpu_haswell};
    const auto picks = [&](auto impl) {
        std::vector<std::string> out;
        for (const uint32_t m : kMasks)
            out.push_back(short_name<decltype(impl)>(m));
        return out;
    };
    EXPECT_EQ(picks(qv_convert_bgrx_to_uyvy_8u_namespace::impl{}), kFull);
    EXPECT_EQ(picks(qv_convert_bgrx_to_yuy2_8u_namespace::impl{}), kFull);
    EXPECT_EQ(picks(qv_convert_bgrx_to_yvyu_8u_namespace::impl{}), kFull);
    static_assert(qv_convert_bgrx_to_uyvy_8u_namespace::impl::tableSize == 4);
    EXPECT_EQ(short_name<qv_convert_bgra_to_xyzy_8u_namespace::impl>(eCpu_sse2), "reference");
    EXPECT_EQ(short_name<qv_convert_bgra_to_qv10_8u16u_namespace::impl>(eCpu_sse2), "reference");
    EXPECT_EQ(short_name<qv_convert_bgrx_to_qv10_8u16u_namespace::impl>(eCpu_sse2), "reference");
}

// One 64-pixel row whose pixel x has alpha x, through every row this
// processor runs: plane 3 holds 0 to 63; new alpha values move no byte of
// plane 0.
template <class Impl>
void alpha_in_pixel_order(eColorFormat destination, size_t groupBytes)
{
    constexpr uint32_t kW = 64;
    std::mt19937 rng(11);
    std::vector<uint8_t> src(4 * kW), plane0(kW / 2 * groupBytes), plane3(kW), again0(plane0.size()), again3(kW);
    for (uint32_t x = 0; x < kW; ++x) {
        for (int c = 0; c < 3; ++c)
            src[4 * x + c] = static_cast<uint8_t>(rng());
        src[4 * x + 3] = static_cast<uint8_t>(x);
    }
    const uint32_t cpu = qvGetCpuType();
    for (size_t i = 0; i < Impl::tableSize; ++i) {
        if ((Impl::table[i].requiredCpu & ~cpu) != 0) {
            std::printf("[ skipped  ] %.*s: needs mask 0x%x\n", int(Impl::names[i].size()), Impl::names[i].data(), Impl::table[i].requiredCpu);
            continue;
        }
        SCOPED_TRACE(Impl::names[i]);
        IMAGE s{}, d{};
        s.format = {QV_FORMAT_BGRA, {kW, 1}, 0, 0, ITUR_BT601_5};
        d.format = {destination, {kW, 1}, 0, 0, ITUR_BT601_5};
        s.pvPlane[0] = src.data();
        s.planeStride[0] = 4 * kW;
        d.pvPlane[0] = plane0.data();
        d.planeStride[0] = static_cast<ptrdiff_t>(plane0.size());
        d.pvPlane[3] = plane3.data();
        d.planeStride[3] = kW;
        Impl::table[i].pFunction(&d, &s);
        for (uint32_t x = 0; x < kW; ++x)
            ASSERT_EQ(plane3[x], x) << "pixel " << x;
        std::vector<uint8_t> other = src;
        for (uint32_t x = 0; x < kW; ++x)
            other[4 * x + 3] = static_cast<uint8_t>(255 - 3 * x);
        s.pvPlane[0] = other.data();
        d.pvPlane[0] = again0.data();
        d.pvPlane[3] = again3.data();
        Impl::table[i].pFunction(&d, &s);
        EXPECT_EQ(again0, plane0);
        EXPECT_EQ(again3[10], 255 - 30);
    }
}

TEST(BgrToYuvRows, MixingBufferAlphaInPixelOrder)
{
    for (eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU})
        alpha_in_pixel_order<qv_convert_bgra_to_xyzy_8u_namespace::impl>(f, 4);
}

TEST(BgrToYuvRows, Qv10AlphaInPixelOrder)
{
    alpha_in_pixel_order<qv_convert_bgra_to_qv10_8u16u_namespace::impl>(QV_FORMAT_QV10, 5);
}

// The multipliers put U at bit 0, Y0 at 10, V at 20 and Y1 at 30 of a
// group: Y0 * 4 and Y1 * 64 start at bytes 1 and 3, V * 16 at byte 2.
TEST(BgrToYuvRows, Qv10FieldMultipliers)
{
    const uint16_t pair[8] = {4, 1, 16, 64, 0, 0, 0, 0};
    const uint16_t many[8] = {1, 16, 1, 16, 1, 16, 1, 16};
    EXPECT_EQ(std::memcmp(qv_convert_bgrx_to_qv10_8u16u_asm_constants[0], pair, 16), 0);
    EXPECT_EQ(std::memcmp(qv_convert_bgrx_to_qv10_8u16u_asm_constants[1], many, 16), 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(qv_convert_bgrx_to_qv10_8u16u_asm_constants) % 16, 0u);
}

} // namespace
