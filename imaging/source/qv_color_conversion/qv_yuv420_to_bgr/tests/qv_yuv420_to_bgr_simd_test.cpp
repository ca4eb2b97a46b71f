// The rows of the 4:2:0 to BGR families: their counts, the reference an
// SSE2 processor gets where a family has no SSE2 row, and two worked DV12
// images through the reference the rows are held to. Which row every other
// processor type gets is the selection rule's (qv_kernel_check --ladders).
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_families.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

static_assert(qv_convert_i420_to_bgrx_8u_namespace::impl::tableSize == 4);
static_assert(qv_convert_nv12_to_bgrx_8u_namespace::impl::tableSize == 4);
static_assert(qv_convert_i420_to_bgr_8u_namespace::impl::tableSize == 3);
static_assert(qv_convert_dv12_to_bgr_8u_namespace::impl::tableSize == 3);
static_assert(qv_convert_dv12_to_bgrx_8u_namespace::impl::tableSize == 3);

// The I420 to BGRX family has no SSE2 row: SSE2 without SSSE3 runs the
// reference.
TEST(Yuv420ToBgrRows, I420ToBgrxWithoutSsse3TakesTheReference)
{
    using Impl = qv_convert_i420_to_bgrx_8u_namespace::impl;
    EXPECT_EQ(QuovantSoftware::select_row(Impl::table.data(), Impl::tableSize, eCpu_sse2), 0u);
    EXPECT_EQ(QuovantSoftware::select_row(Impl::table.data(), Impl::tableSize, eCpu_sse3), 0u);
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
