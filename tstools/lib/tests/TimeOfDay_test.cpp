// The section lines' time of day against the C library's own UTC breakdown.
#include "util/TimeOfDay.h"

#include <gtest/gtest.h>

#include <ctime>
#include <random>

namespace {

using namespace std::chrono;

TEST(TimeOfDay, KnownInstants) {
    struct Case {
        long long ns;
        const char* text;
    };
    // The expected text depends only on the remainder of a day. For 1'700'000'000 s that is 80'000
    // s past midnight, or 22 h, 13 min and 20 s.
    constexpr Case kCases[] = {
        {0, "00:00:00.000000000"},
        {1'700'000'000'123'456'789LL, "22:13:20.123456789"},  // date -u -d @1700000000
        {86'399'999'999'999LL, "23:59:59.999999999"},          // last instant of a day
        {-1, "23:59:59.999999999"},                            // before the epoch: floor
        {-86'400'000'000'000LL, "00:00:00.000000000"},
    };
    // The cast goes to the clock's own tick, so the nine expected digits hold only where
    // system_clock counts nanoseconds. A coarser tick would round -1 to 0 and lose the floor case.
    for (const auto& c : kCases)
        EXPECT_EQ(util::TimeOfDay(system_clock::time_point(duration_cast<system_clock::duration>(nanoseconds(c.ns)))),
                  c.text)
            << c.ns;
}

TEST(TimeOfDay, AgreesWithGmtime) {
    const unsigned seed = std::random_device{}();
    std::mt19937_64 rng(seed);
    // Seconds start at 0, so instants before the epoch are covered by the fixed table alone. The
    // upper end lies beyond what a signed 32-bit time can hold.
    std::uniform_int_distribution<long long> secs(0, 4'000'000'000LL);
    std::uniform_int_distribution<long long> frac(0, 999'999'999);
    for (int i = 0; i < 1000; ++i) {
        const std::time_t s = secs(rng);
        const long long f = frac(rng);
        std::tm tm{};
        gmtime_r(&s, &tm);
        char want[40];
        std::snprintf(want, sizeof want, "%02d:%02d:%02d.%09lld", tm.tm_hour, tm.tm_min, tm.tm_sec, f);
        const auto t = system_clock::time_point(
            duration_cast<system_clock::duration>(seconds(s) + nanoseconds(f)));
        // Stops at the first mismatch. Putting the printed seed in place of the random one repeats
        // the same sequence.
        ASSERT_EQ(util::TimeOfDay(t), want) << "seed " << seed;
    }
}

}  // namespace
