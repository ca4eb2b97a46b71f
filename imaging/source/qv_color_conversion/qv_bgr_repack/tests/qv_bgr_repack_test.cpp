// The BGR and BGRX repacking families, every row this processor runs:
// against libyuv's RGB24ToARGB and ARGBToRGB24 (the same byte orders, rows
// kept in order), the fourth byte written 255 and never read, the round
// trip the identity, and empty images left alone.
#include "qv_color_conversion/qv_bgr_repack/qv_bgr_repack_families.h"

#include "qv_color_conversion/base/qv_store_choice.h"

#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_harness.h"
#include "qv_cpu_features/qv_cpu_type.h"

#include <gtest/gtest.h>
#include <libyuv.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using qvts::GuardedPlane;

// Runs the runnable rows of both families on guarded planes and compares the results with libyuv,
// with a row's own earlier output, with the original image or with a fill pattern. image_of only
// points an IMAGE into a plane, so the plane has to outlive it, and the plane's stride carries
// over with its sign. The two libyuv tests repeat each geometry under both store kinds through
// StoreLimit; the other two run under whatever limit is in force.
IMAGE image_of(eColorFormat f, uint32_t w, uint32_t h, const GuardedPlane& p)
{
    IMAGE i{};
    i.format = {f, {w, h}, 0, 0, DEFAULT};
    i.pvPlane[0] = p.origin();
    i.planeStride[0] = p.stride();
    return i;
}

// Widths below, at and just past 16, then longer ones with a remainder: 67 leaves 3 pixels and 75
// leaves 11 after whole steps of 16, 32 or 64.
constexpr uint32_t kWidths[] = {1, 2, 3, 15, 16, 17, 31, 64, 67, 75};
// Destination rows at an odd address and at 2-, 4-, 16- and 64-byte lines.
constexpr size_t kOffsets[] = {1, 2, 4, 16, 0, 12, 60};

// The store kind for the rest of a scope: 0 streams every call, SIZE_MAX
// none (the AVX2 and newer rows follow the call's size, but for the
// AVX-512 BGRX rows, which always stream).
class StoreLimit {
public:
    // The setter hands back the limit it replaces, and the destructor restores it, so a failed
    // ASSERT that returns early does not leave the setting changed for later tests.
    explicit StoreLimit(size_t bytes) : m_kept(qv_set_conversion_stream_limit(bytes)) {}
    ~StoreLimit() { qv_set_conversion_stream_limit(m_kept); }

private:
    size_t m_kept;
};

TEST(BgrRepack, BgrToBgrxAgainstLibyuv)
{
    std::mt19937_64& rng = qvts::test_rng();
    using impl = qv_convert_bgr_to_bgrx_8u_namespace::impl;
    const auto summary = qvts::for_each_runnable_row<impl>([&](const qvts::KernelRow<impl>& row) {
        for (const size_t limit : {size_t{0}, SIZE_MAX})
            for (uint32_t w : kWidths)
                for (size_t off : kOffsets) {
                    const StoreLimit kind(limit);
                    const uint32_t h = 3;
                    // The offset also varies the layout: 12 gives the destination a negative
                    // stride, and off % 5 moves the source start separately, so 16 puts it at byte
                    // 1.
                    GuardedPlane src(3 * w, h, 7, false, off % 5), dst(4 * w, h, 4, off == 12, off);
                    src.fill_random(rng);
                    // Random old contents make a pixel the row failed to write show up as a
                    // mismatch.
                    dst.fill_random(rng);
                    const IMAGE s = image_of(QV_FORMAT_BGR, w, h, src), d = image_of(QV_FORMAT_BGRA, w, h, dst);
                    row.function(&d, &s);
                    // Checked before the pixels, so a write outside the rows is reported as such.
                    // A failed ASSERT returns from this lambda only, which skips the row's
                    // remaining cases.
                    ASSERT_TRUE(dst.canaries_intact()) << row.label << " w" << w << " off" << off;
                    for (uint32_t y = 0; y < h; ++y) {
                        std::vector<uint8_t> peer(4 * size_t{w});
                        // The peer converts one line at a time into a packed buffer, so padding
                        // and stride sign affect only the row under test.
                        ASSERT_EQ(libyuv::RGB24ToARGB(src.row(y), int(3 * w), peer.data(), int(4 * w), int(w), 1), 0);
                        ASSERT_TRUE(std::equal(peer.begin(), peer.end(), dst.row(y)))
                            << row.label << " w" << w << " off" << off << " row " << y;
                    }
                }
    });
    // Without this the test would pass even if no row had run.
    EXPECT_FALSE(summary.ran.empty());
}

TEST(BgrRepack, BgrxToBgrAgainstLibyuvWhateverTheFourthByte)
{
    std::mt19937_64& rng = qvts::test_rng();
    using impl = qv_convert_bgrx_to_bgr_8u_namespace::impl;
    qvts::for_each_runnable_row<impl>([&](const qvts::KernelRow<impl>& row) {
        for (const size_t limit : {size_t{0}, SIZE_MAX})
            for (uint32_t w : kWidths)
                for (size_t off : kOffsets) {
                    const StoreLimit kind(limit);
                    const uint32_t h = 3;
                    // Here the source takes the negative stride, at offset 2, while the
                    // destination stays top-down with 9 bytes of padding.
                    GuardedPlane src(4 * w, h, 0, off == 2, off % 3), dst(3 * w, h, 9, false, off);
                    src.fill_random(rng);
                    dst.fill_random(rng);
                    const IMAGE s = image_of(QV_FORMAT_BGRA, w, h, src), d = image_of(QV_FORMAT_BGR, w, h, dst);
                    row.function(&d, &s);
                    ASSERT_TRUE(dst.canaries_intact()) << row.label << " w" << w << " off" << off;
                    // Holds the first run's output without padding, row y starting at byte 3 * w *
                    // y, for comparison with the second run.
                    std::vector<uint8_t> first(3 * size_t{w} * h);
                    for (uint32_t y = 0; y < h; ++y) {
                        std::vector<uint8_t> peer(3 * size_t{w});
                        ASSERT_EQ(libyuv::ARGBToRGB24(src.row(y), int(4 * w), peer.data(), int(3 * w), int(w), 1), 0);
                        ASSERT_TRUE(std::equal(peer.begin(), peer.end(), dst.row(y)))
                            << row.label << " w" << w << " off" << off << " row " << y;
                        std::copy(dst.row(y), dst.row(y) + 3 * w, first.begin() + 3 * size_t{w} * y);
                    }
                    // New fourth bytes, the same output.
                    for (uint32_t y = 0; y < h; ++y)
                        for (uint32_t x = 0; x < w; ++x)
                            src.row(y)[4 * x + 3] = static_cast<uint8_t>(rng());
                    // Only source bytes 4x + 3 have been rewritten since the first run, so a
                    // changed output byte points to a fourth byte having been used.
                    row.function(&d, &s);
                    for (uint32_t y = 0; y < h; ++y)
                        ASSERT_TRUE(std::equal(dst.row(y), dst.row(y) + 3 * w, first.begin() + 3 * size_t{w} * y))
                            << row.label << " fourth byte read, w" << w;
                }
    });
}

// BGR to BGRX to BGR gives back the image, whichever rows do each half.
TEST(BgrRepack, RoundTripIsTheIdentity)
{
    std::mt19937_64& rng = qvts::test_rng();
    using to4 = qv_convert_bgr_to_bgrx_8u_namespace::impl;
    using to3 = qv_convert_bgrx_to_bgr_8u_namespace::impl;
    qvts::for_each_runnable_row<to4>([&](const qvts::KernelRow<to4>& a) {
        qvts::for_each_runnable_row<to3>([&](const qvts::KernelRow<to3>& b) {
            // 1923 pixels are 30 steps of 64 and 3 left over. The middle image is padded and has a
            // negative stride, so both halves must follow the stride's sign alike.
            const uint32_t w = 1923, h = 4;
            GuardedPlane src(3 * w, h, 0, false, 3), mid(4 * w, h, 16, true, 0), back(3 * w, h, 0, false, 5);
            src.fill_random(rng);
            const IMAGE s = image_of(QV_FORMAT_BGR, w, h, src), m = image_of(QV_FORMAT_BGRA, w, h, mid),
                        e = image_of(QV_FORMAT_BGR, w, h, back);
            a.function(&m, &s);
            b.function(&e, &m);
            // Two halves that swapped the same channels would cancel out here; the byte order
            // itself is pinned by the libyuv tests.
            EXPECT_TRUE(back.same_pixels(src)) << a.label << " then " << b.label;
        });
    });
}

// A zero width or height writes nothing.
TEST(BgrRepack, EmptyImages)
{
    using to4 = qv_convert_bgr_to_bgrx_8u_namespace::impl;
    using to3 = qv_convert_bgrx_to_bgr_8u_namespace::impl;
    for (auto [w, h] : {std::pair{0u, 3u}, std::pair{17u, 0u}}) {
        // The planes keep a full 17 by 3 pixels although the IMAGE claims a zero side, so a stray
        // write lands in memory the loops below inspect.
        GuardedPlane bgr(3 * 17, 3, 0, false, 0), bgrx(4 * 17, 3, 0, false, 0);
        qvts::for_each_runnable_row<to4>([&](const qvts::KernelRow<to4>& row) {
            // Refilled for each row, so that damage done by one is not blamed on the next.
            bgrx.fill(0x33);
            const IMAGE s = image_of(QV_FORMAT_BGR, w, h, bgr), d = image_of(QV_FORMAT_BGRA, w, h, bgrx);
            row.function(&d, &s);
            // The loops cover the plane's real 3 rows of 68 bytes; bounds of w and h would check
            // nothing, since one of them is zero.
            for (uint32_t y = 0; y < 3; ++y)
                for (uint32_t x = 0; x < 4 * 17; ++x)
                    ASSERT_EQ(bgrx.row(y)[x], 0x33) << row.label;
        });
        qvts::for_each_runnable_row<to3>([&](const qvts::KernelRow<to3>& row) {
            bgr.fill(0x33);
            const IMAGE s = image_of(QV_FORMAT_BGRA, w, h, bgrx), d = image_of(QV_FORMAT_BGR, w, h, bgr);
            row.function(&d, &s);
            for (uint32_t y = 0; y < 3; ++y)
                for (uint32_t x = 0; x < 3 * 17; ++x)
                    ASSERT_EQ(bgr.row(y)[x], 0x33) << row.label;
        });
    }
}

} // namespace
