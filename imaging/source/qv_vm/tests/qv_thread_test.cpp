// Threads: creation, joining once, detaching only what was not joined, and
// the refused priority and affinity requests.
#include "qv_vm/CEvent.h"
#include "qv_vm/CThread.h"
#include "qv_vm/qv_vm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Exercises thread creation, joining, detaching and identity, first through the handle functions
// and then through the CThread wrapper. The routines bump an atomic counter passed as their
// argument, so a count read straight after a join, close or destructor tells whether that call
// waited for the routine. Where a test needs an order between two threads, it uses an event
// instead of a pause. Priority and affinity requests are expected to be refused without writing
// any output.
void* count_up(void* arg)
{
    static_cast<std::atomic<int>*>(arg)->fetch_add(1);
    return nullptr;
}

TEST(Thread, NullArguments)
{
    // Starts as a non-null dummy so that the check below proves a failed create clears the handle.
    handle h = reinterpret_cast<handle>(0x1);
    EXPECT_EQ(qv_thread_create(&h, nullptr, nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(qv_thread_create(nullptr, count_up, nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qv_thread_join(nullptr), QV_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(qv_thread_close_handle(nullptr), QV_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(qv_thread_is_equal(nullptr), QV_ERROR_INVALID_PARAMETER);
    int32_t prio = 0;
    EXPECT_EQ(qv_thread_get_priority(nullptr, &prio), QV_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(qv_thread_set_priority(nullptr, 0), QV_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(qv_thread_set_affinity_mask(nullptr, 1), QV_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(qv_thread_get_current_priority(nullptr), QV_ERROR_NULL_POINTER);
}

TEST(Thread, RunsJoinsOnceAndFrees)
{
    std::atomic<int> runs{0};
    handle h = nullptr;
    ASSERT_EQ(qv_thread_create(&h, count_up, &runs), QV_STATUS_OK);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(qv_thread_join(h), QV_STATUS_OK);
    EXPECT_EQ(runs.load(), 1);
    // The handle stays valid after the join, so a second join reports failure; only the close
    // gives it up.
    EXPECT_EQ(qv_thread_join(h), QV_ERROR_FAILED) << "a thread is joined once";
    EXPECT_EQ(qv_thread_close_handle(h), QV_STATUS_OK);
}

TEST(Thread, CloseWithoutJoinDetaches)
{
    QuovantSoftware::CEvent done;
    ASSERT_EQ(done.Initialize(), QV_STATUS_OK);
    handle h = nullptr;
    ASSERT_EQ(qv_thread_create(&h,
                               [](void* arg) -> void* {
                                   static_cast<QuovantSoftware::CEvent*>(arg)->Set();
                                   return nullptr;
                               },
                               &done),
              QV_STATUS_OK);
    // Closed without a join, so the routine may still be running or may not even have begun.
    EXPECT_EQ(qv_thread_close_handle(h), QV_STATUS_OK);
    // The wait is bounded, so a routine that never ran fails the test instead of hanging it.
    EXPECT_EQ(done.Wait(10000), QV_STATUS_OK) << "the detached thread runs on";
}

struct Identity {
    // Holds the new thread back until the creator has finished storing self, which the thread
    // reads.
    QuovantSoftware::CEvent go;
    handle self = nullptr;
    std::atomic<int> inside{-100};
};

TEST(Thread, IsEqualOnlyOnItsOwnThread)
{
    Identity id;
    ASSERT_EQ(id.go.Initialize(), QV_STATUS_OK);
    ASSERT_EQ(qv_thread_create(&id.self,
                               [](void* arg) -> void* {
                                   auto* p = static_cast<Identity*>(arg);
                                   p->go.Wait();
                                   // The new thread may start before qv_thread_create has
                                   // returned, so self is read only after the event.
                                   p->inside = qv_thread_is_equal(p->self);
                                   return nullptr;
                               },
                               &id),
              QV_STATUS_OK);
    // Asked from the creating thread, the same handle must not match.
    EXPECT_EQ(qv_thread_is_equal(id.self), QV_ERROR_FAILED);
    id.go.Set(); // the handle is stored by now
    ASSERT_EQ(qv_thread_join(id.self), QV_STATUS_OK);
    EXPECT_EQ(id.inside.load(), QV_STATUS_OK);
    qv_thread_close_handle(id.self);
}

TEST(Thread, PriorityAndAffinityAreRefused)
{
    std::atomic<int> runs{0};
    handle h = nullptr;
    ASSERT_EQ(qv_thread_create(&h, count_up, &runs), QV_STATUS_OK);
    // An arbitrary start value that shows whether a refused call wrote to its output.
    int32_t prio = 1234;
    EXPECT_EQ(qv_thread_get_priority(h, &prio), QV_ERROR_UNSUPPORTED);
    // The null check comes before the refusal, so this call gets the pointer error and not the
    // unsupported one.
    EXPECT_EQ(qv_thread_get_priority(h, nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qv_thread_get_current_priority(&prio), QV_ERROR_UNSUPPORTED);
    EXPECT_EQ(prio, 1234) << "nothing written";
    EXPECT_EQ(qv_thread_set_priority(h, QV_VM_PRIORITY_HIGHEST), QV_ERROR_UNSUPPORTED);
    EXPECT_EQ(qv_thread_set_current_priority(QV_VM_PRIORITY_IDLE), QV_ERROR_UNSUPPORTED);
    EXPECT_EQ(qv_thread_set_affinity_mask(h, 1), QV_ERROR_UNSUPPORTED);
    EXPECT_EQ(qv_thread_set_current_affinity_mask(1), QV_ERROR_UNSUPPORTED);
    qv_thread_join(h);
    qv_thread_close_handle(h);
}

TEST(Thread, SleepAndSwitch)
{
    // 2500 ms splits into 2 whole seconds and 500 ms, which is 500000000 ns.
    const timespec t = QuovantSoftware::qv_vm_sleep_interval(2500);
    EXPECT_EQ(t.tv_sec, 2);
    EXPECT_EQ(t.tv_nsec, 500000000);
    const auto start = std::chrono::steady_clock::now();
    qv_thread_sleep(30);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The lower bound is the promise of the sleep; the upper one is loose to allow for a busy
    // machine.
    EXPECT_GE(elapsed, 30ms);
    EXPECT_LT(elapsed, 2s);
    EXPECT_EQ(qv_thread_switch(), QV_STATUS_OK);
}

void* slow_then_count(void* arg)
{
    // The delay makes a missing join visible: without one, the count would most likely be read
    // before the increment.
    std::this_thread::sleep_for(50ms);
    static_cast<std::atomic<int>*>(arg)->fetch_add(1);
    return nullptr;
}

TEST(CThread, WaitJoinsAndDestructionWaitsForTheRoutine)
{
    QuovantSoftware::CThread never;
    EXPECT_EQ(never.Wait(), QV_ERROR_INVALID_PARAMETER);

    std::atomic<int> runs{0};
    {
        QuovantSoftware::CThread t;
        ASSERT_EQ(t.Initialize(slow_then_count, &runs), QV_STATUS_OK);
    }
    EXPECT_EQ(runs.load(), 1) << "the destructor joined";

    QuovantSoftware::CThread t;
    ASSERT_EQ(t.Initialize(count_up, &runs), QV_STATUS_OK);
    // The count of 2 checked next shows that this wait returned only after the routine had run.
    EXPECT_EQ(t.Wait(5), QV_STATUS_OK);
    EXPECT_EQ(runs.load(), 2);
    EXPECT_EQ(t.Wait(), QV_ERROR_FAILED) << "already joined";
    EXPECT_EQ(t.IsEqual(), QV_ERROR_FAILED);
    int32_t prio = 0;
    EXPECT_EQ(t.GetPriority(&prio), QV_ERROR_UNSUPPORTED);
    t.SetPriority(1);
    t.SetAffinityMask(1);
    // Re-initialising joins and frees the previous thread first.
    ASSERT_EQ(t.Initialize(slow_then_count, &runs), QV_STATUS_OK);
    // The slow routine has to finish before the new thread starts. The count is then 3, or already
    // 4 if count_up has been quick, hence the check for at least 3.
    ASSERT_EQ(t.Initialize(count_up, &runs), QV_STATUS_OK);
    EXPECT_GE(runs.load(), 3) << "the slow routine had returned";
    t.Close();
    // Close joined the last thread, so the count is now exact.
    EXPECT_EQ(runs.load(), 4);
    // With the handle gone the error is the one a never initialised object gives, not the failure
    // of a repeated join.
    EXPECT_EQ(t.Wait(), QV_ERROR_INVALID_PARAMETER);
}

} // namespace
