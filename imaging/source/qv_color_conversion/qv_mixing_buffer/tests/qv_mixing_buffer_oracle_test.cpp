// The 8-bit mixing-buffer rows against libyuv: InterpolatePlane at fraction
// r + 1 over the 2 * width-byte rows is the add exactly for r 0..254 (the
// image permuted into the buffer's order first), and with a black row as
// the first plane it is the move; BlendPlane with the alpha spread per
// sample is the blend within one.
#include <gtest/gtest.h>

#include "qv_color_conversion/qv_mixing_buffer.h"
#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_families.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_test_system/guarded_image.h"

#include <libyuv/planar_functions.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

using qvts::GuardedImage;

// 1922 pixels are sixty steps of 32 and one pair more, so a row's main loop and its tail both run.
// The width must stay even, since permuted walks whole pairs.
constexpr uint32_t kWidth = 1922, kHeight = 3;

IMAGE_FORMAT format(eColorFormat f)
{
    return IMAGE_FORMAT{f, {kWidth, kHeight}, 0, 0, DEFAULT};
}

// Byte offsets of U, Y0, V, Y1 within a pair.
struct offsets {
    int u, y0, v, y1;
};
offsets of(eColorFormat f)
{
    // UYVY and YVYU are named and whatever else comes in is read as YUY2, so a format of another
    // layout needs a case of its own here.
    switch (f) {
    case QV_FORMAT_UYVY: return {0, 1, 2, 3};
    case QV_FORMAT_YVYU: return {3, 0, 1, 2};
    default: return {1, 0, 3, 2};
    }
}

// The image's rows in the buffer's byte order, tightly packed.
std::vector<uint8_t> permuted(const GuardedImage& img, eColorFormat from, eColorFormat to)
{
    const offsets f = of(from), t = of(to);
    std::vector<uint8_t> out(size_t{2} * kWidth * kHeight);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t p = 0; p < kWidth / 2; ++p) {
            const uint8_t* s = img.plane(0).row(y) + 4 * p;
            uint8_t* d = out.data() + size_t{2} * kWidth * y + 4 * p;
            // Each sample goes from its place in the source order to its place in the buffer
            // order: from YVYU to UYVY, U moves from byte 3 of the pair to byte 0 and Y0 from byte
            // 0 to byte 1.
            d[t.u] = s[f.u];
            d[t.y0] = s[f.y0];
            d[t.v] = s[f.v];
            d[t.y1] = s[f.y1];
        }
    return out;
}

std::vector<uint8_t> rows_of(const GuardedImage& g)
{
    // Copies 2 * kWidth bytes of each row and leaves stride and padding behind, so two results
    // compare as plain vectors.
    std::vector<uint8_t> out;
    for (uint32_t y = 0; y < kHeight; ++y)
        out.insert(out.end(), g.plane(0).row(y), g.plane(0).row(y) + 2 * kWidth);
    return out;
}

TEST(MixingBufferOracle, AddAndMoveAreLibyuvInterpolatePlane)
{
    std::mt19937_64 rng(qvts::test_seed());
    const std::pair<eColorFormat, eColorFormat> pairs[] = {
        {QV_FORMAT_UYVY, QV_FORMAT_UYVY}, {QV_FORMAT_UYVY, QV_FORMAT_YVYU}, {QV_FORMAT_YUY2, QV_FORMAT_UYVY}};
    const int stride = 2 * kWidth;
    for (auto [buffer, source] : pairs)
        for (uint32_t r = 0; r < 255; r += (r < 4 || r > 250) ? 1 : 9) {
            GuardedImage buf(format(buffer), {}), img(format(source), {});
            buf.fill_random(rng);
            img.fill_random(rng);
            // The buffer is read out before the add, which works in place and overwrites it.
            const std::vector<uint8_t> before = rows_of(buf), image = permuted(img, source, buffer);
            std::vector<uint8_t> want(before.size()), black(before.size());
            // libyuv weighs the second plane by fraction / 256 and rounds, with fractions up to
            // 255, hence r stops at 254. At r 127, 16 under 235 gives (235 * 128 + 16 * 128 + 128)
            // >> 8 = 126.
            libyuv::InterpolatePlane(before.data(), stride, image.data(), stride, want.data(), stride, stride, kHeight,
                                     static_cast<int>(r + 1));
            ASSERT_EQ(QuovantSoftware::qvAddXYZYToXYZYBuffer_8u(buf.image(), img.image(), r), QV_STATUS_OK);
            ASSERT_EQ(rows_of(buf), want) << "add r " << r << " " << buffer << " from " << source;

            const offsets t = of(buffer);
            // The black row follows the buffer's byte order, as the permuted image does, because
            // InterpolatePlane pairs bytes by position alone.
            for (size_t i = 0; i < black.size(); i += 4) {
                black[i + t.u] = black[i + t.v] = 128;
                black[i + t.y0] = black[i + t.y1] = 16;
            }
            libyuv::InterpolatePlane(black.data(), stride, image.data(), stride, want.data(), stride, stride, kHeight,
                                     static_cast<int>(r + 1));
            // The buffer still holds the add's result here, so a move that mixed in old buffer
            // content would miss the black-based rows.
            ASSERT_EQ(qvMoveXYZYToXYZYBuffer(buf.image(), img.image(), r), QV_STATUS_OK);
            ASSERT_EQ(rows_of(buf), want) << "move r " << r;
        }
}

TEST(MixingBufferOracle, BlendIsLibyuvBlendPlaneWithinOne)
{
    std::mt19937_64 rng(qvts::test_seed() + 1);
    const int stride = 2 * kWidth;
    for (eColorFormat buffer : {QV_FORMAT_UYVY, QV_FORMAT_YUY2}) {
        GuardedImage buf(format(buffer), {}), img(format(QV_FORMAT_YVYU), {}, true);
        buf.fill_random(rng);
        img.fill_random(rng);
        const std::vector<uint8_t> before = rows_of(buf), image = permuted(img, QV_FORMAT_YVYU, buffer);
        // Pixel p's alpha over bytes 2p and 2p + 1 of the buffer row.
        std::vector<uint8_t> spread(before.size()), want(before.size());
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < 2 * kWidth; ++x)
                spread[size_t{2} * kWidth * y + x] = img.plane(ALPHA_PLANE).row(y)[x / 2];
        // The image is the first plane because BlendPlane's alpha weighs that one. The two round
        // differently: alpha 1 with 255 over 0 is 2 in the row, (255 * 2 + 128) >> 8, and 1 in
        // libyuv, hence the tolerance below.
        libyuv::BlendPlane(image.data(), stride, before.data(), stride, spread.data(), stride, want.data(), stride,
                           stride, kHeight);
        ASSERT_EQ(QuovantSoftware::qvBlendXYZYToXYZYByPlane_8u(buf.image(), img.image()), QV_STATUS_OK);
        const std::vector<uint8_t> got = rows_of(buf);
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_LE(std::abs(int{got[i]} - int{want[i]}), 1) << "byte " << i << " alpha " << int{spread[i]};
    }
}

} // namespace
