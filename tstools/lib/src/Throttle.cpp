// A byte-rate limiter for senders.
#include "util/Throttle.h"

#include "util/Log.h"
#include "util/Panic.h"

#include <cerrno>
#include <ctime>

namespace util {

void Throttle::Init(unsigned bytesPerSecond, unsigned freq) {
    if (freq == 0) Panic::Fatal("Throttle: freq must be at least 1");
    rate = bytesPerSecond;
    chunk = rate / freq;
    period = rate == 0 ? std::chrono::nanoseconds{0}
                       : std::chrono::nanoseconds{static_cast<std::int64_t>(std::uint64_t{chunk} * 1000000000u / rate)};
    started = false;
    paid = std::chrono::nanoseconds{0};
    carry = 0;
    Log::out(LogInfo, "Throttle speed:{} [B/s], chunk:{} [B]", rate, chunk);
}

void Throttle::Clear2Send(unsigned n) {
    if (rate == 0) return;
    const std::chrono::nanoseconds now = Now();
    if (!started) {
        started = true;
        paid = now;
        carry = 0;
        return;
    }
    // Credit saved up while idle is capped at one period: a sender that
    // was late may burst one chunk, not everything it missed.
    if (paid < now - period) {
        paid = now - period;
        carry = 0;
    }
    const std::uint64_t owed = std::uint64_t{n} * 1000000000u + carry;
    paid += std::chrono::nanoseconds{static_cast<std::int64_t>(owed / rate)};
    carry = owed % rate;
    if (paid > now) SleepUntil(paid);
}

std::chrono::nanoseconds Throttle::Now() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void Throttle::SleepUntil(std::chrono::nanoseconds deadline) {
    timespec until{};
    until.tv_sec = static_cast<time_t>(deadline.count() / 1000000000);
    until.tv_nsec = static_cast<long>(deadline.count() % 1000000000);
    // An absolute deadline makes a signal's interruption resume where it was.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}  // namespace util
