// The simulated shim itself: switches, user copies, clocks, timers, locks,
// nodes and the violations it must catch, driven by a stand-in driver.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ShimSim.h"

namespace {

using qvshim::Context;
using qvshim::Fail;
using qvshim::Perm;
using qvshim::shim;

// Only BAR 0 is present, with 4096 bytes; a length of 0 marks the other BARs absent. Reads give 0
// and writes are dropped, so no test here depends on register contents.
struct NullFunction : qvshim::PciFunction {
    uint32_t bar_length(int bar) const override { return bar == 0 ? 4096 : 0; }
    uint32_t read32(int, uint32_t) override { return 0; }
    void write32(int, uint32_t, uint32_t) override {}
};

// A stand-in core: takes what it is told to at probe, gives back what it is
// told to at remove.
struct StandIn {
    // This state lives in the device memory handed to probe, whose size the shim learns through
    // g_size. The lock and the timer are therefore part of the device object, and a test can reach
    // them by casting what probe returns.
    qv_spinlock_t lock;
    qv_timer_t timer;
    qv_pages_t* pins = nullptr;
    void* vm = nullptr;
    int32_t cookie = -1;
};
// Each flag makes stand_in_probe take one resource that stand_in_remove does not give back. SetUp
// clears them all.
bool g_leakPin = false, g_leakVmalloc = false, g_armTimer = false;
uint32_t g_size = sizeof(StandIn);
int g_hardCalls = 0;
qv_pci_dev_t* g_dev = nullptr;

// Counts its calls and answers 0, meaning the interrupt was not the board's, so the deferred
// handler is not due after it.
int stand_in_hard(uint32_t, void*)
{
    ++g_hardCalls;
    return 0;
}
int stand_in_deferred(uint64_t, void*) { return 1; }
void stand_in_timer(qv_timer_t*) {}
int stand_in_probe(qv_pci_dev_t* dev, void* memory)
{
    auto* s = new (memory) StandIn;
    // Kept because stand_in_remove receives only the device memory, while releasing the interrupt
    // also needs the PCI handle.
    g_dev = dev;
    qv_spin_lock_init(&s->lock);
    qv_timer_init(&s->timer, 0, stand_in_timer, s);
    s->cookie = qv_pci_request_interrupt(dev, stand_in_hard, stand_in_deferred, "test", s);
    if (g_leakPin) {
        // The range is allocated here, so the pin does not depend on memory set up by the test.
        qv_uaddr_t a = shim().user_alloc(4096);
        qv_lock_pages(&s->pins, a, 4096);
    }
    if (g_leakVmalloc)
        s->vm = qv_vmalloc(10, 0x7465737A);
    // The due time is relative: 10000 units of 100 ns are 1 ms. The timer stays armed as long as
    // virtual time does not advance that far before remove.
    if (g_armTimer)
        qv_timer_set(&s->timer, -10000, 0);
    return 0;
}
// Gives back the interrupt and nothing else, so a pin, a vmalloc block or an armed timer from
// probe is still outstanding when the shim checks its ledgers.
void stand_in_remove(void* memory)
{
    auto* s = static_cast<StandIn*>(memory);
    qv_pci_release_interrupt(g_dev, s->cookie, s);
}
int stand_in_init() { return 0; }
void stand_in_exit() {}

class Shim : public testing::Test {
protected:
    void SetUp() override
    {
        // In this style the death-test child starts the test binary afresh and runs the test again
        // up to the dying statement, instead of continuing from a bare fork. That suits tests in a
        // process that may have threads.
        testing::FLAGS_gtest_death_test_style = "threadsafe";
        shim().reset();
        g_leakPin = g_leakVmalloc = g_armTimer = false;
        g_hardCalls = 0;
        shim().load({stand_in_init, stand_in_exit, stand_in_probe, stand_in_remove, &g_size});
    }
    NullFunction function;
};

TEST_F(Shim, FailureSwitchesFailTheCountAfterTheGivenSuccesses)
{
    qv_pci_dev_t* dev = shim().add_function(function);
    qv_uaddr_t user = shim().user_alloc(4096);
    // Each service: call it, say whether it failed, undo what succeeded.
    struct Case {
        Fail service;
        // Answers true when the service failed. An attempt must undo what it took, because the
        // ledgers have to be empty after all cases have run.
        std::function<bool()> attempt;
    };
    const Case cases[] = {
        {Fail::Vmalloc,
         [] {
             void* p = qv_vmalloc(16, 1);
             qv_vfree(p);
             return p == nullptr;
         }},
        {Fail::LockPages,
         [&] {
             qv_pages_t* h;
             int ok = qv_lock_pages(&h, user, 4096);
             if (ok)
                 qv_unlock_pages(h, 4096);
             return !ok;
         }},
        {Fail::MapUser,
         [&] {
             qv_pages_t* h;
             // Pinning is a precondition here, not the service under test. It succeeds because the
             // LockPages case before has already used up both of its failures.
             EXPECT_TRUE(qv_lock_pages(&h, user, 4096));
             void* k = qv_map_user(h, 4096);
             if (k)
                 qv_unmap_user(k);
             qv_unlock_pages(h, 4096);
             return k == nullptr;
         }},
        {Fail::DmaMapPage,
         [&] {
             qv_pages_t* h;
             EXPECT_TRUE(qv_lock_pages(&h, user, 4096));
             uint64_t bus = qv_pci_dma_map_page(dev, h, nullptr, 0, QV_DMA_FROM_DEVICE);
             if (bus)
                 qv_pci_dma_unmap_page(dev, bus, QV_DMA_FROM_DEVICE);
             qv_unlock_pages(h, 4096);
             return bus == 0;
         }},
        {Fail::DmaAllocCoherent,
         [&] {
             uint64_t bus = 0;
             void* p = qv_dma_alloc_coherent(dev, 4096, &bus, 2);
             if (p)
                 qv_dma_free_coherent(dev, 4096, p, bus);
             return p == nullptr;
         }},
        {Fail::MapBars,
         [&] {
             qv_bar_t bars[QV_BAR_COUNT];
             int r = qv_pci_map_bars(dev, bars);
             qv_pci_unmap_bars(dev, bars);
             return r != 0;
         }},
        {Fail::RequestInterrupt,
         [&] {
             int32_t c = qv_pci_request_interrupt(dev, stand_in_hard, stand_in_deferred, "t", nullptr);
             // Can be called without checking the result, since a negative cookie releases
             // nothing.
             qv_pci_release_interrupt(dev, c, nullptr);
             return c < 0;
         }},
        {Fail::EnableDevice,
         [&] {
             int r = qv_pci_enable_device(dev);
             qv_pci_disable_device(dev);
             return r != 0;
         }},
        {Fail::CdevRegister,
         [&] {
             static const _qv_fops_t none{};
             qv_cdev_record_t rec{};
             // The record is a local variable, so a successful registration has to be ended before
             // the lambda returns.
             int r = qv_cdev_register(&rec, dev, nullptr, &none, "n", "t/n");
             if (r == 0)
                 qv_cdev_deregister(&rec);
             return r != 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.service));
        // One success, then two failures, then normal service: four attempts give false, true,
        // true, false. The fourth also shows that the switch is spent and cannot disturb the next
        // case.
        shim().fail(c.service, 1, 2);
        std::vector<bool> failed;
        for (int i = 0; i < 4; ++i)
            failed.push_back(c.attempt());
        EXPECT_EQ(failed, (std::vector<bool>{false, true, true, false}));
    }
    EXPECT_TRUE(shim().ledgers().empty());
}

TEST_F(Shim, UserCopiesStopAtTheFirstFaultAndSayHowMuchIsLeft)
{
    qv_uaddr_t a = shim().user_alloc(3 * 4096);
    std::vector<uint8_t> pattern(3 * 4096);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = uint8_t(i * 7);
    shim().user_write(a, pattern.data(), pattern.size());
    // The range now has three different pages: the first readable and writable, the second
    // read-only, the third without access. The pattern is written before this, while the whole
    // range is still writable.
    shim().user_protect(a + 4096, 4096, Perm::Read);
    shim().user_protect(a + 8192, 4096, Perm::None);

    std::vector<uint8_t> in(3 * 4096, 0);
    // The copy asks for 12188 bytes from offset 100. It can read up to offset 8192, which is 8092
    // bytes, so 4096 are left. The read-only second page is no obstacle to reading.
    EXPECT_EQ(qv_copy_from_user(in.data(), a + 100, 3 * 4096 - 100), 4096u);
    EXPECT_EQ(memcmp(in.data(), pattern.data() + 100, 8192 - 100), 0);
    EXPECT_EQ(in[8192 - 100], 0); // nothing past the fault

    std::vector<uint8_t> zeros(8192, 0);
    // Offsets 4000 to 4095 are writable, which makes 96 bytes; the remaining 104 of the 200 fall
    // into the read-only page and must keep the pattern.
    EXPECT_EQ(qv_copy_to_user(a + 4000, zeros.data(), 200), 104u); // into the read-only page
    uint8_t back[200];
    shim().user_read(a + 4000, back, 200);
    EXPECT_EQ(memcmp(back, zeros.data(), 96), 0);
    EXPECT_EQ(memcmp(back + 96, pattern.data() + 4096, 104), 0);

    // Past a range's end lies an unmapped guard page.
    qv_uaddr_t small = shim().user_alloc(10);
    // The end of a range counts to the byte: of 20 bytes asked for, the 10 allocated ones are
    // copied and 10 are left.
    EXPECT_EQ(qv_copy_from_user(in.data(), small, 20), 10u);
    EXPECT_EQ(qv_copy_from_user(in.data(), shim().user_unmapped(), 4), 4u);
    EXPECT_EQ(qv_copy_to_user(0, in.data(), 4), 4u);
}

TEST_F(Shim, ClocksAdvanceOnlyWithVirtualTime)
{
    uint64_t rate = 0;
    uint64_t t0 = qv_time_get(&rate);
    int64_t r0 = qv_time_get_real();
    EXPECT_EQ(rate, 19200000u);
    // One virtual second is 19200000 ticks, or 10000000 units of 100 ns; no real second has to
    // pass for it.
    qv_sleep_us(1000000);
    EXPECT_EQ(qv_time_get(nullptr) - t0, 19200000u);
    EXPECT_EQ(qv_time_get_real() - r0, 10000000);
    qv_delay_us(5); // 96 ticks
    EXPECT_EQ(qv_time_get(nullptr) - t0, 19200096u);
    shim().step_real_time(-36000000000); // one hour back: ticks do not care
    // The 5 us delay added 50 units to the 10000000 of the sleep. The step of 36000000000 units,
    // which is 3600 s, is then taken off the real time alone.
    EXPECT_EQ(qv_time_get_real() - r0, 10000050 - 36000000000);
    EXPECT_EQ(qv_time_get(nullptr) - t0, 19200096u);
}

// Pairs of timer index and virtual time in ns, in the order of firing.
std::vector<std::pair<int, uint64_t>> g_fired;
qv_timer_t g_timers[3];
void record_timer(qv_timer_t* t)
{
    EXPECT_EQ(shim().context(), Context::Timer);
    // The index comes from the pointer's distance to the start of g_timers, so this routine may
    // serve only timers of that array.
    g_fired.push_back({int(t - g_timers), shim().now_ns()});
}

TEST_F(Shim, TimersFireOnceInOrderOfDueTimeInTimerContext)
{
    g_fired.clear();
    for (auto& t : g_timers)
        qv_timer_init(&t, 0, record_timer, nullptr);
    qv_timer_set(&g_timers[0], -300000, 0);                     // 30 ms
    qv_timer_set(&g_timers[1], -100000, 0);                     // 10 ms
    qv_timer_set(&g_timers[2], qv_time_get_real() + 200000, 0); // absolute, 20 ms
    // Setting an armed timer replaces its due time: timer 1 now fires once at 15 ms, and not at 10
    // ms as well.
    qv_timer_set(&g_timers[1], -150000, 0);                     // re-set: the first setting is gone
    // A single step of 40 ms passes all three due times, yet each routine must see the clock at
    // its own due time, not at the end of the step. The expected absolute times rely on the reset
    // in SetUp having set the clock back.
    shim().advance_ns(40'000'000);
    EXPECT_EQ(g_fired, (std::vector<std::pair<int, uint64_t>>{{1, 15'000'000}, {2, 20'000'000}, {0, 30'000'000}}));
    // Due after 1 us, so the 1 ms step below would fire it if the cancel had no effect.
    qv_timer_set(&g_timers[0], -10, 0);
    qv_timer_cancel(&g_timers[0]);
    shim().advance_ns(1'000'000);
    EXPECT_EQ(g_fired.size(), 3u);
    EXPECT_EQ(shim().ledgers().timersArmed, 0u);
}

TEST_F(Shim, InterruptsWaitWhileTheRaisingThreadHoldsALock)
{
    qv_pci_dev_t* dev = shim().add_function(function);
    void* m = shim().probe(dev);
    auto* s = static_cast<StandIn*>(m);
    qv_spin_lock(&s->lock);
    EXPECT_TRUE(qv_spin_is_locked(&s->lock));
    // Raised with the lock held by this thread, the interrupt stays pending; the handler must not
    // run before the unlock.
    shim().raise_interrupt(dev);
    qv_delay_us(10); // busy waits do not let it in either
    EXPECT_EQ(g_hardCalls, 0);
    qv_spin_unlock(&s->lock);
    // Delivery happens inside the unlock call, so the count can be checked at once without waiting
    // or advancing the clock.
    EXPECT_EQ(g_hardCalls, 1);
    EXPECT_FALSE(qv_spin_is_locked(&s->lock));
    shim().remove(dev);
    EXPECT_TRUE(shim().ledgers().empty());
}

TEST_F(Shim, OnePathOneRegistration)
{
    qv_pci_dev_t* dev = shim().add_function(function);
    static const _qv_fops_t none{};
    // Both records start zeroed, so the check on b shows that a refused registration leaves its
    // last two words at zero.
    qv_cdev_record_t a{}, b{};
    EXPECT_EQ(qv_cdev_register(&a, dev, nullptr, &none, "x-1", "kxext/x-1"), 0);
    EXPECT_TRUE(a.words[14] && a.words[15]);
    // The path is already taken by a, so this is refused with -17, and the list of nodes still
    // holds the path once.
    EXPECT_EQ(qv_cdev_register(&b, dev, nullptr, &none, "x-1", "kxext/x-1"), -17);
    EXPECT_EQ(b.words[14] | b.words[15], 0u);
    EXPECT_EQ(shim().nodes(), std::vector<std::string>{"kxext/x-1"});
    EXPECT_EQ(shim().open("kxext/x-2"), nullptr);
    qv_cdev_deregister(&a);
    EXPECT_EQ(a.words[14] | a.words[15], 0u);
    EXPECT_TRUE(shim().nodes().empty());
}

TEST_F(Shim, CredentialsAreTheCallingThreads)
{
    EXPECT_EQ(qv_capable(21), 0);
    // The mask has one bit per capability number, here 1 << 21, so capability 22 stays denied.
    shim().set_capabilities(shim().cap(21));
    EXPECT_EQ(qv_capable(21), 1);
    EXPECT_EQ(qv_capable(22), 0);
    qv_task_t* mine = qv_current();
    // Starts at -1 so that an answer of 0 from the other thread can be told from no answer. The
    // join before the checks makes both plain variables readable here.
    int other = -1;
    qv_task_t* theirs = nullptr;
    std::thread([&] {
        other = qv_capable(21);
        theirs = qv_current();
    }).join();
    // A new thread starts without the capability its creator holds, and it has a task handle of
    // its own.
    EXPECT_EQ(other, 0);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(qv_current(), mine);
}

using ShimDeathTest = Shim;

TEST_F(ShimDeathTest, SleepingUnderASpinLockAborts)
{
    qv_spinlock_t lock;
    qv_spin_lock_init(&lock);
    // The statement runs in a child process, so the lock is never taken in the parent and the test
    // can simply return.
    EXPECT_DEATH(
        {
            qv_spin_lock(&lock);
            qv_sleep_us(1);
        },
        "sleep under a spin lock");
}

// A global, because the handler receives just the interrupt number and the device pointer, which
// is null in this test.
qv_uaddr_t g_target;
int copying_hard(uint32_t, void*)
{
    uint32_t v = 1;
    qv_copy_to_user(g_target, &v, 4);
    return 0;
}

TEST_F(ShimDeathTest, UserCopyInInterruptContextAborts)
{
    g_target = shim().user_alloc(8);
    qv_pci_dev_t* dev = shim().add_function(function);
    int32_t cookie = qv_pci_request_interrupt(dev, copying_hard, stand_in_deferred, "t", nullptr);
    // No spin lock is held, so the interrupt is delivered during this call and the handler's copy
    // runs in interrupt context.
    EXPECT_DEATH(shim().raise_interrupt(dev), "user copy in irq context");
    // The abort happened in the child; in the parent the interrupt is still requested and has to
    // be released.
    qv_pci_release_interrupt(dev, cookie, nullptr);
}

TEST_F(ShimDeathTest, RecursiveLockAborts)
{
    qv_spinlock_t lock;
    qv_spin_lock_init(&lock);
    uint64_t a, b;
    EXPECT_DEATH(
        {
            qv_spin_lock(&lock);
            qv_spin_lock_irqsave(&lock, &a, &b);
        },
        "recursive spin lock");
}

TEST_F(ShimDeathTest, DirectUserAccessCrashes)
{
    qv_uaddr_t a = shim().user_alloc(64);
    // The address is valid and writable for the copy services, yet a plain load must crash. The
    // volatile access keeps the compiler from dropping a read whose result is unused.
    EXPECT_DEATH((void)*reinterpret_cast<volatile uint32_t*>(a), "direct access to user memory");
}

TEST_F(ShimDeathTest, WhatIsLeftAtRemoveIsReported)
{
    struct Case {
        bool* leak;
        const char* message;
    };
    // Each flag is paired with a pattern for the abort message. The vmalloc entry is recognised by
    // the tag that stand_in_probe passes, 0x7465737A, printed in hexadecimal.
    const Case cases[] = {
        {&g_leakPin, "outstanding at qv_device_remove: .*1 pin"},
        {&g_leakVmalloc, "outstanding at qv_device_remove: .*vmalloc.*7465737a"},
        {&g_armTimer, "outstanding at qv_device_remove: .*timer armed"},
    };
    for (const Case& c : cases) {
        // Called by hand to start each round with a reset shim and cleared flags. The leak flag
        // must be set after it, and before probe, which reads it.
        SetUp();
        *c.leak = true;
        qv_pci_dev_t* dev = shim().add_function(function);
        shim().probe(dev);
        // Probe has run normally in the parent; only remove is expected to die, with the one
        // resource this round left behind.
        EXPECT_DEATH(shim().remove(dev), c.message);
    }
}

} // namespace
