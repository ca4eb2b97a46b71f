// The buffer ring: hand-over order, closing, misuse, clearing, flushing and its fill counter.
#include "util/Wheel.h"

#include "util/Panic.h"
#include "util/counters/iCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <random>
#include <thread>
#include <vector>

namespace {

using util::Wheel;
using namespace std::chrono_literals;
using Fill = util::VRange<unsigned>;

Fill Store(const util::counters::iCounter& counter) {
    Fill out;
    EXPECT_EQ(counter.Store(&out), 8u);
    return out;
}

void ExpectMisuse(auto&& call) {
    try {
        call();
        ADD_FAILURE() << "no Panic";
    } catch (const util::Panic& e) {
        EXPECT_STREQ(e.what(), "Fatal error!");
    }
}

TEST(Wheel, FillCounterTracksOccupancyAndResetsOnEachStore) {
    util::Bag<util::counters::iCounter> bag;
    Wheel wheel(&bag, "buffs_out");
    const auto* counter = bag.Find("buffs_out");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->kind, util::counters::kKindFill);
    wheel.Open(500);
    ASSERT_EQ(wheel.GetEmpty(), 0u);
    EXPECT_EQ(Store(*counter), (Fill{0, 2}));  // one held buffer of 500 is 2 per mille
    EXPECT_EQ(Store(*counter), (Fill{1, 0}));  // nothing since: the empty range
    wheel.PutFull();
    ASSERT_EQ(wheel.GetFull(0), 0u);
    wheel.PutEmpty();
    EXPECT_EQ(Store(*counter), (Fill{0, 0}));
}

TEST(Wheel, NoCounterWithoutBagOrName) {
    util::Bag<util::counters::iCounter> bag;
    Wheel unnamed(&bag, nullptr);
    Wheel unbagged(nullptr, "x");
    EXPECT_TRUE(bag.items().empty());
}

TEST(Wheel, ClosedRingHandsOutWhatIsFullButNoRoom) {
    Wheel wheel(nullptr, nullptr);
    wheel.Open(4);
    ASSERT_EQ(wheel.GetEmpty(), 0u);
    wheel.PutFull();
    // One full buffer is not "more than one": GetFull(1) waits...
    auto waiter = std::async(std::launch::async, [&] { return wheel.GetFull(1); });
    EXPECT_EQ(waiter.wait_for(100ms), std::future_status::timeout);
    wheel.Close();
    // ...until the close, which lets the one buffer out, and nothing after it.
    EXPECT_EQ(waiter.get(), 0u);
    wheel.PutEmpty();
    EXPECT_EQ(wheel.GetFull(1), Wheel::kNone);
    EXPECT_EQ(wheel.GetEmpty(), Wheel::kNone);  // buffers are free, but closed
}

TEST(Wheel, NeverOpenedRingDoesNotBlock) {
    Wheel wheel(nullptr, nullptr);
    EXPECT_EQ(wheel.GetEmpty(), Wheel::kNone);
    EXPECT_EQ(wheel.GetFull(0), Wheel::kNone);
    EXPECT_TRUE(wheel.Flush());
}

TEST(Wheel, MisuseThrowsAndLeavesTheRingUsable) {
    Wheel wheel(nullptr, nullptr);
    wheel.Open(2);
    ExpectMisuse([&] { wheel.PutFull(); });
    ExpectMisuse([&] { wheel.PutEmpty(); });
    ASSERT_EQ(wheel.GetEmpty(), 0u);
    ExpectMisuse([&] { wheel.GetEmpty(); });  // the second take would otherwise wait for ever
    wheel.PutFull();
    ASSERT_EQ(wheel.GetFull(0), 0u);
    ExpectMisuse([&] { wheel.GetFull(0); });
    ExpectMisuse([&] { wheel.TryFull(); });
    wheel.PutEmpty();
    // The lock was released before each throw: the ring still works.
    EXPECT_EQ(wheel.GetEmpty(), 1u);
}

TEST(Wheel, LastAndTryFull) {
    Wheel wheel(nullptr, nullptr);
    wheel.Open(3);
    EXPECT_EQ(wheel.Last(), Wheel::kNone);
    EXPECT_EQ(wheel.TryFull(), Wheel::kNone);
    for (unsigned i = 0; i < 3; ++i) {
        ASSERT_EQ(wheel.GetEmpty(), i);
        wheel.PutFull();
        EXPECT_EQ(wheel.Last(), i);
    }
    EXPECT_EQ(wheel.TryFull(), 0u);
    wheel.PutEmpty();
    ASSERT_EQ(wheel.GetEmpty(), 0u);  // wraps around
    wheel.PutFull();
    EXPECT_EQ(wheel.Last(), 0u);
    EXPECT_EQ(wheel.Full(), 3u);
}

TEST(Wheel, ClearDropsQueuedBuffersButKeepsTheProducersOwn) {
    Wheel wheel(nullptr, nullptr);
    wheel.Open(4);
    for (int i = 0; i < 2; ++i) {
        wheel.GetEmpty();
        wheel.PutFull();
    }
    const unsigned held = wheel.GetEmpty();  // index 2, being filled
    wheel.Clear();
    EXPECT_EQ(wheel.Full(), 0u);
    wheel.PutFull();
    // The producer's buffer is the one the consumer gets next: nothing was
    // lost of it and nothing dropped comes back.
    EXPECT_EQ(wheel.GetFull(0), held);
    wheel.PutEmpty();
    EXPECT_EQ(wheel.Full(), 0u);
    // All four are free again.
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(wheel.GetEmpty(), Wheel::kNone);
        wheel.PutFull();
    }
}

TEST(Wheel, ClearWaitsForTheConsumersBuffer) {
    Wheel wheel(nullptr, nullptr);
    wheel.Open(2);
    wheel.GetEmpty();
    wheel.PutFull();
    ASSERT_EQ(wheel.GetFull(0), 0u);
    auto clearing = std::async(std::launch::async, [&] { wheel.Clear(); });
    EXPECT_EQ(clearing.wait_for(100ms), std::future_status::timeout);
    wheel.PutEmpty();
    EXPECT_EQ(clearing.wait_for(5s), std::future_status::ready);
}

TEST(Wheel, FlushWaitsForEveryBufferOrTheClose) {
    Wheel wheel(nullptr, nullptr);
    wheel.Open(2);
    wheel.GetEmpty();
    wheel.PutFull();
    auto flushing = std::async(std::launch::async, [&] { return wheel.Flush(); });
    EXPECT_EQ(flushing.wait_for(100ms), std::future_status::timeout);
    wheel.GetFull(0);
    wheel.PutEmpty();
    EXPECT_TRUE(flushing.get());

    wheel.GetEmpty();
    wheel.PutFull();
    auto abandoned = std::async(std::launch::async, [&] { return wheel.Flush(); });
    wheel.Close();
    EXPECT_FALSE(abandoned.get());
}

// Two threads pass numbered buffers through a small ring at random paces:
// every one arrives, once, in order.
TEST(Wheel, ProducerAndConsumerKeepOrder) {
    constexpr unsigned kBuffers = 3;
    constexpr std::uint32_t kItems = 20000;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<std::uint32_t> slots(kBuffers);
    Wheel wheel(nullptr, nullptr);
    wheel.Open(kBuffers);
    std::thread producer([&] {
        std::minstd_rand pace(seed);
        for (std::uint32_t n = 0; n < kItems; ++n) {
            const unsigned i = wheel.GetEmpty();
            slots[i] = n;
            if (pace() % 64 == 0) std::this_thread::yield();
            wheel.PutFull();
        }
        wheel.Close();
    });
    std::minstd_rand pace(seed + 1);
    std::uint32_t expected = 0;
    for (;;) {
        const unsigned i = wheel.GetFull(pace() % 2);
        if (i == Wheel::kNone) break;
        const bool inOrder = slots[i] == expected;
        EXPECT_TRUE(inOrder) << "got " << slots[i] << " instead of " << expected;
        ++expected;
        if (pace() % 64 == 0) std::this_thread::yield();
        if (!inOrder) wheel.Close();  // lets the producer end
        wheel.PutEmpty();
        if (!inOrder) break;
    }
    producer.join();
    EXPECT_EQ(expected, kItems);
}

}  // namespace
