// Many threads and holders on one server: random locks, unlocks, requests
// and unlocks from inside the requests. At most one holder may ever hold a
// resource exclusively, the server's view must match each holder's own
// bookkeeping, and everything must be gone at the end.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "qv/QVComObject.h"
#include "CQVResourceHolderInternalFrThr.h"
#include "CQVResourceServer.h"
#include "resource_test_doubles.h"

using namespace qvtk;
using namespace resource_test;

namespace {

constexpr int kThreads = 8;
constexpr int kHoldersPerThread = 4;
// 32 holders in all. Thread t drives holders 4t to 4t + 3, but requests to a holder can arrive on
// any thread.
constexpr int kHolders = kThreads * kHoldersPerThread;
// The total for all threads: 50000 / 8 gives each one 6250 operations.
constexpr int kOperations = 50000;
// A few contended numbers below 32 for the masks, and two the table grows to.
constexpr std::array<std::int32_t, 8> kResources = {0, 1, 2, 3, 4, 5, 33, 40};
// Bits 0 to 5, matching the first six entries of kResources.
constexpr std::uint32_t kMaskable = 0x3F;
constexpr auto kWatchdog = std::chrono::seconds(90);

// Turns a resource number into its slot in m_Owner: 0 to 5 map to themselves, 33 to 6 and 40 to 7.
// Mark and Unmark do not check for -1, so callers pass numbers from kResources.
int IndexOf(std::int32_t number) {
    for (std::size_t i = 0; i < kResources.size(); ++i)
        if (kResources[i] == number) return static_cast<int>(i);
    return -1;
}

// Runs the server beside a simple model, m_Owner, which records the exclusive owner of each
// resource. A mutex for each holder joins a server call and its model update into one step for
// that holder. Different holders share no mutex, so they compete freely in the server.
class Stress {
public:
    Stress() {
        m_Server = Create<CQVResourceServer, IQVResourceServer>();
        for (int h = 0; h < kHolders; ++h) {
            m_Holders[h] = Create<CQVResourceHolderInternalFrThr, IQVResourceHolder>();
            auto* application = new ClientCallBack;
            // Calls 1, 3, 5 and so on give the resource up, the even ones ignore the request. The
            // counter is atomic because several threads may ask at once, and shared because a
            // std::function must be copyable and an atomic is not.
            application->m_OnTryUnlock = [this, h, calls = std::make_shared<std::atomic<int>>(0)](std::uint32_t r) {
                // Every other request is granted at once, from inside the call.
                if (++*calls % 2 == 0) return;
                ++m_nUnlockedInside;
                // The request takes the holder's mutex, which is not recursive. A thread must
                // therefore hold no holder mutex when it sends unlock requests.
                std::lock_guard lock(m_HolderMutex[h]);
                Unmark(h, IndexOf(static_cast<std::int32_t>(r)));
                m_Server->QVUnlockResource(static_cast<std::int32_t>(r), m_Holders[h]);
                m_Server->QVUnlockResourceRO(static_cast<std::int32_t>(r), m_Holders[h]);
            };
            qv::QVSmartPtr<IQVResourceHolderEx> ex;
            m_Holders[h]->QueryInterface(&ex);
            ex->SetClientCallBack(application->Identity());
            // Drops the creator's reference; the holder's own keeps the callback alive from here
            // on.
            application->Release();
        }
        // -1 means no owner. Zero would name holder 0.
        for (auto& owner : m_Owner) owner = -1;
    }

    void Run(int thread, std::uint32_t seed) {
        std::mt19937 random(seed);
        for (int i = 0; i < kOperations / kThreads; ++i) {
            const int h = thread * kHoldersPerThread + static_cast<int>(random() % kHoldersPerThread);
            const int r = static_cast<int>(random() % kResources.size());
            const std::int32_t number = kResources[r];
            IQVResourceHolder* holder = m_Holders[h];
            std::int32_t flag = 0;
            // Out of 12 draws, 3 lock, 2 unlock and 2 send requests; the rest cover read-only
            // locks, masks, checks and cleanup.
            switch (random() % 12) {
                case 0:
                case 1:
                case 2: {
                    std::lock_guard lock(m_HolderMutex[h]);
                    m_Server->QVLockResource(number, &flag, holder);
                    if (flag) Mark(h, r);
                    ++(flag ? m_nGranted : m_nRefused);
                    break;
                }
                case 3:
                case 4: {
                    std::lock_guard lock(m_HolderMutex[h]);
                    // Unmark must come first. After the server's unlock another holder could be
                    // granted the resource and would find h still recorded, which would count as a
                    // false violation.
                    Unmark(h, r);
                    m_Server->QVUnlockResource(number, holder);
                    break;
                }
                // The model does not track read-only locks, so these calls need no mutex.
                case 5:
                    m_Server->QVLockResourceRO(number, &flag, holder);
                    break;
                case 6:
                    m_Server->QVUnlockResourceRO(number, holder);
                    break;
                case 7:
                case 8:
                    // No mutex is held here, because the request may come back into this thread's
                    // own holders and lock theirs.
                    m_Server->QVTryUnlockResource(number);
                    break;
                case 9: {
                    const std::uint32_t mask = random() & kMaskable;
                    std::uint32_t got = 0;
                    std::lock_guard lock(m_HolderMutex[h]);
                    if (random() % 2) {
                        m_Server->QVLockResources(mask, &got, holder);
                        // Just the granted bits are marked; the server may return fewer than the
                        // mask asked for.
                        for (int bit = 0; bit < 6; ++bit)
                            if (got & (1u << bit)) Mark(h, IndexOf(bit));
                    } else {
                        for (int bit = 0; bit < 6; ++bit)
                            if (mask & (1u << bit)) Unmark(h, IndexOf(bit));
                        m_Server->QVUnlockResources(mask, holder);
                    }
                    break;
                }
                case 10: {
                    // The server's answer and the holder's bookkeeping agree
                    // while nobody can change either for this holder.
                    std::lock_guard lock(m_HolderMutex[h]);
                    std::int32_t mine = 0, others = 0, free = 0;
                    m_Server->QVGetLockedResource(number, &mine, &others, &free, holder);
                    if ((mine == 1) != (m_Owner[r].load() == h)) ++m_nMismatches;
                    // Exactly one of the three must be 1, whoever holds the resource.
                    if (mine + others + free != 1) ++m_nMismatches;
                    break;
                }
                case 11:
                    // About one operation in 96 frees everything the holder has; the other draws
                    // of this case purge dead locks.
                    if (random() % 8 == 0) {
                        {
                            std::lock_guard lock(m_HolderMutex[h]);
                            for (int any = 0; any < static_cast<int>(kResources.size()); ++any) Unmark(h, any);
                        }
                        // Runs after the mutex is released. No new mark for h can slip in between,
                        // because only the thread that drives h marks it.
                        holder->FreeAllResources();
                    } else {
                        m_Server->QVCheckUnlockAllResources();
                    }
                    break;
            }
        }
    }

    // Everything is given up; the server must then be free.
    void Finish() {
        // Every holder must let go before the first query, since a query also counts the locks of
        // the others. The workers must have ended by now.
        for (auto& holder : m_Holders) m_Server->QVUnlockAllResources(holder);
        std::uint32_t mine, others, free;
        for (auto& holder : m_Holders) {
            m_Server->QVGetLockedResources(&mine, &others, &free, holder);
            EXPECT_EQ(free, 0xFFFFFFFFu);
            m_Server->QVGetLockedResourcesRO(&mine, &others, &free, holder);
            EXPECT_EQ(free, 0xFFFFFFFFu);
        }
        for (auto& holder : m_Holders) holder = nullptr;
        m_Server = nullptr;
    }

    std::atomic<int> m_nGranted{0};
    std::atomic<int> m_nRefused{0};
    std::atomic<int> m_nUnlockedInside{0};
    std::atomic<int> m_nViolations{0};
    std::atomic<int> m_nMismatches{0};

private:
    // Called with the holder's mutex held, after the server granted h.
    void Mark(int h, int r) {
        int expected = -1;
        if (!m_Owner[r].compare_exchange_strong(expected, h) && expected != h) ++m_nViolations;
    }
    // Called with the holder's mutex held, before the server is asked.
    void Unmark(int h, int r) {
        int expected = h;
        m_Owner[r].compare_exchange_strong(expected, -1);
    }

    qv::QVSmartPtr<IQVResourceServer> m_Server;
    std::array<qv::QVSmartPtr<IQVResourceHolder>, kHolders> m_Holders;
    std::array<std::mutex, kHolders> m_HolderMutex;
    // Indexed by position in kResources; each slot holds a holder's index or -1.
    std::array<std::atomic<int>, kResources.size()> m_Owner;
};

TEST(ResourceStress, OneExclusiveOwnerAtATimeAndNothingLeftAfterwards) {
    const int baseline = qv::g_QVModule;
    const std::uint32_t seed = std::random_device{}();
    // Printed so that a failing run's random choices can be repeated, though thread timing still
    // varies.
    std::printf("seed %u\n", seed);

    {
        Stress stress;
        std::promise<void> finished;
        std::future<void> done = finished.get_future();
        // A std::thread cannot be joined with a time limit, so this extra thread joins the workers
        // and signals a future that the test can wait on with one.
        std::thread runner([&] {
            std::vector<std::thread> workers;
            for (int t = 0; t < kThreads; ++t) workers.emplace_back([&, t] { stress.Run(t, seed + t); });
            for (auto& worker : workers) worker.join();
            finished.set_value();
        });
        if (done.wait_for(kWatchdog) != std::future_status::ready) {
            std::fprintf(stderr, "the stress run did not finish within %lld s: a deadlock\n",
                         static_cast<long long>(kWatchdog.count()));
            // Stuck threads cannot be joined, and leaving the scope would destroy Stress while
            // they still use it, so the process ends here.
            std::abort();
        }
        runner.join();
        std::printf("exclusive locks granted %d, refused %d; unlocked inside a request %d\n",
                    stress.m_nGranted.load(), stress.m_nRefused.load(), stress.m_nUnlockedInside.load());
        // The run only proves something if the holders really competed.
        EXPECT_GT(stress.m_nRefused, 1000);
        EXPECT_GT(stress.m_nUnlockedInside, 1000);
        EXPECT_EQ(stress.m_nViolations, 0) << "two exclusive owners of one resource; seed " << seed;
        EXPECT_EQ(stress.m_nMismatches, 0) << "the server and a holder disagree; seed " << seed;
        // Safe to call only after the join above, since it clears the pointers the workers use.
        stress.Finish();
    }
    EXPECT_EQ(qv::g_QVModule, baseline) << "every server, holder and callback is gone";
    EXPECT_EQ(g_LiveDoubles, 0);
}

}  // namespace
