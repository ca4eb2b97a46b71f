// The guarded layout, read back word by word, and the growth rules of
// automatic_memory.
#include "qv_vm/automatic_memory.h"
#include "qv_vm/qv_alloc_guard.h"

#include <gtest/gtest.h>

#include <cstring>

// The failure paths ask for impossible sizes on purpose: let the
// sanitizers' allocators answer null as the real one does.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    // AddressSanitizer calls this hook at start-up. By default it would end the program on an
    // oversized request, before the tests could see the null they expect.
    return "allocator_may_return_null=1";
}
#endif
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options()
{
    // ThreadSanitizer looks for its own hook name, so the option is given a second time.
    return "allocator_may_return_null=1";
}
#endif

namespace {

using namespace QuovantSoftware;

// A copy of the words around a block: the five header words in memory order, then the guard word
// behind the data.
struct Layout {
    uint64_t guard0;
    const uint8_t* raw;
    uint64_t dataSize;
    uint64_t allocSize;
    uint64_t guard1;
    uint64_t trailer;
};

// Reads at fixed byte offsets and not through the header struct, so a change to the struct's
// layout shows up as a failure. The data pointer must come from a guarded allocation, since 40
// bytes before it are read.
Layout read_layout(const void* data)
{
    Layout l;
    const auto* d = static_cast<const uint8_t*>(data);
    std::memcpy(&l.guard0, d - 40, 8);
    std::memcpy(&l.raw, d - 32, 8);
    std::memcpy(&l.dataSize, d - 24, 8);
    std::memcpy(&l.allocSize, d - 16, 8);
    std::memcpy(&l.guard1, d - 8, 8);
    // dataSize has to be read before this line because it locates the trailer: 9 requested bytes
    // are rounded to 16, so the word lies at d + 16.
    std::memcpy(&l.trailer, d + l.dataSize, 8);
    return l;
}

TEST(GuardedAllocation, HeaderDataAndTrailerLieInsideTheRawBlock)
{
    for (size_t alignment : {64u, 128u, 4096u}) {
        // The sizes 7, 8 and 9 stand on both sides of a rounding step and give 8, 8 and 16. Zero
        // bytes must still give a real block, with the trailer right at the data pointer.
        for (size_t bytes : {0u, 1u, 7u, 8u, 9u, 100u, 1000u}) {
            void* p = qvAllocGuarded(bytes, alignment);
            ASSERT_NE(p, nullptr);
            const Layout l = read_layout(p);
            const auto* d = static_cast<const uint8_t*>(p);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
            EXPECT_EQ(l.guard0, 1234567890u);
            EXPECT_EQ(l.guard1, 1234567890u);
            EXPECT_EQ(l.trailer, 1234567890u);
            EXPECT_EQ(l.dataSize, (bytes + 7) / 8 * 8);
            // 100 bytes at alignment 128 give 104 + 128 + 48 = 280. The 48 covers the 40-byte
            // header and the 8-byte trailer, and the alignment leaves room to shift the data.
            EXPECT_EQ(l.allocSize, l.dataSize + alignment + 48);
            EXPECT_GE(d - l.raw, 40) << "room for the header";
            EXPECT_LE(d + l.dataSize + 8, l.raw + l.allocSize) << "the trailer fits";
            std::memset(p, 0xAB, bytes);
            // Filling all requested bytes must leave the guard behind them untouched.
            EXPECT_EQ(read_layout(p).trailer, 1234567890u);
            qvFreeGuarded(p);
        }
    }
}

TEST(GuardedAllocation, AlignmentRule)
{
    EXPECT_EQ(qvGuardedAlignment(48), 64u);
    EXPECT_EQ(qvGuardedAlignment(100), 64u);
    EXPECT_EQ(qvGuardedAlignment(0), 64u);
    EXPECT_EQ(qvGuardedAlignment(32), 64u);
    EXPECT_EQ(qvGuardedAlignment(128), 128u);
    EXPECT_EQ(qvGuardedAlignment(4096), 4096u);
    // 4 MiB is a power of two and is capped at 1 MiB. One more byte is no power of two, so it
    // falls back to 64 and is not capped.
    EXPECT_EQ(qvGuardedAlignment(4u << 20), 1u << 20);
    EXPECT_EQ(qvGuardedAlignment((4u << 20) + 1), 64u);
}

TEST(GuardedAllocation, RefusalsAndNullFrees)
{
    // With a 64-bit size_t the request rounds up to 2^64 - 8, and adding 64 + 48 would wrap to
    // 104, a small block that an unchecked sum would obtain.
    EXPECT_EQ(qvAllocGuarded(SIZE_MAX - 10, 64), nullptr) << "the size overflows";
    // Nothing wraps here, so the null has to come from the allocator itself.
    EXPECT_EQ(qvAllocGuarded(SIZE_MAX / 2, 64), nullptr) << "no such memory";
    qvFreeGuarded(nullptr);
    // A header whose raw block pointer is null frees nothing.
    alignas(64) uint8_t fake[128] = {};
    // The header read is the 40 zero bytes before fake + 64. The array lives on the stack, so
    // really freeing anything here would be an error.
    qvFreeGuarded(fake + 64);
    deallocator{}(static_cast<int*>(nullptr));
}

TEST(AutomaticMemory, KeepsALargerBufferAndItsExtent)
{
    automatic_memory<int32_t> m;
    ASSERT_EQ(m.Allocate(100), QV_STATUS_OK);
    int32_t* first = m.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 64, 0u);
    EXPECT_EQ(m.Width(), 100u);
    EXPECT_EQ(m.Height(), 1u);
    EXPECT_EQ(read_layout(first).dataSize, 400u);
    m.Fill(7);
    // A smaller request changes neither the block nor the extent, so index 99 below is still
    // valid.
    ASSERT_EQ(m.Allocate(50), QV_STATUS_OK);
    EXPECT_EQ(m.get(), first);
    EXPECT_EQ(m.Width(), 100u) << "the extent does not shrink";
    EXPECT_EQ(first[99], 7) << "contents stay";
}

TEST(AutomaticMemory, GrowsWithinItsCapacityUnlessItReallocates)
{
    automatic_memory<uint8_t> keep;
    ASSERT_EQ(keep.Allocate(1000), QV_STATUS_OK);
    uint8_t* block = keep.get();
    // Shrinking the extent first makes the following Allocate(500) a growth from 10. Against an
    // extent of 1000 it would change nothing, as the test above shows.
    ASSERT_EQ(keep.SetDimension({10, 1}), QV_STATUS_OK);
    ASSERT_EQ(keep.Allocate(500), QV_STATUS_OK);
    EXPECT_EQ(keep.get(), block) << "the capacity suffices";
    EXPECT_EQ(keep.Width(), 500u);
    EXPECT_EQ(keep.SetDimension({1001, 1}), QV_ERROR_BAD_SIZE);

    automatic_memory<uint8_t> fresh(true);
    ASSERT_EQ(fresh.Allocate(1000), QV_STATUS_OK);
    ASSERT_EQ(fresh.SetDimension({10, 1}), QV_STATUS_OK);
    ASSERT_EQ(fresh.Allocate(500), QV_STATUS_OK);
    // 500 bytes round up to 504 in the header, while Capacity reports the 500 elements asked for.
    EXPECT_EQ(read_layout(fresh.get()).dataSize, 504u) << "a new block of the new size";
    EXPECT_EQ(fresh.Capacity(), 500u);
}

TEST(AutomaticMemory, AlignmentAppliesToTheNextBlock)
{
    automatic_memory<uint16_t> m(true);
    m.SetAlignment(4096);
    ASSERT_EQ(m.Allocate(3), QV_STATUS_OK);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(m.get()) % 4096, 0u);
    // Three 16-bit elements are 6 bytes, rounded up to 8.
    EXPECT_EQ(read_layout(m.get()).allocSize, 8u + 4096 + 48);
    m.SetAlignment(100);
    ASSERT_EQ(m.Allocate(10), QV_STATUS_OK);
    // Ten elements are 20 bytes, rounded up to 24, and the alignment of 100 falls back to 64.
    // Asking for more than the earlier 3 elements is what brings the new block.
    EXPECT_EQ(read_layout(m.get()).allocSize, 24u + 64 + 48);
}

TEST(AutomaticMemory, FailureLeavesItEmpty)
{
    automatic_memory<uint64_t> m;
    ASSERT_EQ(m.Allocate(10), QV_STATUS_OK);
    // The element count fits a 64-bit size_t, but its product with 8 bytes does not. The earlier
    // block of 10 elements must be gone afterwards too.
    EXPECT_EQ(m.Allocate(SIZE_MAX / 4), QV_ERROR_ALLOCATION);
    EXPECT_EQ(m.get(), nullptr);
    EXPECT_EQ(m.Size(), 0u);
    EXPECT_EQ(m.Allocate(UINT32_MAX, 0x10000), QV_ERROR_ALLOCATION);
    ASSERT_EQ(m.Allocate(4), QV_STATUS_OK) << "usable again";
}

TEST(AutomaticMemory, TwoDimensionsDeleteCopyAndMove)
{
    automatic_memory<int16_t> a;
    ASSERT_EQ(a.Allocate(16, 9), QV_STATUS_OK);
    EXPECT_EQ(a.Width(), 16u);
    EXPECT_EQ(a.Height(), 9u);
    EXPECT_EQ(a.Size(), 144u);
    for (size_t i = 0; i < a.Size(); ++i)
        a[i] = static_cast<int16_t>(i);

    automatic_memory<int16_t> b;
    b = a;
    // A copy owns a block of its own; sharing one would free it twice.
    ASSERT_NE(b.get(), a.get());
    EXPECT_EQ(b.Dimension().width, 16u);
    EXPECT_EQ(b.Dimension().height, 9u);
    EXPECT_EQ(std::memcmp(b.get(), a.get(), 144 * sizeof(int16_t)), 0);

    int16_t* block = a.get();
    automatic_memory<int16_t> c(std::move(a));
    // A move hands over the very same block and leaves its source empty.
    EXPECT_EQ(c.get(), block);
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(a.Size(), 0u);
    b = std::move(c);
    EXPECT_EQ(b.get(), block);
    // The last element, written through a, shows that the contents came along through both moves.
    EXPECT_EQ(b[143], 143);

    b.Delete();
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_EQ(b.Size(), 0u);
    EXPECT_EQ(b.Capacity(), 0u);
}

} // namespace
