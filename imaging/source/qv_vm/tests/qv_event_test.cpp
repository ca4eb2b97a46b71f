// Events: who is released by set and pulse, in which state they leave the
// event, and waits that end by time. Threads are started only once the
// event's waiter count shows them inside their wait, and "nobody else is
// released" is read from the event's record (state clear, no waiter marked)
// rather than from a pause, so no case depends on timing; time-outs are
// bounds, never measurements.
#include "qv_vm/CEvent.h"
#include "qv_vm/qv_event_record.h"
#include "qv_vm/qv_vm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using QuovantSoftware::event_of;

struct Event {
    handle h = nullptr;
    Event(uint32_t resetType, uint32_t initialState)
    {
        EXPECT_EQ(qv_event_create(&h, resetType, initialState), QV_STATUS_OK);
    }
    ~Event() { qv_event_close(h); }

    uint32_t waiters() const
    {
        pthread_mutex_lock(&event_of(h)->mutex);
        const uint32_t n = event_of(h)->numWaitingThreads;
        pthread_mutex_unlock(&event_of(h)->mutex);
        return n;
    }
    uint32_t state() const
    {
        pthread_mutex_lock(&event_of(h)->mutex);
        const uint32_t s = event_of(h)->state;
        pthread_mutex_unlock(&event_of(h)->mutex);
        return s;
    }
    // Waiters the event has marked as released but that have not left yet.
    uint32_t marked() const
    {
        pthread_mutex_lock(&event_of(h)->mutex);
        uint32_t n = 0;
        for (const QuovantSoftware::event_waiter_t* w = event_of(h)->firstWaiter; w; w = w->next)
            n += w->released ? 1 : 0;
        pthread_mutex_unlock(&event_of(h)->mutex);
        return n;
    }
    // Of `started` waiters, those released so far: marked and still inside,
    // or gone (an infinite wait leaves only when released). Read in one look
    // so that a waiter leaving meanwhile is counted once.
    uint32_t released_of(uint32_t started) const
    {
        pthread_mutex_lock(&event_of(h)->mutex);
        uint32_t n = started - event_of(h)->numWaitingThreads;
        for (const QuovantSoftware::event_waiter_t* w = event_of(h)->firstWaiter; w; w = w->next)
            n += w->released ? 1 : 0;
        pthread_mutex_unlock(&event_of(h)->mutex);
        return n;
    }
    // A waiter leaves only when marked or when it finds the state set, so with
    // both absent nobody else can be released.
    bool holds_everyone() const { return state() == 0 && marked() == 0; }
    // Bounded: a wait that never starts fails the test instead of hanging it.
    bool await_waiters(uint32_t n) const
    {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (waiters() != n) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
};

// Threads that each wait once without limit and count their release.
struct Waiters {
    std::vector<std::thread> threads;
    std::atomic<int> released{0};
    std::atomic<int> failures{0};

    Waiters(const Event& e, int n)
    {
        for (int i = 0; i < n; ++i)
            threads.emplace_back([this, h = e.h] {
                if (qv_event_wait(h, QV_VM_TIME_INFINITE) == QV_STATUS_OK)
                    released++;
                else
                    failures++;
            });
    }
    ~Waiters()
    {
        for (auto& t : threads)
            t.join();
    }
};

bool await_count(const std::atomic<int>& value, int n)
{
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (value.load() != n) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(Event, NullArguments)
{
    EXPECT_EQ(qv_event_create(nullptr, QV_VM_AUTOMATIC_RESET, 0), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qv_event_close(nullptr), QV_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(qv_event_set(nullptr), QV_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(qv_event_reset(nullptr), QV_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(qv_event_pulse(nullptr), QV_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(qv_event_wait(nullptr, 0), QV_ERROR_INVALID_PARAMETER);
}

TEST(Event, PollOfAnUnsetEventTimesOutAtOnce)
{
    Event e(QV_VM_AUTOMATIC_RESET, QV_VM_STATE_LOW);
    EXPECT_EQ(qv_event_wait(e.h, 0), QV_STATUS_WAIT_TIMEOUT);
    EXPECT_EQ(e.waiters(), 0u);
}

TEST(Event, AutomaticEventCreatedSetReleasesOnce)
{
    Event e(QV_VM_AUTOMATIC_RESET, QV_VM_STATE_HIGH);
    EXPECT_EQ(qv_event_wait(e.h, 0), QV_STATUS_OK);
    EXPECT_EQ(qv_event_wait(e.h, 0), QV_STATUS_WAIT_TIMEOUT);
}

TEST(Event, ManualEventStaysSetUntilReset)
{
    Event e(QV_VM_MANUAL_RESET, QV_VM_STATE_HIGH);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(qv_event_wait(e.h, 0), QV_STATUS_OK);
    EXPECT_EQ(e.state(), 1u);
    EXPECT_EQ(qv_event_reset(e.h), QV_STATUS_OK);
    EXPECT_EQ(qv_event_wait(e.h, 0), QV_STATUS_WAIT_TIMEOUT);
}

TEST(Event, SetOfAManualEventReleasesEveryWaiter)
{
    Event e(QV_VM_MANUAL_RESET, QV_VM_STATE_LOW);
    Waiters w(e, 3);
    ASSERT_TRUE(e.await_waiters(3));
    EXPECT_EQ(qv_event_set(e.h), QV_STATUS_OK);
    EXPECT_EQ(e.released_of(3), 3u) << "all three belong to the set";
    ASSERT_TRUE(await_count(w.released, 3));
    EXPECT_EQ(e.state(), 1u);
    EXPECT_EQ(qv_event_wait(e.h, 0), QV_STATUS_OK);
}

// The release belongs to the threads waiting at the set, even when a reset
// comes before they run.
TEST(Event, ManualSetThenResetStillReleasesTheWaitersOfThatMoment)
{
    Event e(QV_VM_MANUAL_RESET, QV_VM_STATE_LOW);
    Waiters w(e, 3);
    ASSERT_TRUE(e.await_waiters(3));
    qv_event_set(e.h);
    qv_event_reset(e.h);
    ASSERT_TRUE(await_count(w.released, 3));
    EXPECT_EQ(e.state(), 0u);
}

TEST(Event, SetOfAnAutomaticEventReleasesExactlyOne)
{
    Event e(QV_VM_AUTOMATIC_RESET, QV_VM_STATE_LOW);
    Waiters w(e, 3);
    ASSERT_TRUE(e.await_waiters(3));
    qv_event_set(e.h);
    EXPECT_EQ(e.marked(), 0u) << "an automatic set goes to whoever takes the state";
    ASSERT_TRUE(await_count(w.released, 1));
    ASSERT_TRUE(e.await_waiters(2));
    EXPECT_TRUE(e.holds_everyone()) << "the released waiter consumed the set; the other two still wait";
    EXPECT_EQ(w.released.load(), 1);
    qv_event_set(e.h);
    ASSERT_TRUE(await_count(w.released, 2));
    qv_event_set(e.h);
    ASSERT_TRUE(await_count(w.released, 3));
    EXPECT_EQ(w.failures.load(), 0);
}

TEST(Event, PulseWithoutWaitersOnlyClearsTheState)
{
    for (uint32_t type : {QV_VM_AUTOMATIC_RESET, QV_VM_MANUAL_RESET}) {
        Event e(type, QV_VM_STATE_HIGH);
        EXPECT_EQ(qv_event_pulse(e.h), QV_STATUS_OK);
        EXPECT_EQ(e.state(), 0u);
        EXPECT_EQ(qv_event_wait(e.h, 0), QV_STATUS_WAIT_TIMEOUT);
    }
}

TEST(Event, PulseOfAManualEventReleasesEveryWaiterAndLeavesItUnset)
{
    Event e(QV_VM_MANUAL_RESET, QV_VM_STATE_LOW);
    Waiters w(e, 3);
    ASSERT_TRUE(e.await_waiters(3));
    qv_event_pulse(e.h);
    EXPECT_EQ(e.released_of(3), 3u) << "the pulse marked every waiter of its moment";
    EXPECT_EQ(e.state(), 0u);
    ASSERT_TRUE(await_count(w.released, 3));
    EXPECT_EQ(e.state(), 0u);
}

TEST(Event, PulseOfAnAutomaticEventReleasesOne)
{
    Event e(QV_VM_AUTOMATIC_RESET, QV_VM_STATE_LOW);
    Waiters w(e, 3);
    ASSERT_TRUE(e.await_waiters(3));
    qv_event_pulse(e.h);
    EXPECT_EQ(e.released_of(3), 1u) << "the pulse marked one waiter";
    EXPECT_EQ(e.state(), 0u);
    ASSERT_TRUE(await_count(w.released, 1));
    ASSERT_TRUE(e.await_waiters(2));
    EXPECT_TRUE(e.holds_everyone()) << "the other two still wait";
    EXPECT_EQ(w.released.load(), 1);
    qv_event_pulse(e.h);
    qv_event_pulse(e.h);
    ASSERT_TRUE(await_count(w.released, 3));
}

// A newcomer after a pulse is not among the threads it released.
TEST(Event, PulseDoesNotReachLaterWaiters)
{
    Event e(QV_VM_MANUAL_RESET, QV_VM_STATE_LOW);
    qv_event_pulse(e.h);
    EXPECT_EQ(qv_event_wait(e.h, 30), QV_STATUS_WAIT_TIMEOUT);
}

// A wake-up that no set or pulse caused is not a release. A waiter counted
// on the event holds its mutex everywhere but inside the condition wait, so
// a broadcast made under the mutex while it is counted surely wakes it; taken
// for a release it would return 0, absorbed it waits on until its time-out.
TEST(Event, SpuriousWakeUpIsNotTakenForAPulse)
{
    // A machine that stalls the test past the waiter's time-out before the
    // first broadcast proves nothing; such a round is run again.
    for (int round = 0; round < 5; ++round) {
        Event e(QV_VM_AUTOMATIC_RESET, QV_VM_STATE_LOW);
        std::atomic<int> result{-100};
        std::thread t([&] { result = qv_event_wait(e.h, 300); });
        ASSERT_TRUE(e.await_waiters(1));
        int woken = 0;
        for (int i = 0; i < 5; ++i) {
            pthread_mutex_lock(&event_of(e.h)->mutex);
            if (event_of(e.h)->numWaitingThreads == 1) {
                pthread_cond_broadcast(&event_of(e.h)->cond);
                ++woken;
            }
            pthread_mutex_unlock(&event_of(e.h)->mutex);
        }
        t.join();
        if (woken == 0)
            continue;
        EXPECT_EQ(result.load(), QV_STATUS_WAIT_TIMEOUT) << "a broadcast nobody caused released the waiter";
        EXPECT_EQ(e.waiters(), 0u);
        EXPECT_EQ(e.state(), 0u);
        return;
    }
    FAIL() << "no broadcast reached the waiter inside its wait";
}

TEST(Event, TimedWaitEndsByTime)
{
    Event e(QV_VM_AUTOMATIC_RESET, QV_VM_STATE_LOW);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(qv_event_wait(e.h, 50), QV_STATUS_WAIT_TIMEOUT);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, 50ms);
    EXPECT_EQ(e.waiters(), 0u);
}

TEST(Event, TimedWaitEndsBySet)
{
    Event e(QV_VM_AUTOMATIC_RESET, QV_VM_STATE_LOW);
    std::atomic<int> result{-100};
    std::thread t([&] { result = qv_event_wait(e.h, 20000); });
    ASSERT_TRUE(e.await_waiters(1));
    qv_event_set(e.h);
    t.join();
    EXPECT_EQ(result.load(), QV_STATUS_OK);
    EXPECT_EQ(e.state(), 0u);
}

// With another thread already waiting, a poll does not block either.
TEST(Event, PollWithOthersWaitingTimesOut)
{
    Event e(QV_VM_AUTOMATIC_RESET, QV_VM_STATE_LOW);
    Waiters w(e, 1);
    ASSERT_TRUE(e.await_waiters(1));
    EXPECT_EQ(qv_event_wait(e.h, 0), QV_STATUS_WAIT_TIMEOUT);
    EXPECT_EQ(e.waiters(), 1u);
    qv_event_set(e.h);
}

TEST(Event, DeadlineCarriesNanosecondsIntoSeconds)
{
    using QuovantSoftware::qv_vm_deadline;
    const timespec d = qv_vm_deadline({1000, 600000000}, 1500);
    EXPECT_EQ(d.tv_sec, 1002);
    EXPECT_EQ(d.tv_nsec, 100000000);
    const timespec z = qv_vm_deadline({7, 999999999}, 0);
    EXPECT_EQ(z.tv_sec, 7);
    EXPECT_EQ(z.tv_nsec, 999999999);
    const timespec edge = qv_vm_deadline({7, 999999999}, 1);
    EXPECT_EQ(edge.tv_sec, 8);
    EXPECT_EQ(edge.tv_nsec, 999999);
    const timespec big = qv_vm_deadline({0, 0}, INT32_MAX);
    EXPECT_EQ(big.tv_sec, 2147483);
    EXPECT_EQ(big.tv_nsec, 647000000);
}

TEST(CEvent, WaitWithoutEventAndReinitialisation)
{
    QuovantSoftware::CEvent ev;
    EXPECT_EQ(ev.Wait(0), QV_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(ev.Wait(), QV_ERROR_NOT_INITIALIZED);
    ev.Set(); // harmless without an event
    ASSERT_EQ(ev.Initialize(true, true), QV_STATUS_OK);
    EXPECT_EQ(ev.Wait(0), QV_STATUS_OK);
    EXPECT_EQ(ev.Wait(0), QV_STATUS_OK) << "manual stays set";
    ASSERT_EQ(ev.Initialize(), QV_STATUS_OK) << "the previous event is closed first";
    EXPECT_EQ(ev.Wait(0), QV_STATUS_WAIT_TIMEOUT);
    ev.Set();
    EXPECT_EQ(ev.Wait(0), QV_STATUS_OK);
    ev.Pulse();
    ev.Set();
    ev.Reset();
    EXPECT_EQ(ev.Wait(0), QV_STATUS_WAIT_TIMEOUT);
    ev.Close();
    EXPECT_EQ(ev.Wait(0), QV_ERROR_NOT_INITIALIZED);
}

} // namespace
