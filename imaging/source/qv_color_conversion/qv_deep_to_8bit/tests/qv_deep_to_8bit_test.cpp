// P010/P210 to 8-bit: the worked values through the reference and the
// selected row, the chroma rows each height takes, UYVY as YUY2 with its
// bytes swapped, and libyuv's plane narrowing as a peer of P010 to NV12.
#include "qv_color_conversion/qv_deep_to_8bit/qv_deep_to_8bit_families.h"

#include "qv_test_system/guarded_image.h"
#include "qv_test_system/pixel_access.h"

#include <gtest/gtest.h>
#include <libyuv/planar_functions.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>

namespace {

using qvts::GuardedImage;
using qvts::PixelAccess;
using qvts::PlaneLayout;
using qvts::Sample;
using kernel_t = void (*)(const IMAGE*, const IMAGE*);

// Runs worked and random images through the reference and through the selected row, holding both
// to the same expectations. Images from image_of start filled with 0x5A, so bytes a kernel leaves
// alone can be recognised. The helper both picks the kernel by loop index, and run converts into a
// fresh destination and checks both images for damage. Results are then read back by sample where
// values matter and by raw row where byte order or a peer's output does.
std::unique_ptr<GuardedImage> image_of(eColorFormat f, uint32_t w, uint32_t h, const PlaneLayout& layout = {})
{
    const IMAGE_FORMAT format{f, {w, h}, 8, 8, DEFAULT};
    auto image = std::make_unique<GuardedImage>(format, layout);
    image->fill(0x5A);
    return image;
}

// The row this processor selects, through the family's pointer.
template <class Impl>
void selected(const IMAGE* pDestination, const IMAGE* pSource)
{
    // The pointer is read at each call, so the address of this wrapper can be stored as a kernel_t
    // without fixing the choice of row.
    Impl::p(pDestination, pSource);
}

// The reference and the row this processor selects.
std::pair<const char*, kernel_t> both(kernel_t reference, kernel_t selected, int i)
{
    // Callers loop i over 0 and 1; the name goes into the trace so a failure tells which row
    // broke.
    return i == 0 ? std::pair{"reference", reference} : std::pair{"selected", selected};
}

std::unique_ptr<GuardedImage> run(kernel_t k, eColorFormat destination, GuardedImage& src)
{
    // The kernels take their dimensions from the destination, so it must be made the same size as
    // the source.
    const qvSize size = src.image()->format.dimension;
    auto dst = image_of(destination, size.width, size.height);
    k(dst->image(), src.image());
    EXPECT_EQ(dst->damage(), "");
    // A const IMAGE still carries writable plane pointers, so the source is checked as well.
    EXPECT_EQ(src.damage(), "");
    return dst;
}

// Low bytes are dropped, never rounded.
TEST(DeepTo8bit, HighBytesOfP010)
{
    // Rounding would turn 0x03C0 into 0x04, and would carry 0xFFC0 out of the byte altogether.
    const uint32_t kWords[] = {0x03C0, 0x0400, 0xFFC0};
    const uint32_t kWant[] = {0x03, 0x04, 0xFF};
    for (int i = 0; i < 2; ++i) {
        const auto [name, k] = both(qv_convert_p010_to_nv12_16u8u_reference, selected<qv_convert_p010_to_nv12_16u8u_namespace::impl>, i);
        SCOPED_TRACE(name);
        auto src = image_of(QV_FORMAT_P010, 96, 2);
        const PixelAccess in(*src->image());
        // The index uses x / 2 and leaves y out, so the pixels that share a chroma sample all
        // write the same word to it.
        for (uint32_t x = 0; x < 96; ++x)
            for (uint32_t y = 0; y < 2; ++y)
                for (const Sample s : {Sample::Y, Sample::U, Sample::V})
                    in.set(s, x, y, kWords[(x / 2 + int(s)) % 3]);
        auto dst = run(k, QV_FORMAT_NV12, *src);
        const PixelAccess out(*dst->image());
        for (uint32_t x = 0; x < 96; ++x)
            for (const Sample s : {Sample::Y, Sample::U, Sample::V})
                ASSERT_EQ(out.get(s, x, 1), kWant[(x / 2 + int(s)) % 3]) << "x" << x << " sample " << int(s);
    }
}

// (0x80C0 + 0x813F + 1) >> 9 is 0x81; one less in the second row gives 0x80.
TEST(DeepTo8bit, P210ChromaMeanRoundsHalfUp)
{
    // The first value fails a truncating mean, which gives 0x80. The second fails a kernel that
    // narrows before averaging: (0x80 + 0x81 + 1) >> 1 is 0x81, not 0x80.
    for (const uint32_t second : {0x813Fu, 0x813Eu})
        for (int i = 0; i < 2; ++i) {
            const auto [name, k] = both(qv_convert_p210_to_nv12_16u8u_reference, selected<qv_convert_p210_to_nv12_16u8u_namespace::impl>, i);
            SCOPED_TRACE(std::string(name) + " " + std::to_string(second));
            // 100 is not a multiple of 16, so at least four samples of a vector row go through the
            // single-sample step.
            auto src = image_of(QV_FORMAT_P210, 100, 4);
            const PixelAccess in(*src->image());
            for (uint32_t y = 0; y < 4; ++y)
                for (uint32_t x = 0; x < 100; ++x) {
                    in.set(Sample::Y, x, y, 0x1000);
                    // P210 has a chroma row for every luma row, so y % 2 tells the first row of an
                    // averaged pair from the second.
                    in.set(Sample::U, x, y, y % 2 ? second : 0x80C0);
                    in.set(Sample::V, x, y, y % 2 ? second : 0x80C0);
                }
            auto dst = run(k, QV_FORMAT_NV12, *src);
            const PixelAccess out(*dst->image());
            for (uint32_t y = 0; y < 4; ++y)
                for (uint32_t x = 0; x < 100; ++x) {
                    ASSERT_EQ(out.get(Sample::U, x, y), second == 0x813F ? 0x81u : 0x80u);
                    ASSERT_EQ(out.get(Sample::V, x, y), second == 0x813F ? 0x81u : 0x80u);
                }
        }
}

// Chroma row k holds (k + 1) << 12 in U and 0x8100 + k in V... except in
// the mean case below; each output row shows which chroma it took.
TEST(DeepTo8bit, P010ToPackedChromaRows)
{
    // Indexed by height, one entry per output row: c0 is chroma row 0 as it stands, i0 the mean of
    // rows 0 and 1. The last pair repeats its own row, having no later one to blend with.
    const char* const kWant[] = {"", "", "c0 c0", "", "c0 i0 c1 c1", "", "c0 i0 c1 i1 c2 c2"};
    for (const eColorFormat to : {QV_FORMAT_UYVY, QV_FORMAT_YUY2})
        for (const uint32_t h : {2u, 4u, 6u})
            for (int i = 0; i < 2; ++i) {
                const auto [name, k] = both(qv_convert_p010_to_yxyz_16u8u_reference, selected<qv_convert_p010_to_yxyz_16u8u_namespace::impl>, i);
                SCOPED_TRACE(std::string(name) + " h" + std::to_string(h) + " to " + std::to_string(to));
                // A last pair that blended with row k + 1 would read beyond the chroma plane,
                // hence a layout that ends at the guard.
                auto src = image_of(QV_FORMAT_P010, 72, h, {0, false, qvts::kEndAtGuard});
                const PixelAccess in(*src->image());
                for (uint32_t y = 0; y < h; ++y)
                    for (uint32_t x = 0; x < 72; ++x) {
                        in.set(Sample::Y, x, y, y << 8);
                        // The high byte of U is 32 * (k + 1), so rows 0, 1 and 2 give 32, 64 and
                        // 96, and the means fall halfway at 48 and 80.
                        in.set(Sample::U, x, y, (y / 2 + 1) << 13);
                        // V starts at 0xFFFF and falls, so V taken for U in row 0 reads 255 and
                        // decodes as i6, which no expected string holds.
                        in.set(Sample::V, x, y, 0xFFFF - ((y / 2) << 13));
                    }
                auto dst = run(k, to, *src);
                const PixelAccess out(*dst->image());
                std::string got;
                for (uint32_t y = 0; y < h; ++y) {
                    for (uint32_t x = 0; x < 72; ++x) {
                        ASSERT_EQ(out.get(Sample::Y, x, y), y);
                        // With the whole row equal to column 0, that one column can stand for the
                        // row below.
                        ASSERT_EQ(out.get(Sample::U, x, y), out.get(Sample::U, 0, y));
                    }
                    const uint32_t u = out.get(Sample::U, 0, y);
                    got += y ? " " : "";
                    // Multiples of 32 are plain rows: 64 gives c1. Means sit 16 higher: 48 gives
                    // (48 - 16) / 32 - 1, so i0.
                    got += u % 32 == 0 ? "c" + std::to_string(u / 32 - 1) : "i" + std::to_string((u - 16) / 32 - 1);
                }
                EXPECT_EQ(got, kWant[h]);
            }
}

// C[k] 0x8100 and C[k+1] 0x80FF: the truncating mean gives 0x80 in every
// column, vector steps and scalar tail alike (width 70 leaves a tail).
TEST(DeepTo8bit, P010MeanTruncatesInEveryColumn)
{
    for (int i = 0; i < 2; ++i) {
        const auto [name, k] = both(qv_convert_p010_to_yxyz_16u8u_reference, selected<qv_convert_p010_to_yxyz_16u8u_namespace::impl>, i);
        SCOPED_TRACE(name);
        // Four rows are the fewest that yield a mean row, since the last pair never blends; 70
        // pixels are eight steps of 8 and a tail of 6.
        auto src = image_of(QV_FORMAT_P010, 70, 4);
        const PixelAccess in(*src->image());
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 70; ++x) {
                in.set(Sample::Y, x, y, 0);
                in.set(Sample::U, x, y, y < 2 ? 0x8100 : 0x80FF);
                in.set(Sample::V, x, y, y < 2 ? 0x8100 : 0x80FF);
            }
        auto dst = run(k, QV_FORMAT_UYVY, *src);
        const PixelAccess out(*dst->image());
        for (uint32_t x = 0; x < 70; ++x) {
            // Row 1 is the only blended row at this height. The sum 0x101FF halves to 0x80FF; a
            // rounding mean would reach 0x8100 and show 0x81.
            ASSERT_EQ(out.get(Sample::U, x, 1), 0x80u) << "x" << x;
            ASSERT_EQ(out.get(Sample::V, x, 1), 0x80u) << "x" << x;
        }
    }
}

// UYVY is YUY2 with the two bytes of every 16-bit pair swapped; YVYU is
// YUY2 with U and V exchanged.
TEST(DeepTo8bit, P210PackedOrdersAgree)
{
    // A fixed seed keeps a failure repeatable.
    std::mt19937_64 rng(0x8210);
    for (int i = 0; i < 2; ++i) {
        const auto [name, k] = both(qv_convert_p210_to_xyzy_16u8u_reference, selected<qv_convert_p210_to_xyzy_16u8u_namespace::impl>, i);
        SCOPED_TRACE(name);
        // An odd height is allowed because no two rows share chroma, and 102 pixels leave six
        // after the steps of 8.
        auto src = image_of(QV_FORMAT_P210, 102, 3);
        src->fill_random(rng);
        auto yuy2 = run(k, QV_FORMAT_YUY2, *src);
        auto uyvy = run(k, QV_FORMAT_UYVY, *src);
        auto yvyu = run(k, QV_FORMAT_YVYU, *src);
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t b = 0; b < 204; b += 4) {
                // For one pixel pair p holds Y0 U Y1 V, q holds U Y0 V Y1 and r holds Y0 V Y1 U.
                const uint8_t* p = yuy2->plane(0).row(y) + b;
                const uint8_t* q = uyvy->plane(0).row(y) + b;
                const uint8_t* r = yvyu->plane(0).row(y) + b;
                ASSERT_EQ(q[0], p[1]);
                ASSERT_EQ(q[1], p[0]);
                ASSERT_EQ(q[2], p[3]);
                ASSERT_EQ(q[3], p[2]);
                ASSERT_EQ(r[0], p[0]);
                ASSERT_EQ(r[1], p[3]);
                ASSERT_EQ(r[2], p[2]);
                ASSERT_EQ(r[3], p[1]);
            }
    }
}

// libyuv narrows a 16-bit plane with scale 256 to v >> 8: both planes of
// P010 to NV12 must match it byte for byte.
TEST(DeepTo8bit, P010ToNv12MatchesLibyuv)
{
    std::mt19937_64 rng(0x9010);
    // Width 2 is too narrow for a vector step, 130 leaves two samples after four blocks of 32, and
    // 720 leaves a single step of 16.
    for (const qvSize size : {qvSize{2, 2}, qvSize{130, 6}, qvSize{720, 4}})
        for (int i = 0; i < 2; ++i) {
            const auto [name, k] = both(qv_convert_p010_to_nv12_16u8u_reference, selected<qv_convert_p010_to_nv12_16u8u_namespace::impl>, i);
            SCOPED_TRACE(std::string(name) + " w" + std::to_string(size.width));
            auto src = image_of(QV_FORMAT_P010, size.width, size.height, {6, false, 0});
            src->fill_random(rng);
            auto dst = run(k, QV_FORMAT_NV12, *src);
            auto peer = image_of(QV_FORMAT_NV12, size.width, size.height);
            const IMAGE* s = src->image();
            const IMAGE* d = peer->image();
            // libyuv counts the source stride in 16-bit units and the destination stride in bytes,
            // so only the former is halved.
            for (int plane = 0; plane < 2; ++plane)
                libyuv::Convert16To8Plane(static_cast<const uint16_t*>(s->pvPlane[plane]),
                                          static_cast<int>(s->planeStride[plane] / 2),
                                          static_cast<uint8_t*>(d->pvPlane[plane]), static_cast<int>(d->planeStride[plane]),
                                          256, static_cast<int>(size.width),
                                          static_cast<int>(plane == 0 ? size.height : size.height / 2));
            // Only width bytes a row are compared, which leaves any stride padding out.
            for (int plane = 0; plane < 2; ++plane)
                for (uint32_t y = 0; y < (plane == 0 ? size.height : size.height / 2); ++y)
                    ASSERT_EQ(0, std::memcmp(dst->plane(plane).row(y), peer->plane(plane).row(y), size.width))
                        << "plane " << plane << " row " << y;
        }
}

TEST(DeepTo8bit, HeightZeroWritesNothing)
{
    // The P010 kernels can share the P210 source below, since with no rows to convert they never
    // reach its samples.
    const kernel_t kAll[] = {qv_convert_p010_to_nv12_16u8u_reference, selected<qv_convert_p010_to_nv12_16u8u_namespace::impl>,
                             qv_convert_p210_to_nv12_16u8u_reference, selected<qv_convert_p210_to_nv12_16u8u_namespace::impl>};
    for (const kernel_t k : kAll) {
        auto src = image_of(QV_FORMAT_P210, 64, 2);
        auto dst = image_of(QV_FORMAT_NV12, 64, 2);
        // The copy keeps the plane pointers of dst, so a stray write would still land where the
        // checks below look.
        IMAGE empty = *dst->image();
        empty.format.dimension.height = 0;
        k(&empty, src->image());
        EXPECT_EQ(dst->damage(), "");
        // 0x5A is the fill from image_of, so any other value means the first luma row was written.
        for (size_t i = 0; i < 64; ++i)
            ASSERT_EQ(dst->plane(0).row(0)[i], 0x5A);
    }
}

} // namespace
