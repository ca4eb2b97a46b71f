// The harness catches what it is there to catch: rows that differ, writes
// outside the block, reads past the end; and it names what it skips.
#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/guarded_image.h"
#include "qv_test_system/kernel_gtest.h"
#include "qv_test_system/kernel_harness.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A fake family: copies of one row of bytes, one of them wrong, and rows
// that need features no processor of ours has together.
namespace fake_copy_namespace {
using function_t = void (*)(unsigned char* d, const unsigned char* s, size_t n);
// The row the others are compared with.
void fake_copy_reference(unsigned char* d, const unsigned char* s, size_t n)
{
    std::memcpy(d, s, n);
}
void fake_copy_good_asm(unsigned char* d, const unsigned char* s, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        d[i] = s[i];
}
// Flips one bit of byte 5, and only when there is one: a copy of 3 bytes is right, a copy of 17 is
// wrong.
void fake_copy_broken_asm(unsigned char* d, const unsigned char* s, size_t n)
{
    std::memcpy(d, s, n);
    if (n > 5)
        d[5] ^= 1;
}
// The vendor bit and ERMS never keep a row from running.
constexpr uint32_t kSteeredOnly = eCpu_AMD | eCpu_erms | eCpu_sse2;
// The vendor bit is added to a feature that is really required, so the tests can see that only the
// feature is reported as missing.
constexpr uint32_t kOutOfReach = eCpu_avx512vbmi2 | eCpu_Intel;
// The order matters: the tests address rows by index, with the reference at 0. The good copy
// appears twice, so for it only the mask decides between running and skipping.
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(fake_copy_reference, eCpu_plain),
    QV_KERNEL_VARIANT(fake_copy_good_asm, kSteeredOnly),
    QV_KERNEL_VARIANT(fake_copy_broken_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(fake_copy_good_asm, kOutOfReach),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace fake_copy_namespace

namespace good_only_namespace {
using fake_copy_namespace::function_t;
// The same family without the broken row, for the case where no difference may be reported.
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(fake_copy_namespace::fake_copy_reference, eCpu_plain),
    QV_KERNEL_VARIANT(fake_copy_namespace::fake_copy_good_asm, eCpu_sse2),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace good_only_namespace

struct CopyCase {
    size_t n;
    // Becomes the last part of a failure's name, as in fake_copy/broken/n17.
    std::string label() const { return "n" + std::to_string(n); }
};

// Runs one row on one case and returns its output for comparison. The source pattern starts 1, 8,
// 15 and has no zero in the lengths used here, so a byte left unwritten in the zeroed destination
// would differ.
std::vector<unsigned char> run_copy(fake_copy_namespace::function_t f, const CopyCase& c)
{
    std::vector<unsigned char> src(c.n), dst(c.n, 0);
    for (size_t i = 0; i < c.n; ++i)
        src[i] = static_cast<unsigned char>(i * 7 + 1);
    f(dst.data(), src.data(), c.n);
    return dst;
}

TEST(Harness, ExecutabilityIgnoresOnlySteeringBits)
{
    // The first argument is what a row needs, the second what the processor has. The erms and
    // vendor bits may be absent, but a missing instruction set such as avx2 on an avx processor
    // rules the row out.
    EXPECT_TRUE(qvts::can_execute(eCpu_penryn | eCpu_erms, eCpu_sse41));
    EXPECT_TRUE(qvts::can_execute(eCpu_clawhammer, eCpu_sse2 | eCpu_Intel));
    EXPECT_FALSE(qvts::can_execute(eCpu_avx2, eCpu_avx));
    EXPECT_FALSE(qvts::can_execute(eCpu_avx512bw, eCpu_avx512vl));
    // The vendor bit is missing too, but it is not listed, as it does not stop the row.
    EXPECT_EQ(qvts::missing_features(eCpu_avx2 | eCpu_Intel, eCpu_avx), "avx2");
}

TEST(Harness, RowNames)
{
    using impl = fake_copy_namespace::impl;
    EXPECT_EQ(qvts::family_name<impl>(), "fake_copy");
    // The family prefix and the _asm ending are dropped: fake_copy_good_asm becomes good.
    EXPECT_EQ(qvts::row_short_name("fake_copy", impl::names[1]), "good");
    EXPECT_EQ(qvts::row_short_name("fake_copy", impl::names[0]), "reference");
    EXPECT_EQ(qvts::cpu_mask_name(eCpu_sse41), "sse41");
    EXPECT_EQ(qvts::cpu_mask_name(eCpu_penryn), "penryn");
    EXPECT_EQ(qvts::cpu_mask_name(eCpu_plain), "reference");
    // A mask without a name of its own is written in hex with its features. The five from cmov to
    // sse2 make up 0x1f and erms adds 0x20000.
    EXPECT_EQ(qvts::cpu_mask_name(eCpu_sse2 | eCpu_erms), "0x2001f (cmov mmx mmxext sse sse2 erms)");
}

TEST(Harness, RunsWhatTheProcessorCanAndNamesTheRest)
{
    using impl = fake_copy_namespace::impl;
    std::vector<size_t> visited;
    // The processor's mask is passed in, so the outcome does not depend on the machine. The
    // callback only notes indexes and calls no kernel.
    const qvts::RowSummary s = qvts::for_each_runnable_row<impl>(
        [&](const qvts::KernelRow<impl>& row) { visited.push_back(row.index); }, eCpu_avx2);
    // Row 3 is the good copy with the mask out of reach, so "good" shows up in the summary both as
    // run and as skipped.
    EXPECT_EQ(visited, (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(s.line(), "ran reference good broken; skipped good (needs avx512f avx512bw avx512vl avx512vbmi "
                        "avx512vbmi2)");
}

TEST(Harness, FindsTheRowThatDiffersAndNamesItsCase)
{
    const std::vector<CopyCase> cases = {{3}, {17}};
    // The macro wants exactly one failure with this text. The broken row agrees at 3 bytes and
    // differs at 17, so a report for n3 as well would fail the test.
    EXPECT_NONFATAL_FAILURE(qvts::expect_rows_match_reference<fake_copy_namespace::impl>(cases, run_copy),
                            "fake_copy/broken/n17: differs from the reference");
    qvts::expect_rows_match_reference<good_only_namespace::impl>(cases, run_copy);
}

TEST(GuardedBuffer, PlacesAtTheLineOffsetAndSeesEveryCanary)
{
    // One buffer of 300 bytes serves all the placements below, up to its full size.
    qvts::GuardedBuffer buffer(300);
    for (size_t offset : {0u, 1u, 17u, 63u}) {
        for (size_t n : {0u, 1u, 64u, 300u}) {
            unsigned char* p = buffer.place(n, offset, 0x11);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, offset);
            // The round before ends with its last canary byte still damaged, so this also shows
            // that place() renews the canaries.
            EXPECT_TRUE(buffer.canaries_intact());
            std::memset(p, 0x22, n);
            EXPECT_TRUE(buffer.canaries_intact()) << "writes inside the block are not damage";
            // Each damage is undone by repeating the same XOR, so the next check sees one bad byte
            // only. Offsets count from the block's start: -1 and -64 are the near and far ends of
            // the canary in front, n and n + 63 those of the one behind. With n = 0 the byte p[0]
            // is already canary.
            p[-1] ^= 0xFF;
            EXPECT_EQ(buffer.damaged_canary(), -1);
            p[-1] ^= 0xFF;
            p[-64] ^= 0x01;
            EXPECT_EQ(buffer.damaged_canary(), -64);
            p[-64] ^= 0x01;
            p[n] ^= 0x80;
            EXPECT_EQ(buffer.damaged_canary(), static_cast<ptrdiff_t>(n)) << "n=" << n;
            p[n] ^= 0x80;
            p[n + 63] ^= 0x80;
            EXPECT_EQ(buffer.damaged_canary(), static_cast<ptrdiff_t>(n + 63));
        }
    }
}

TEST(GuardedPlane, EmptyRowsWithoutPaddingAreAllCanary)
{
    // Width 0 and no padding: a pitch of 0, which once divided by zero.
    qvts::GuardedPlane plane(0, 3, 0, false, 0);
    EXPECT_TRUE(plane.canaries_intact());
    // A negative y means that no damage was found.
    EXPECT_LT(plane.damaged_canary().y, 0);
    // The row has no pixels, so even its column 0 belongs to the canary.
    plane.row(0)[0] ^= 1;
    const auto d = plane.damaged_canary();
    EXPECT_EQ(d.y, 0);
    EXPECT_EQ(d.x, 0);
}

TEST(GuardedBufferDeathTest, ReadingPastABlockAtTheGuardFaults)
{
    qvts::GuardedBuffer buffer(100);
    // With kEndAtGuard the block's last byte, p[99], is the last readable one and p[100] lies in
    // the guard. The read goes through a volatile so that it is not optimised away, and the death
    // test makes it in a child process.
    unsigned char* p = buffer.place(100, qvts::kEndAtGuard, 1);
    EXPECT_EQ(p[99], 1);
    EXPECT_DEATH({ [[maybe_unused]] volatile unsigned char c = p[100]; }, "");
}

TEST(GuardedBufferDeathTest, ADroppedBufferLeavesNothingToTheNextOfItsSize)
{
    // Mappings go from one case to the next; what a case scribbled over its
    // whole page must not show through, and the guard must hold.
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    {
        // The inner block destroys this buffer before the next one of the same size is made;
        // otherwise its mapping could not be handed on.
        qvts::GuardedBuffer dirty(100);
        unsigned char* p = dirty.place(100, qvts::kEndAtGuard, 0xEE);
        // The block ends at a page boundary, so p + 100 - page is the start of its page. The fill
        // covers the canary in front as well as the block.
        std::memset(p + 100 - page, 0xEE, page);
    }
    qvts::GuardedBuffer buffer(100);
    unsigned char* p = buffer.place(100, qvts::kEndAtGuard, 1);
    EXPECT_TRUE(buffer.canaries_intact());
    // From the start of the page up to the front canary everything must be zero again. The canary
    // itself was checked just above.
    for (const unsigned char* q = p + 100 - page; q < p - qvts::GuardedBuffer::kCanary; ++q)
        ASSERT_EQ(*q, 0) << "byte " << (p - q) << " before the block";
    EXPECT_DEATH({ [[maybe_unused]] volatile unsigned char c = p[100]; }, "");
}

TEST(GuardedPlane, NegativeStrideRunsUpwardsAndPaddingIsGuarded)
{
    // Width 13 and padding 7 give a stride of -20. Row 3 is then the lowest in memory, and it is
    // the one that gets the offset of 3 from a 64-byte line.
    qvts::GuardedPlane plane(13, 4, 7, true, 3);
    EXPECT_EQ(plane.stride(), -20);
    EXPECT_GT(plane.row(0), plane.row(3));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(plane.row(3)) % 64, 3u);
    for (size_t y = 0; y < 4; ++y)
        std::memset(plane.row(y), 0x5A, 13);
    EXPECT_TRUE(plane.canaries_intact());

    plane.row(1)[13] ^= 1; // first padding byte after row 1
    const auto d = plane.damaged_canary();
    EXPECT_EQ(d.y, 1);
    EXPECT_EQ(d.x, 13);
    plane.row(1)[13] ^= 1;

    // Row 0 starts 20 bytes above row 1, so its index -1 is column 19 of row 1, the last of the
    // padding columns 13 to 19.
    plane.row(0)[-1] ^= 1; // row 0 is stored last, so this is padding of row 1
    EXPECT_FALSE(plane.canaries_intact());
}

TEST(GuardedPlane, SamePixelsComparesOnlyTheRows)
{
    // Strides of 16 and -7 and different placements: only a comparison row by row can find these
    // two equal.
    qvts::GuardedPlane a(5, 3, 11, false, 0), b(5, 3, 2, true, qvts::kEndAtGuard);
    a.fill(9);
    b.fill(9);
    EXPECT_TRUE(a.same_pixels(b));
    // The last pixel of the last row, so a comparison that stops one short would miss it.
    b.row(2)[4] = 8;
    EXPECT_FALSE(a.same_pixels(b));
}

TEST(GuardedPlaneDeathTest, TheRowStoredLastEndsAtTheGuard)
{
    // With a positive stride row 2 is stored last. Its pixel 9 touches the guard and no padding
    // follows it, so column 10 faults at once.
    qvts::GuardedPlane plane(10, 3, 6, false, qvts::kEndAtGuard);
    plane.row(2)[9] = 1;
    EXPECT_DEATH({ [[maybe_unused]] volatile unsigned char c = plane.row(2)[10]; }, "");
}

TEST(GuardedImage, EveryPlaneGuardedWithTheRequestedLayout)
{
    IMAGE_FORMAT f{};
    f.colorFormat = QV_FORMAT_I420;
    f.dimension = {16, 8};
    // A 16x8 I420 image has chroma planes of 8x4. With 5 bytes of padding the strides are -21 and
    // -13, and the last argument adds the alpha plane as the fourth.
    qvts::GuardedImage img(f, {.padding = 5, .negativeStride = true, .offset = 1}, true);
    ASSERT_EQ(img.planes(), 4u);
    const IMAGE* im = img.image();
    EXPECT_EQ(im->format.colorFormat, QV_FORMAT_I420);
    EXPECT_EQ(im->planeStride[0], -21);
    EXPECT_EQ(im->planeStride[1], -13);
    EXPECT_EQ(im->planeStride[2], -13);
    EXPECT_EQ(im->planeStride[3], -21) << "the alpha plane, a byte per pixel";
    EXPECT_EQ(img.plane(1).height(), 4u);
    // The image points at row 0, which with a negative stride is the highest row in memory, not at
    // the start of the allocation.
    EXPECT_EQ(im->pvPlane[1], img.plane(1).row(0));
    EXPECT_GT(static_cast<unsigned char*>(im->pvPlane[0]), img.plane(0).row(7));

    img.fill(3);
    EXPECT_EQ(img.damage(), "");
    static_cast<unsigned char*>(im->pvPlane[2])[8] = 1; // first padding byte of row 0
    EXPECT_EQ(img.damage(), "plane 2 row 0 column 8");
}

TEST(GuardedImage, SamePixelsAcrossLayouts)
{
    IMAGE_FORMAT f{};
    f.colorFormat = QV_FORMAT_UYVY;
    f.dimension = {10, 3};
    // UYVY takes two bytes per pixel in a single plane, so 10 pixels make rows of 20 bytes. The
    // two images differ in padding, direction and placement.
    qvts::GuardedImage a(f, {}), b(f, {.padding = 30, .negativeStride = true, .offset = qvts::kEndAtGuard});
    ASSERT_EQ(a.planes(), 1u);
    EXPECT_EQ(a.plane(0).width(), 20u);
    // A fixed seed gives the same pixels on every run.
    std::mt19937_64 rng(5);
    a.fill_random(rng);
    // Copied row by row through row(y), since the strides differ in size and sign.
    for (size_t y = 0; y < 3; ++y)
        std::memcpy(b.plane(0).row(y), a.plane(0).row(y), 20);
    EXPECT_TRUE(a.same_pixels(b));
    b.plane(0).row(2)[19] ^= 1;
    EXPECT_FALSE(a.same_pixels(b));

    // A zeroed format describes no image, so the constructor must throw instead of building one
    // without planes.
    IMAGE_FORMAT none{};
    EXPECT_THROW(qvts::GuardedImage(none, {}), std::invalid_argument);
}

} // namespace
