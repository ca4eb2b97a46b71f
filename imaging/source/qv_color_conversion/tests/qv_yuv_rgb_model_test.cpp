// The references against the standard equations in double precision, over
// every 8-bit input: all (Y, U, V) through UYVY to BGR and all (B, G, R)
// through BGR to UYVY, as pairs whose chroma is their own.
#include "qv_yuv_rgb_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace yuv_rgb_test;

namespace {

struct Matrix {
    eColorSpace space;
    double kr, kb;
    bool full;
};
const Matrix kMatrices[] = {
    {ITUR_BT601_5, 0.299, 0.114, false},
    {ITUR_BT709_5, 0.2126, 0.0722, false},
    {ITUR_BT601_5_FULL_RANGE, 0.299, 0.114, true},
};

int to_byte(double v)
{
    return static_cast<int>(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
}

struct Tally {
    int maxDiff = 0;
    uint64_t exact = 0, total = 0;
    void add(int ours, int model)
    {
        const int d = std::abs(ours - model);
        maxDiff = std::max(maxDiff, d);
        exact += d == 0;
        ++total;
    }
    // n bytes of ours against the model's, at once: the sweeps below tally tens of millions.
    void add(const uint8_t* ours, const int* model, int n)
    {
        for (int i = 0; i < n; ++i) {
            const int d = std::abs(ours[i] - model[i]);
            if (d > maxDiff)
                maxDiff = d;
            exact += d == 0;
        }
        total += uint64_t(n);
    }
    double exact_share() const { return double(exact) / double(total); }
};

TEST(YuvRgbModel, EveryYuvTripleThroughUyvy)
{
    // Each row holds one (U, V) and every Y: 128 pairs (Y 2k, 2k + 1).
    constexpr uint32_t kWidth = 256, kRows = 4096;
    for (const Matrix& m : kMatrices) {
        const double kg = 1.0 - m.kr - m.kb;
        Tally tally;
        auto src = make_image(QV_FORMAT_UYVY, kWidth, kRows, m.space);
        auto dst = make_image(QV_FORMAT_BGR, kWidth, kRows);
        for (uint32_t chunk = 0; chunk < 65536 / kRows; ++chunk) {
            for (uint32_t r = 0; r < kRows; ++r) {
                const uint32_t uv = chunk * kRows + r;
                uint8_t* p = src->plane(0).row(r);
                for (uint32_t k = 0; k < kWidth / 2; ++k) {
                    p[4 * k] = static_cast<uint8_t>(uv >> 8);
                    p[4 * k + 1] = static_cast<uint8_t>(2 * k);
                    p[4 * k + 2] = static_cast<uint8_t>(uv & 255);
                    p[4 * k + 3] = static_cast<uint8_t>(2 * k + 1);
                }
            }
            qv_convert_uyvy_to_bgr_8u_reference(dst->image(), src->image());
            // The equations with each product that does not depend on Y taken out of the
            // loop over Y, in the same order of operations.
            const double cs = m.full ? 1.0 : 255.0 / 224.0;
            const double kBu = 2 * (1 - m.kb), kRv = 2 * (1 - m.kr);
            const double kGu = 2 * m.kb * (1 - m.kb) / kg, kGv = 2 * m.kr * (1 - m.kr) / kg;
            double ys[kWidth];
            for (uint32_t x = 0; x < kWidth; ++x)
                ys[x] = m.full ? double(x) : (double(x) - 16) * 255.0 / 219.0;
            for (uint32_t r = 0; r < kRows; ++r) {
                const uint32_t uv = chunk * kRows + r;
                const double u = double(uv >> 8) - 128, v = double(uv & 255) - 128;
                const double cb = u * cs, cr = v * cs;
                const double bu = kBu * cb, rv = kRv * cr, gu = kGu * cb, gv = kGv * cr;
                const uint8_t* out = dst->plane(0).row(kRows - 1 - r);
                int want[3 * kWidth];
                for (uint32_t x = 0; x < kWidth; ++x) {
                    const double y = ys[x];
                    want[3 * x] = to_byte(y + bu);
                    want[3 * x + 1] = to_byte(y - gu - gv);
                    want[3 * x + 2] = to_byte(y + rv);
                }
                tally.add(out, want, 3 * kWidth);
            }
        }
        EXPECT_LE(tally.maxDiff, 1) << "space " << m.space;
        EXPECT_GE(tally.exact_share(), 0.96) << "space " << m.space;
        std::printf("YUV->BGR space %d: max %d, exact %.2f %%\n", m.space, tally.maxDiff, 100 * tally.exact_share());
    }
}

TEST(YuvRgbModel, EveryBgrTripleThroughUyvy)
{
    // Each row holds one (G, R) and every B, each pixel doubled into a pair.
    constexpr uint32_t kWidth = 512, kRows = 4096;
    for (const Matrix& m : kMatrices) {
        const double kg = 1.0 - m.kr - m.kb;
        Tally tally;
        auto src = make_image(QV_FORMAT_BGR, kWidth, kRows);
        auto dst = make_image(QV_FORMAT_UYVY, kWidth, kRows, m.space);
        for (uint32_t chunk = 0; chunk < 65536 / kRows; ++chunk) {
            for (uint32_t r = 0; r < kRows; ++r) {
                const uint32_t gr = chunk * kRows + r;
                uint8_t* p = src->plane(0).row(r);
                for (uint32_t x = 0; x < kWidth; ++x, p += 3)
                    p[0] = uint8_t(x / 2), p[1] = uint8_t(gr >> 8), p[2] = uint8_t(gr & 255);
            }
            qv_convert_bgr_to_uyvy_8u_reference(dst->image(), src->image());
            // The equations with what does not depend on B taken out of the loop over B, in
            // the same order of operations.
            const double ys = m.full ? 1.0 : 219.0 / 255.0, cs = m.full ? 1.0 : 224.0 / 255.0;
            const double yOffset = m.full ? 0 : 16, uDivisor = 2 * (1 - m.kb), vDivisor = 2 * (1 - m.kr);
            for (uint32_t r = 0; r < kRows; ++r) {
                const uint32_t gr = chunk * kRows + r;
                const double g = double(gr >> 8), red = double(gr & 255);
                const double rg = m.kr * red + kg * g;
                const uint8_t* out = dst->plane(0).row(kRows - 1 - r);
                int want[2 * kWidth];
                for (uint32_t k = 0; k < kWidth / 2; ++k) {
                    const double b = double(k);
                    const double yp = rg + m.kb * b;
                    const int y = to_byte(yOffset + ys * yp);
                    want[4 * k] = to_byte(128 + cs * (b - yp) / uDivisor);
                    want[4 * k + 1] = y;
                    want[4 * k + 2] = to_byte(128 + cs * (red - yp) / vDivisor);
                    want[4 * k + 3] = y;
                }
                tally.add(out, want, 2 * kWidth);
            }
        }
        EXPECT_LE(tally.maxDiff, 1) << "space " << m.space;
        EXPECT_GE(tally.exact_share(), 0.97) << "space " << m.space;
        std::printf("BGR->YUV space %d: max %d, exact %.2f %%\n", m.space, tally.maxDiff, 100 * tally.exact_share());
    }
}

} // namespace
