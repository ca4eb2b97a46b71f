// Named sections within one process: sharing, the status table, edge cases
// and the retire/re-create cycle.
#include <gtest/gtest.h>

#include <dirent.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "SectionPattern.h"
#include "CQVNamedMemorySection.h"
#include "CSHMSocketsServer.h"
#include "QVToolkitPlatform.h"

using namespace qvtk;
using namespace qvtk::testing;

namespace {

constexpr std::uint64_t kMiB = 1 << 20;

// The serial number makes every call a new name, even for the same stem and from several threads
// at once, as in "map-4242-7". A test that needs a name twice must keep the returned string.
std::string UniqueName(const std::string& stem) {
    static std::atomic<int> serial{0};
    return stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
}

// Waits up to 10 s for a child; false when it is still running.
bool WaitForChild(pid_t child, int& status) {
    for (int i = 0; i < 1000; ++i) {
        // With WNOHANG the call gives 0 while the child still runs, and status is filled in only
        // when the child's id comes back. 1000 rounds of 10 ms make the 10 s.
        if (::waitpid(child, &status, WNOHANG) == child) return true;
        ::usleep(10 * 1000);
    }
    return false;
}

// The section is closed: it has no descriptor left to map.
void ExpectClosed(CQVNamedMemorySection& section) {
    std::uint8_t* data = nullptr;
    // Offset and size are valid for any section of at least a page, so the status can come only
    // from the missing descriptor. On a section that is still open this call would move its
    // mapping.
    EXPECT_EQ(section.Map(0, 4096, &data), E_ACCESSDENIED);
}

// Nobody serves the name any more.
void ExpectNotServed(const std::string& name) {
    CQVNamedMemorySection probe;
    std::uint8_t* data = nullptr;
    // The null at the end keeps Open from creating the missing name itself. Every section probed
    // this way held at least 4096 bytes, so a size too large for the file cannot be the cause of
    // the failure.
    EXPECT_EQ(probe.Open(name, 4096, &data, false, nullptr), E_OUTOFMEMORY) << name;
}

// Keeps the section server's worker off the processor while the test thread
// is runnable: every thread of the process on one CPU, the test thread
// real-time. What the worker has not yet done stays undone meanwhile.
class WorkerHeldBack {
public:
    // A real-time thread keeps ordinary threads off its own CPU only, so all threads are first
    // gathered on the one where this thread runs. The worker must exist by then, since only
    // present threads are moved. Whenever this thread blocks, the worker may run.
    WorkerHeldBack() {
        ::sched_getaffinity(0, sizeof m_Original, &m_Original);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(::sched_getcpu(), &one);
        SetAffinityOfAllThreads(one);
        sched_param realTime{};
        realTime.sched_priority = 10;
        // Raising the priority needs a privilege. Without it the threads are pinned but nothing is
        // held back, so callers must ask Held() before relying on it.
        m_bHeld = ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &realTime) == 0;
    }
    // Undoes both steps whether or not the priority was granted. SCHED_OTHER accepts only priority
    // 0, which the zeroed parameter supplies. Every thread gets the affinity that the constructing
    // thread had.
    ~WorkerHeldBack() {
        sched_param normal{};
        ::pthread_setschedparam(::pthread_self(), SCHED_OTHER, &normal);
        SetAffinityOfAllThreads(m_Original);
    }
    bool Held() const { return m_bHeld; }

private:
    // Each entry of the directory is named after a thread id, which sched_setaffinity accepts in
    // place of a process id. The entries "." and ".." are passed over.
    static void SetAffinityOfAllThreads(const cpu_set_t& set) {
        DIR* tasks = ::opendir("/proc/self/task");
        if (tasks == nullptr) return;
        while (const dirent* task = ::readdir(tasks))
            if (task->d_name[0] != '.') ::sched_setaffinity(std::atoi(task->d_name), sizeof set, &set);
        ::closedir(tasks);
    }

    cpu_set_t m_Original;
    bool m_bHeld = false;
};

TEST(NamedSection, OpenInTheSameProcessSharesTheMemoryFile) {
    const std::string name = UniqueName("share");
    CQVNamedMemorySection creator, opener, reader;
    std::uint8_t *written = nullptr, *seen = nullptr, *readOnly = nullptr;
    ASSERT_EQ(creator.Create(name, kMiB, &written, false), S_OK);
    FillPattern(written, kMiB);

    // Opened writable, because the test writes through this mapping to see the byte arrive in the
    // creator's.
    ASSERT_EQ(opener.Open(name, kMiB, &seen, true, nullptr), S_OK);
    EXPECT_NE(seen, written);  // a mapping of its own, of the same file
    EXPECT_EQ(FirstPatternMismatch(seen, kMiB), kMiB);
    seen[kMiB - 1] = 0xA5;
    EXPECT_EQ(written[kMiB - 1], 0xA5);

    // Starts as true so that the check below proves that Open wrote the answer.
    bool created = true;
    ASSERT_EQ(reader.Open(name, kMiB, &readOnly, false, &created), S_OK);
    EXPECT_FALSE(created);
    EXPECT_EQ(readOnly[kMiB - 1], 0xA5);
}

TEST(NamedSection, OpenMayCreateWhenNobodyServesTheName) {
    const std::string name = UniqueName("create-on-open");
    CQVNamedMemorySection first;
    std::uint8_t* data = nullptr;
    // The last argument decides about a name that nobody serves: with null Open fails, and with a
    // place for the answer, as in the next call, it creates the section.
    EXPECT_EQ(first.Open(name, kMiB, &data, true, nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(data, nullptr);

    bool created = false;
    ASSERT_EQ(first.Open(name, kMiB, &data, false, &created), S_OK);
    EXPECT_TRUE(created);
    data[10] = 42;  // a created section is always writable

    CQVNamedMemorySection second;
    std::uint8_t* other = nullptr;
    bool secondCreated = true;
    ASSERT_EQ(second.Open(name, kMiB, &other, false, &secondCreated), S_OK);
    EXPECT_FALSE(secondCreated);
    EXPECT_EQ(other[10], 42);
}

TEST(NamedSection, FailuresAnswerTheirStatusAndLeaveTheSectionClosed) {
    const std::string served = UniqueName("served");
    CQVNamedMemorySection server;
    std::uint8_t* base = nullptr;
    ASSERT_EQ(server.Create(served, 64 * 1024, &base, false), S_OK);

    struct Case {
        const char* what;
        std::string name;
        std::uint64_t size;
        bool open;
        HRESULT expected;
    };
    // Only the last case uses Open, because its status depends on the file already served: 65536
    // bytes are there and 69632 are asked for. The others must fail in Create.
    const Case cases[] = {
        {"a size of 0 cannot be mapped", UniqueName("zero"), 0, false, E_OUTOFMEMORY},
        {"sizes from 2^63 are refused", UniqueName("huge"), std::uint64_t{1} << 63, false, E_OUTOFMEMORY},
        {"a name served here already", served, 4096, false, E_OUTOFMEMORY},
        // "L_" + 104 bytes fills the address exactly; one more would be cut.
        {"a system name of 107 bytes", std::string(105, 'n'), 4096, false, E_OUTOFMEMORY},
        {"a NUL inside the name", std::string("nul\0inside", 10), 4096, false, E_OUTOFMEMORY},
        {"more than the served file holds", served, 64 * 1024 + 4096, true, E_OUTOFMEMORY},
    };
    for (const Case& c : cases) {
        CQVNamedMemorySection section;
        // Neither null nor a valid mapping, so a failing call that left the pointer alone would be
        // noticed.
        std::uint8_t* data = reinterpret_cast<std::uint8_t*>(1);
        const HRESULT hr = c.open ? section.Open(c.name, c.size, &data, true, nullptr)
                                  : section.Create(c.name, c.size, &data, false);
        EXPECT_EQ(hr, c.expected) << c.what;
        EXPECT_EQ(data, nullptr) << c.what;
        ExpectClosed(section);
    }

    // The other side of the limit tested above: 104 bytes and the two of the prefix still fit,
    // while 105 do not.
    CQVNamedMemorySection longest;
    std::uint8_t* data = nullptr;
    EXPECT_EQ(longest.Create(std::string(104, 'n'), 4096, &data, false), S_OK) << "106 bytes fit";
}

TEST(NamedSection, CreatingOverAMappingClosesWhatWasOpen) {
    const std::string name = UniqueName("remap");
    CQVNamedMemorySection section;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(section.Create(name, kMiB, &data, false), S_OK);
    // The failed call costs the section what it had: the first name is no longer served, and the
    // old pointer must not be used again.
    EXPECT_EQ(section.Create(UniqueName("other"), kMiB, &data, false), E_ACCESSDENIED);
    EXPECT_EQ(data, nullptr);
    ExpectClosed(section);
    ExpectNotServed(name);
}

TEST(NamedSection, MapMovesTheWindowWithinTheFile) {
    const std::string name = UniqueName("map");
    CQVNamedMemorySection section;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(section.Create(name, 16 * 4096, &data, false), S_OK);
    FillPattern(data, 16 * 4096);

    // The window starts at byte 16384 and is 32768 long, so its first byte is byte 16384 of the
    // file and its last is byte 49151. The pattern tells whether the offset was honoured.
    ASSERT_EQ(section.Map(4 * 4096, 8 * 4096, &data), S_OK);
    EXPECT_EQ(data[0], PatternByte(4 * 4096));
    EXPECT_EQ(data[8 * 4096 - 1], PatternByte(12 * 4096 - 1));

    // A refused Map is not without effect: it closes the section, and the name goes with it.
    EXPECT_EQ(section.Map(0, 0, &data), E_INVALIDARG);
    ExpectClosed(section);
    ExpectNotServed(name);
}

TEST(NamedSection, MapRefusesBadWindows) {
    struct Case {
        const char* what;
        std::uint64_t offset, size;
        HRESULT expected;
    };
    // The file has 16 pages. The second window would end at page 20. The last offset is 2^64 -
    // 4096, a whole number of pages, and adding 8192 wraps to 4096, which a plain comparison of
    // the sum with the file size would let through.
    const Case cases[] = {
        {"an offset inside a page", 100, 4096, E_OUTOFMEMORY},
        {"a window past the end of the file", 12 * 4096, 8 * 4096, E_OUTOFMEMORY},
        {"an offset past the end of the file", 32 * 4096, 4096, E_OUTOFMEMORY},
        {"an offset that wraps", ~std::uint64_t{0} - 4095, 8192, E_OUTOFMEMORY},
    };
    for (const Case& c : cases) {
        CQVNamedMemorySection section;
        std::uint8_t* data = nullptr;
        // Made anew for every case, since the failing Map closes it.
        ASSERT_EQ(section.Create(UniqueName("window"), 16 * 4096, &data, false), S_OK);
        EXPECT_EQ(section.Map(c.offset, c.size, &data), c.expected) << c.what;
        EXPECT_EQ(data, nullptr) << c.what;
        ExpectClosed(section);
    }
}

TEST(NamedSection, CopiesShareOneContext) {
    const std::string name = UniqueName("copies");
    CQVNamedMemorySection section;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(section.Create(name, kMiB, &data, false), S_OK);
    {
        // The copy refers to the same context, so closing it closes the original too.
        CQVNamedMemorySection copy = section;
        EXPECT_EQ(copy.Close(), S_OK);
    }
    ExpectClosed(section);
    ExpectNotServed(name);

    CQVNamedMemorySection moved = std::move(section);
    // E_FAIL tells a handle without a context from one whose context is merely closed, which
    // answers E_ACCESSDENIED.
    EXPECT_EQ(section.Map(0, 4096, &data), E_FAIL);  // a moved-from handle has no context
    // The section moved here is closed already, so this status also shows that the null pointer is
    // looked at before the missing descriptor.
    EXPECT_EQ(moved.Map(0, 4096, nullptr), E_POINTER);
}

TEST(NamedSection, ANameCanBeServedAgainRightAfterItsClose) {
    // Every attempt of the locked-memory search re-creates the same name;
    // none may fail because the worker has not yet let go of the last one's
    // address.
    const std::string name = UniqueName("again");
    CQVNamedMemorySection warmUp;  // the worker exists before it is held back
    std::uint8_t* data = nullptr;
    ASSERT_EQ(warmUp.Create(UniqueName("warm-up"), 4096, &data, false), S_OK);

    // Declared after warmUp and so destroyed before it: priority and affinity are back to normal
    // by the time that section goes.
    WorkerHeldBack heldBack;
    if (!heldBack.Held()) GTEST_SKIP() << "needs real-time scheduling to hold the worker back";
    for (int round = 0; round < 20; ++round) {
        CQVNamedMemorySection section;
        ASSERT_EQ(section.Create(name, 64 * 1024, &data, false), S_OK) << "round " << round;
        ASSERT_EQ(section.Close(), S_OK);
        ExpectNotServed(name);
    }
}

TEST(NamedSection, AClosedSectionIsGoneForNewOpeners) {
    const std::string name = UniqueName("gone");
    CQVNamedMemorySection section;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(section.Create(name, 64 * 1024, &data, false), S_OK);
    ASSERT_EQ(section.Close(), S_OK);
    ExpectNotServed(name);
}

TEST(NamedSection, AForkedChildNeitherServesNorWaitsForItsParentsWorker) {
    const std::string name = UniqueName("forked");
    CQVNamedMemorySection section;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(section.Create(name, 4096, &data, false), S_OK);
    // Built before the fork, as the child must not allocate. The prefix is written out because the
    // child calls the server directly, past the section class that would add it.
    const std::string childName = "L_" + UniqueName("in-child");

    // The child gets a copy of the calling thread alone. The worker that the copied state speaks
    // of does not run there, so anything that waits for it would wait forever.
    const pid_t child = ::fork();
    if (child == 0) {
        // Straight to the server, allocating nothing: a child of a threaded
        // process may find any lock taken, the allocator's included. This is
        // what the exit hook runs.
        const bool refused = SHMServer.CreateSection(childName, 4096) == -1;
        // Must return without joining the parent's worker. The _exit that follows skips exit
        // handlers and static destructors, so the test framework's state is not torn down a second
        // time.
        SHMServer.Shutdown();
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    const bool ended = WaitForChild(child, status);
    if (!ended) ::kill(child, SIGKILL);
    ASSERT_TRUE(ended) << "the child waited for a worker or a lock it does not have";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    CQVNamedMemorySection opener;
    // Nothing the child did, its Shutdown included, may reach the parent's server.
    EXPECT_EQ(opener.Open(name, 4096, &data, false, nullptr), S_OK) << "the parent still serves";
}

TEST(NamedSection, ManyThreadsCreateOpenAndCloseAtOnce) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 30;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing it. The counter
        // is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                const std::string name = UniqueName("busy-" + std::to_string(t));
                CQVNamedMemorySection creator, opener;
                std::uint8_t *mine = nullptr, *theirs = nullptr;
                if (creator.Create(name, 8192, &mine, false) != S_OK) {
                    ++failures;
                    continue;
                }
                // The last byte of the section depends on thread and round, so memory that belongs
                // to another thread's section would very likely show. The largest value is 29 + 7
                // = 36, which fits a byte.
                mine[8191] = static_cast<std::uint8_t>(round + t);
                // The byte is read only if Open succeeded; otherwise the pointer may not be used.
                if (opener.Open(name, 8192, &theirs, false, nullptr) != S_OK ||
                    theirs[8191] != static_cast<std::uint8_t>(round + t))
                    ++failures;
                // Close the creator first half of the time, so retirements
                // meet connections still in flight.
                if (round % 2 == 0) creator.Close();
                // In even rounds the opener outlives the creator up to here. In odd rounds the
                // creator is still open and is left to its destructor.
                opener.Close();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
