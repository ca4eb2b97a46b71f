// Events: who is released by set and pulse, in which state they leave the
// event, and waits that end by time. Threads are started only once the
// event's waiter count shows them inside their wait, so no case depends on
// timing except those about time.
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
    ASSERT_TRUE(await_count(w.released, 1));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(w.released.load(), 1) << "the other two still wait";
    EXPECT_EQ(e.waiters(), 2u);
    EXPECT_EQ(e.state(), 0u) << "the released waiter consumed the set";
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
    ASSERT_TRUE(await_count(w.released, 3));
    EXPECT_EQ(e.state(), 0u);
}

TEST(Event, PulseOfAnAutomaticEventReleasesOne)
{
    Event e(QV_VM_AUTOMATIC_RESET, QV_VM_STATE_LOW);
    Waiters w(e, 3);
    ASSERT_TRUE(e.await_waiters(3));
    qv_event_pulse(e.h);
    ASSERT_TRUE(await_count(w.released, 1));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(w.released.load(), 1);
    EXPECT_EQ(e.waiters(), 2u);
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

// A wake-up that no set or pulse caused is not a release.
TEST(Event, SpuriousWakeUpIsNotTakenForAPulse)
{
    Event e(QV_VM_AUTOMATIC_RESET, QV_VM_STATE_LOW);
    Waiters w(e, 1);
    ASSERT_TRUE(e.await_waiters(1));
    for (int i = 0; i < 5; ++i) {
        pthread_mutex_lock(&event_of(e.h)->mutex);
        pthread_cond_broadcast(&event_of(e.h)->cond);
        pthread_mutex_unlock(&event_of(e.h)->mutex);
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(w.released.load(), 0);
    EXPECT_EQ(e.waiters(), 1u);
    qv_event_set(e.h);
    ASSERT_TRUE(await_count(w.released, 1));
}

TEST(Event, TimedWaitEndsByTime)
{
    Event e(QV_VM_AUTOMATIC_RESET, QV_VM_STATE_LOW);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(qv_event_wait(e.h, 50), QV_STATUS_WAIT_TIMEOUT);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, 50ms);
    EXPECT_LT(elapsed, 550ms);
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
