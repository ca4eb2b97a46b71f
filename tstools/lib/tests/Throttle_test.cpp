// The rate limiter on a simulated clock: the rate held over time, bursts, the off switch and bad settings.
#include "util/Throttle.h"

#include "util/Panic.h"
#include "util/io/OutputSpeed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

using std::chrono::nanoseconds;

// Time only moves when the limiter sleeps or the test lets it pass.
class SimulatedThrottle : public util::Throttle {
public:
    nanoseconds now{1'000'000'000'000};
    nanoseconds slept{0};
    int sleeps = 0;

protected:
    nanoseconds Now() const override { return now; }
    void SleepUntil(nanoseconds deadline) override {
        ASSERT_GT(deadline, now);
        slept += deadline - now;
        now = deadline;
        ++sleeps;
    }
};

TEST(Throttle, ChunkAndPeriodFollowRateAndFrequency) {
    SimulatedThrottle t;
    t.Init(1000000, 5000);
    EXPECT_EQ(t.Chunk(), 200u);
    EXPECT_EQ(t.Period(), nanoseconds{200000});
}

TEST(Throttle, RateZeroNeverSleeps) {
    SimulatedThrottle t;
    t.Init(0, 5000);
    for (int i = 0; i < 1000; ++i) t.Clear2Send(65000);
    EXPECT_EQ(t.sleeps, 0);
}

TEST(Throttle, FrequencyZeroIsRefused) { EXPECT_THROW(SimulatedThrottle().Init(1000000, 0), util::Panic); }

// A sender that pushes as fast as it can must take total / rate seconds,
// whatever the datagram size and however it relates to the chunk.
TEST(Throttle, KeepsTheRateOverTime) {
    struct Case {
        unsigned rate, freq, datagram;
    };
    const Case cases[] = {
        {1000000, 5000, 1316},   // datagrams far above the chunk of 200 bytes
        {1000000, 5000, 188},    // just below it
        {10000, 5000, 188},      // chunk 2
        {1000, 5000, 188},       // freq above speed: chunk 0 must still limit
        {50000000, 100, 1328},   // chunk much larger than a datagram
        {7, 1, 1},               // rates that do not divide a second evenly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " B/s, freq " + std::to_string(c.freq) + ", " +
                     std::to_string(c.datagram) + " B");
        SimulatedThrottle t;
        t.Init(c.rate, c.freq);
        const nanoseconds begin = t.now;
        constexpr int kDatagrams = 2000;
        for (int i = 0; i < kDatagrams; ++i) t.Clear2Send(c.datagram);
        // The first datagram only starts the clock; the rest are paid for.
        const double expected = double(kDatagrams - 1) * c.datagram * 1e9 / c.rate;
        const double taken = double((t.now - begin).count());
        EXPECT_NEAR(taken, expected, double(t.Period().count()) + 1e9 / c.rate + 1);
    }
}

TEST(Throttle, TheFirstCallOnlyStarts) {
    SimulatedThrottle t;
    t.Init(1000, 10);
    t.Clear2Send(60000);
    EXPECT_EQ(t.sleeps, 0);
    // The start is free; from then on every byte is paid for.
    t.Clear2Send(1000);
    EXPECT_EQ(t.slept, std::chrono::seconds(1));
}

TEST(Throttle, IdleTimeBuysAtMostOnePeriodOfBurst) {
    SimulatedThrottle t;
    t.Init(1000000, 100);  // period 10 ms, chunk 10000 bytes
    t.Clear2Send(1000);
    t.now += std::chrono::seconds(10);  // a long pause
    t.slept = nanoseconds{0};
    // After the pause one chunk (10 datagrams) may go out at once, then the
    // rate holds again: the other 90 x 1000 bytes take 90 ms.
    for (int i = 0; i < 100; ++i) t.Clear2Send(1000);
    EXPECT_NEAR(double(t.slept.count()), 0.1e9 - 10e6, 1.1e6);
}

TEST(OutputSpeed, TakesSpeedAndFreqFromTheUrl) {
    struct Case {
        const char* url;
        unsigned rate, chunk;
        bool leftOver;
    };
    const Case cases[] = {
        {"udp:x", 0, 0, false},
        {"udp:x?speed=1M", 1000000, 200, false},
        {"udp:x?speed=1M&freq=10", 1000000, 100000, false},
        {"udp:x?speed=0&freq=10", 0, 0, true},  // without a speed, freq is nobody's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        util::URL url;
        url.Parse(c.url);
        util::io::OutputSpeed speed(&url);
        EXPECT_EQ(speed.Rate(), c.rate);
        EXPECT_EQ(speed.Chunk(), c.chunk);
        EXPECT_EQ(url.CloseFind(nullptr), !c.leftOver);
    }
}

TEST(OutputSpeed, BadSettingsAreRefused) {
    for (const char* text : {"udp:x?speed=1M&freq=0", "udp:x?speed=fast", "udp:x?speed=1M&freq=5k"}) {
        SCOPED_TRACE(text);
        util::URL url;
        url.Parse(text);
        EXPECT_THROW(util::io::OutputSpeed speed(&url), util::Panic);
    }
}

TEST(OutputSpeed, WakeEndsALongSleep) {
    util::URL url;
    url.Parse("udp:x?speed=1&freq=1");
    util::io::OutputSpeed speed(&url);
    speed.Clear2Send(1);
    speed.Wake();
    const auto begin = std::chrono::steady_clock::now();
    speed.Clear2Send(3600);  // an hour's worth at 1 B/s
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(30));
}

}  // namespace
