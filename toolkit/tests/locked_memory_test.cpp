// Locked memory: the registry's ids and ranges, sections that lock in
// pieces, and the components' search for the largest lockable block.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "qv/QVComObject.h"
#include "qvtest/process.h"
#include "CQVLockedMemory.h"
#include "CQVNamedMemorySection.h"
#include "CQVToolkitDriver.h"
#include "CQVToolkitDrv.h"

using namespace qvtk;

namespace {

// A 64-bit constant, so products such as 64 * kMiB are computed in 64 bits. VmLck counts in KiB,
// which makes 100 MiB appear as 102400 in the checks below.
constexpr std::uint64_t kMiB = 1 << 20;

// Reads how much memory this process has locked, in KiB, or -1 when the line is missing. std::stol
// skips the padding and stops at the unit after the number. The figure covers the whole process,
// so tests compare it with a value taken beforehand.
long VmLckKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmLck:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// The process id keeps parallel runs apart and the serial keeps names within one run apart: in
// process 1234 the first call with "locked" gives "locked-1234-0".
std::string Name(const std::string& stem) {
    static int serial = 0;
    return stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
}

// A component made the way its factory makes it, held by its interface.
template <class Class, class Interface>
struct Made {
    // The query gives face the reference that the destructor releases. Nothing else is kept, so
    // the end of a Made object is the component's last release, and the tests that watch memory
    // being unlocked depend on that.
    Made() {
        qv::QVComObject<Class>* object = nullptr;
        EXPECT_EQ(qv::QVComObject<Class>::CreateInstance(&object), S_OK);
        EXPECT_EQ(object->NonDelegatingQueryInterface(Interface::__uuid, reinterpret_cast<void**>(&face)), S_OK);
    }
    ~Made() {
        if (face != nullptr) face->Release();
    }
    Interface* operator->() { return face; }
    Interface* face = nullptr;
};

TEST(PinnedMemoryRegistry, LocksAndForgetsRanges) {
    void* pages = ::mmap(nullptr, 8 * 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    const long before = VmLckKiB();
    std::uint64_t id = 7;
    EXPECT_EQ(QVToolkitDrv.qvtkt_lock_mem(nullptr, 4096, &id), E_POINTER);
    EXPECT_EQ(QVToolkitDrv.qvtkt_lock_mem(pages, 4096, nullptr), E_POINTER);
    EXPECT_EQ(QVToolkitDrv.qvtkt_lock_mem(pages, 0, &id), E_INVALIDARG);

    ASSERT_EQ(QVToolkitDrv.qvtkt_lock_mem(pages, 8 * 4096, &id), S_OK);
    EXPECT_NE(id, 0u);
    // Eight pages of 4096 bytes are 32 KiB.
    EXPECT_EQ(VmLckKiB() - before, 32);
    EXPECT_EQ(QVToolkitDrv.qvtkt_unlock_mem(id), S_OK);
    EXPECT_EQ(VmLckKiB(), before);
    EXPECT_EQ(QVToolkitDrv.qvtkt_unlock_mem(id), E_INVALIDARG) << "already unlocked";
    EXPECT_EQ(QVToolkitDrv.qvtkt_unlock_mem(0), E_INVALIDARG) << "never handed out";

    QVTollkitMemStats stats;
    // Filled with ones first, so the six zero values counted below must have been written by the
    // call.
    std::memset(&stats, 0xFF, sizeof stats);
    EXPECT_EQ(QVToolkitDrv.qvtkt_get_stats_mem(&stats), S_OK);
    EXPECT_EQ(std::count(std::begin(stats.Values), std::end(stats.Values), 0u), 6);
    EXPECT_EQ(QVToolkitDrv.qvtkt_get_stats_mem(nullptr), E_POINTER);
    ::munmap(pages, 8 * 4096);
}

TEST(LockedSection, LocksInPiecesAndUnlocksOnClose) {
    const long before = VmLckKiB();
    CQVNamedMemorySection section;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(section.Create(Name("locked"), 100 * kMiB, &data, true), S_OK);
    // 100 MiB is 100 * 1024 = 102400 KiB. The whole section has to be locked, however many pieces
    // that took.
    EXPECT_EQ(VmLckKiB() - before, 102400);
    EXPECT_EQ(section.Close(), S_OK);
    EXPECT_EQ(VmLckKiB(), before);
}

TEST(LockedSection, MapLeavesNoStaleLocksBehind) {
    // A's locked pieces go with Map. Were they left registered, closing A
    // would unlock whatever B has since locked at the same addresses.
    const long before = VmLckKiB();
    CQVNamedMemorySection a, b;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(a.Create(Name("stale-a"), 40 * kMiB, &data, true), S_OK);
    // Mapping a smaller view replaces the locked one, and the next check sees the 40 MiB leave the
    // process's total before B locks anything.
    ASSERT_EQ(a.Map(0, 4096, &data), S_OK);
    EXPECT_EQ(VmLckKiB(), before);
    ASSERT_EQ(b.Create(Name("stale-b"), 40 * kMiB, &data, true), S_OK);
    ASSERT_EQ(a.Close(), S_OK);
    // 40 MiB is 40960 KiB, so the figure is B's lock alone. Had A's close unlocked any of B's
    // range, it would be smaller.
    EXPECT_EQ(VmLckKiB() - before, 40960) << "B's lock must survive A's close";
    ASSERT_EQ(b.Close(), S_OK);
    EXPECT_EQ(VmLckKiB(), before);
}

// The last case sits at the top of the 32-bit range: the largest multiple of 4096 that fits is
// 0xFFFFF000, one less than the minimum asked for. After each refusal the object must still report
// that it holds no block.
TEST(LockedMemory, RefusesBadSizes) {
    struct Case {
        const char* what;
        std::uint32_t maximum, minimum;
    };
    const Case cases[] = {
        {"a minimum of 0", 10 * kMiB, 0},
        {"a minimum above the maximum", kMiB, 2 * kMiB},
        {"a minimum above the capped maximum", 0xFFFFFFFFu, 0xFFFFF001u},
    };
    for (const Case& c : cases) {
        Made<CQVLockedMemory, IQVLockedMemory> memory;
        EXPECT_EQ(memory->AllocateAndLockMemory(c.maximum, c.minimum), E_INVALIDARG) << c.what;
        // Neither value is zero, so the null and the 0 checked below must come from GetParameters,
        // which succeeds even when there is no block.
        std::uint8_t* address = reinterpret_cast<std::uint8_t*>(1);
        std::uint32_t size = 1;
        EXPECT_EQ(memory->GetParameters(&address, &size), S_OK);
        EXPECT_EQ(address, nullptr) << c.what;
        EXPECT_EQ(size, 0u) << c.what;
    }
}

TEST(LockedMemory, TakesWholePagesAndHoldsOneBlock) {
    const long before = VmLckKiB();
    {
        // The inner scope ends the component before the final check, which expects the process's
        // locked total to be back where it started.
        Made<CQVLockedMemory, IQVLockedMemory> memory;
        ASSERT_EQ(memory->AllocateAndLockMemory(1000000, 1), S_OK);
        std::uint8_t* address = nullptr;
        std::uint32_t size = 0;
        ASSERT_EQ(memory->GetParameters(&address, &size), S_OK);
        const std::uint32_t page = static_cast<std::uint32_t>(::sysconf(_SC_PAGESIZE));
        // With pages of 4096 bytes, 1000000 needs 245 pages: 1004095 / 4096 gives 245, and 245 *
        // 4096 is 1003520 bytes, or 980 KiB in VmLck.
        EXPECT_EQ(size, (1000000 + page - 1) / page * page) << "the maximum rounded up to whole pages";
        ASSERT_NE(address, nullptr);
        // Writes to the full reported size, so the part added by rounding up must be usable memory
        // too.
        std::memset(address, 0x5A, size);
        EXPECT_EQ(VmLckKiB() - before, static_cast<long>(size / 1024));

        // An object that already holds a block refuses another, even for a valid size, and the
        // first block stays as it is.
        EXPECT_EQ(memory->AllocateAndLockMemory(4096, 4096), E_ACCESSDENIED);
        EXPECT_EQ(memory->GetParameters(nullptr, &size), E_POINTER);
        EXPECT_EQ(memory->GetParameters(&address, nullptr), E_POINTER);
    }
    EXPECT_EQ(VmLckKiB(), before) << "the last release unlocks the block";
}

// Keeps the class pointer beside the interface because FreeAll is called on the class. The
// reference in memory keeps the object alive across the call, and a new allocation then succeeds
// where a held block would have been refused.
TEST(LockedMemory, FreeAllLeavesTheObjectReusable) {
    qv::QVComObject<CQVLockedMemory>* object = nullptr;
    ASSERT_EQ(qv::QVComObject<CQVLockedMemory>::CreateInstance(&object), S_OK);
    IQVLockedMemory* memory = nullptr;
    ASSERT_EQ(object->NonDelegatingQueryInterface(IQVLockedMemory::__uuid, reinterpret_cast<void**>(&memory)), S_OK);
    ASSERT_EQ(memory->AllocateAndLockMemory(64 * 1024, 4096), S_OK);
    object->FreeAll();
    std::uint8_t* address = nullptr;
    std::uint32_t size = 1;
    memory->GetParameters(&address, &size);
    EXPECT_EQ(address, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(memory->AllocateAndLockMemory(64 * 1024, 4096), S_OK);
    memory->Release();
}

TEST(LockedMemory, SettlesOnTheLargestSizeTheLimitAllows) {
    constexpr std::uint64_t kLimit = 8 * kMiB;
    constexpr std::uint64_t kMaximum = 64 * kMiB;
    // The search runs in a separate process, which is given the maximum, the minimum and the limit
    // in bytes and prints its result with its locked total before and after.
    const qvtest::RunResult result = qvtest::Run(
        {TOOLKIT_PEER, "lock-limit", std::to_string(kMaximum), std::to_string(kMiB), std::to_string(kLimit)});
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    char status[16] = {};
    unsigned size = 0;
    long before = 0, after = 0;
    // The four fields must all be parsed, or the sizes compared below would be leftover zeros.
    ASSERT_EQ(std::sscanf(result.out.c_str(), "%15s size %u vmlck %ld %ld", status, &size, &before, &after), 4)
        << result.out;
    // The sizes tried are the maximum, then 512 KiB less each time.
    std::uint64_t expected = kMaximum;
    while (expected > kLimit - static_cast<std::uint64_t>(before) * 1024) expected -= 512 * 1024;
    EXPECT_STREQ(status, "0x00000000");
    // With nothing locked beforehand, 64 MiB shrinks in 112 steps to exactly 8 MiB, 8388608 bytes.
    // With 4 KiB already locked, 8 MiB no longer fits and the answer is one step lower, 7864320
    // bytes.
    EXPECT_EQ(size, expected);
    EXPECT_EQ(after - before, static_cast<long>(expected / 1024));
}

TEST(ToolkitDriver, ReportsTheRegistry) {
    Made<CQVToolkitDriver, IQVToolkitDriverMemory> driver;
    EXPECT_EQ(driver->IsQVToolkitDriverOpened(), S_OK);
    QVTollkitMemoryStats stats;
    std::memset(&stats, 0xFF, sizeof stats);
    EXPECT_EQ(driver->GetLockedMemoryStats(&stats), S_OK);
    EXPECT_EQ(std::count(std::begin(stats.Values), std::end(stats.Values), 0u), 6);
    EXPECT_EQ(driver->GetLockedMemoryStats(nullptr), E_POINTER);
}

// Checks identity both ways: a component reached through its base interface must hand back the
// same interface pointer it started with. Interfaces of the other class are refused with a null
// output.
TEST(ToolkitClasses, AnswerTheirInterfacesAndNothingElse) {
    Made<CQVLockedMemory, IQVLockedMemory> memory;
    qv::IQVUnknown* identity = nullptr;
    ASSERT_EQ(memory->QueryInterface(qv::IID_IQVUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    // Points at itself so that the null check proves that the refused query wrote the output.
    void* other = &other;
    EXPECT_EQ(memory->QueryInterface(IQVToolkitDriverMemory::__uuid, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    IQVLockedMemory* again = nullptr;
    ASSERT_EQ(identity->QueryInterface(IQVLockedMemory::__uuid, reinterpret_cast<void**>(&again)), S_OK);
    EXPECT_EQ(again, memory.face);
    again->Release();
    identity->Release();

    Made<CQVToolkitDriver, IQVToolkitDriverMemory> driver;
    EXPECT_EQ(driver->QueryInterface(IQVLockedMemory::__uuid, &other), E_NOINTERFACE);
}

}  // namespace
