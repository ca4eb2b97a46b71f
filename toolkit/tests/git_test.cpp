// The global interface table: cookies, references, and that its lock is a
// leaf that no registered object ever runs under.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <random>
#include <thread>

#include "GITTable.h"
#include "CGITWrapper.h"

using namespace std::chrono_literals;

namespace {

// An identifier that Probe alone answers here, so a lookup that succeeds with it shows that the
// table passes the requested id on to the object.
constexpr qv::IID IID_Probe = {0x6A1E0C55, 0x1B2D, 0x4F0E, {0x9C, 0x13, 0x5D, 0x2A, 0x7E, 0x40, 0x11, 0x88}};

// A component reduced to its count, with hooks where a real one would run
// its own code: in QueryInterface and in the release that drops the count
// to the test's own reference.
class Probe : public qv::IQVUnknown {
public:
    // Follows the usual contract: a refused id nulls the output and takes no reference, while an
    // accepted one adds the caller's reference before the pointer is handed out.
    HRESULT QueryInterface(const qv::IID& iid, void** out) override {
        // The hook runs before the id is looked at, so it fires for refused queries too.
        if (onQuery) onQuery();
        if (iid != qv::IID_IQVUnknown && iid != IID_Probe) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *out = static_cast<qv::IQVUnknown*>(this);
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++refs; }
    // Never deletes, because the probes live on a test's stack. The hook fires when the count
    // falls to 1: with one entry registered the count is 2, and deleting that entry takes it from
    // 2 to 1.
    std::uint32_t Release() override {
        const std::uint32_t left = --refs;
        if (left == 1 && onLastTableReference) onLastTableReference();
        return left;
    }

    // Starting at 1 lets a test tell that nothing else holds the probe: a count of 1 means that
    // the table and the lookups have given everything back.
    std::atomic<std::uint32_t> refs{1};  // the test's own
    std::function<void()> onQuery;
    std::function<void()> onLastTableReference;
};

class GIT : public ::testing::Test {
protected:
    CGITWrapper git;
};

TEST_F(GIT, EachEntryHoldsOneReference) {
    Probe probe;
    std::uint32_t first = 0, second = 0;
    ASSERT_EQ(git.CreateGITEntry(&probe, first), S_OK);
    ASSERT_EQ(git.CreateGITEntry(&probe, second), S_OK);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    // One reference is the test's own and each of the two entries adds one, although both name the
    // same object.
    EXPECT_EQ(probe.refs, 3u);

    qv::IQVUnknown* got = nullptr;
    ASSERT_EQ(git.GetInterfaceFromGlobal(second, IID_Probe, reinterpret_cast<void**>(&got)), S_OK);
    EXPECT_EQ(got, &probe);
    EXPECT_EQ(probe.refs, 4u) << "the caller's reference";
    got->Release();

    EXPECT_EQ(git.DeleteGITEntry(first), S_OK);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(probe.refs, 2u);
    EXPECT_EQ(git.DeleteGITEntry(first), S_OK) << "a cookie of 0 is nothing to delete";
    // A successful delete sets the caller's cookie to 0, so the old value has to be copied first
    // to try a cookie that no longer exists.
    std::uint32_t stale = second;
    EXPECT_EQ(git.DeleteGITEntry(second), S_OK);
    EXPECT_EQ(probe.refs, 1u);
    EXPECT_EQ(git.DeleteGITEntry(stale), S_OK);
    EXPECT_NE(stale, 0u) << "an unknown cookie is left as it was";
    EXPECT_EQ(probe.refs, 1u);
}

TEST_F(GIT, RefusalsRegisterNothing) {
    Probe probe;
    // The cookie argument is read as well as written: a value other than 0 counts as already
    // holding an entry and is refused, so that it isn't overwritten.
    std::uint32_t taken = 7;
    EXPECT_EQ(git.CreateGITEntry(&probe, taken), E_INVALIDARG);
    EXPECT_EQ(taken, 7u);
    std::uint32_t cookie = 0;
    EXPECT_EQ(git.CreateGITEntry(nullptr, cookie), E_POINTER);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(probe.refs, 1u);

    // The variable holds its own address, a non-null value that is easy to recognise. The last
    // check uses it to show that an unknown cookie fails without writing the output.
    void* untouched = &untouched;
    EXPECT_EQ(git.GetInterfaceFromGlobal(0, IID_Probe, &untouched), E_INVALIDARG);
    ASSERT_EQ(git.CreateGITEntry(&probe, cookie), S_OK);
    const std::uint32_t deleted = cookie;
    git.DeleteGITEntry(cookie);
    EXPECT_EQ(git.GetInterfaceFromGlobal(deleted, IID_Probe, &untouched), E_INVALIDARG);
    EXPECT_EQ(untouched, &untouched);
}

TEST_F(GIT, LookupsAnswerWhatTheObjectAnswers) {
    Probe probe;
    std::uint32_t cookie = 0;
    ASSERT_EQ(git.CreateGITEntry(&probe, cookie), S_OK);
    constexpr qv::IID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    void* out = &out;
    // Here the cookie is valid, so the probe's own QueryInterface decides. Both its error code and
    // its null output reach the caller, unlike the lookups by an unknown cookie above.
    EXPECT_EQ(git.GetInterfaceFromGlobal(cookie, other, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // The test's reference and the entry's. The failed lookup has left none behind.
    EXPECT_EQ(probe.refs, 2u);
    // Every wrapper reaches the same process-wide table.
    CGITWrapper another;
    EXPECT_EQ(another.DeleteGITEntry(cookie), S_OK);
    EXPECT_EQ(probe.refs, 1u);
}

// Steers the process-wide counter to its edges. With the counter at 0xFFFFFFFF the first entry
// gets that value. Set there again, it finds the value taken, wraps, passes over 0 and gives 1.
// Set to 0, it passes over 0 and the taken 1 and gives 2. The numbers hold only while no other
// entry uses 1 or 2, so tests must delete what they register.
TEST_F(GIT, CookiesWrapPastTheTopAndNeverGiveZero) {
    using Context = CGITWrapper::CGITWrapperOsContext;
    Probe probe;
    std::uint32_t top = 0, wrapped = 0, fromZero = 0;
    {
        // The counter is shared by the whole process, hence the lock. The block ends before
        // CreateGITEntry so that the test doesn't hold the table's mutex while it calls into the
        // table.
        std::lock_guard lock(Context::Mutex());
        Context::NextID() = 0xFFFFFFFFu;
    }
    ASSERT_EQ(git.CreateGITEntry(&probe, top), S_OK);
    EXPECT_EQ(top, 0xFFFFFFFFu);
    {
        std::lock_guard lock(Context::Mutex());
        Context::NextID() = 0xFFFFFFFFu;  // in use: the next free one after it
    }
    ASSERT_EQ(git.CreateGITEntry(&probe, wrapped), S_OK);
    EXPECT_EQ(wrapped, 1u);
    {
        std::lock_guard lock(Context::Mutex());
        Context::NextID() = 0;
    }
    ASSERT_EQ(git.CreateGITEntry(&probe, fromZero), S_OK);
    EXPECT_EQ(fromZero, 2u);
    for (std::uint32_t* cookie : {&top, &wrapped, &fromZero}) git.DeleteGITEntry(*cookie);
    EXPECT_EQ(probe.refs, 1u);
}

TEST_F(GIT, AFinalReleaseMayUseTheTable) {
    Probe inner, outer;
    std::uint32_t innerCookie = 0, outerCookie = 0;
    ASSERT_EQ(git.CreateGITEntry(&inner, innerCookie), S_OK);
    ASSERT_EQ(git.CreateGITEntry(&outer, outerCookie), S_OK);
    // As a toolkit object does: its last release deletes its own entries.
    outer.onLastTableReference = [&] {
        // Both calls re-enter the table from inside a release that the table itself caused. They
        // can finish only if the mutex was let go before the object was released.
        void* check = nullptr;
        EXPECT_EQ(git.GetInterfaceFromGlobal(innerCookie, IID_Probe, &check), S_OK);
        static_cast<qv::IQVUnknown*>(check)->Release();
        git.DeleteGITEntry(innerCookie);
    };
    // Runs on another thread so that the test thread can put a time limit on the call.
    auto done = std::async(std::launch::async, [&] { return git.DeleteGITEntry(outerCookie); });
    ASSERT_EQ(done.wait_for(10s), std::future_status::ready) << "a release inside the table's lock deadlocked";
    EXPECT_EQ(inner.refs, 1u);
    EXPECT_EQ(innerCookie, 0u);
}

// The test thread holds an object lock and waits for a table call made on
// its behalf; thread B meanwhile runs an object (its release, or its query)
// that takes that same lock. Were B's call made under the table's mutex,
// the table call could not finish until the object lock was let go: the
// two orders that deadlock a resource holder against its callback.
void ExpectNoDeadlockAgainstObjectLock(bool inQuery) {
    CGITWrapper git;
    Probe probe;
    std::uint32_t cookie = 0;
    ASSERT_EQ(git.CreateGITEntry(&probe, cookie), S_OK);

    std::mutex objectLock;
    std::promise<void> entered;
    // A promise may be set only once and a second set_value throws, so the flag keeps a repeated
    // run of the hook from reaching it.
    auto enteredOnce = std::make_shared<std::once_flag>();
    auto hook = [&] {
        std::call_once(*enteredOnce, [&] { entered.set_value(); });
        std::lock_guard lock(objectLock);
    };
    // Taken before thread B starts. Otherwise the hook could pass through the lock at once and B
    // would not be inside the object when A uses the table.
    std::unique_lock heldByA(objectLock);
    // The hook is installed after the entry exists and before B starts, so registration doesn't
    // trigger it and no thread reads the std::function while it is being assigned.
    if (inQuery)
        probe.onQuery = hook;
    else
        probe.onLastTableReference = hook;

    auto b = std::async(std::launch::async, [&] {
        if (inQuery) {
            void* out = nullptr;
            if (git.GetInterfaceFromGlobal(cookie, IID_Probe, &out) == S_OK)
                static_cast<qv::IQVUnknown*>(out)->Release();
        } else {
            git.DeleteGITEntry(cookie);
        }
    });
    // Waits until B is known to be inside the object. Without this, A's table calls might finish
    // before B had begun, and the test would pass without proving anything.
    auto hookReached = entered.get_future();
    ASSERT_EQ(hookReached.wait_for(10s), std::future_status::ready);

    // A: while holding its lock, uses the table.
    Probe other;
    // The table calls run on a thread of their own while the test thread keeps the object lock, so
    // a blocked call shows up as a timeout.
    auto a = std::async(std::launch::async, [&] {
        std::uint32_t otherCookie = 0;
        git.CreateGITEntry(&other, otherCookie);
        git.DeleteGITEntry(otherCookie);
    });
    EXPECT_EQ(a.wait_for(10s), std::future_status::ready) << "the table's mutex was held while the object ran";
    // Must come before both waits: B is stuck in the hook until this lock is free, and A could be
    // stuck behind B if the check above failed. That is why the check is an EXPECT, which carries
    // on to this line.
    heldByA.unlock();
    a.wait();
    b.wait();
    // Both threads have finished, so the hooks can be cleared without a race. In the release case
    // the cookie is already 0 and the last delete does nothing; in the query case it removes the
    // entry without running a hook.
    probe.onQuery = nullptr;
    probe.onLastTableReference = nullptr;
    git.DeleteGITEntry(cookie);
}

TEST(GITLocking, ReleaseRunsOutsideTheTablesLock) { ExpectNoDeadlockAgainstObjectLock(false); }

TEST(GITLocking, QueryRunsOutsideTheTablesLock) { ExpectNoDeadlockAgainstObjectLock(true); }

// Eight threads register, look up and delete entries for four shared probes through wrappers of
// their own. Each thread uses only cookies it created, so no delete competes with another thread
// for the same entry.
TEST(GITLocking, ManyThreadsKeepTheCountsExact) {
    constexpr int kThreads = 8;
    constexpr int kOperations = 5000;
    Probe probes[4];
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is copied, since the loop variable changes while threads start. The
        // probes can be captured by reference because the threads are joined before they go out of
        // scope.
        threads.emplace_back([&, t] {
            CGITWrapper git;
            // Seeding with the thread number gives each thread the same sequence of choices on
            // every run; only the interleaving varies.
            std::mt19937 random(static_cast<unsigned>(t));
            std::vector<std::uint32_t> mine;
            for (int i = 0; i < kOperations; ++i) {
                Probe& probe = probes[random() % 4];
                switch (random() % 3) {
                case 0: {
                    std::uint32_t cookie = 0;
                    if (git.CreateGITEntry(&probe, cookie) == S_OK) mine.push_back(cookie);
                    break;
                }
                case 1:
                    if (!mine.empty()) {
                        void* out = nullptr;
                        if (git.GetInterfaceFromGlobal(mine[random() % mine.size()], IID_Probe, &out) == S_OK)
                            static_cast<qv::IQVUnknown*>(out)->Release();
                    }
                    break;
                default:
                    if (!mine.empty()) {
                        git.DeleteGITEntry(mine.back());
                        mine.pop_back();
                    }
                }
            }
            // Deletes what the random choices left registered, so that the final count doesn't
            // depend on how many creates and deletes were drawn.
            for (std::uint32_t& cookie : mine) git.DeleteGITEntry(cookie);
        });
    }
    for (auto& thread : threads) thread.join();
    // Checked after the joins, when the counts are at rest. A value above 1 would mean a leaked
    // reference, and one below 1 a release too many.
    for (const Probe& probe : probes) EXPECT_EQ(probe.refs, 1u);
}

}  // namespace
