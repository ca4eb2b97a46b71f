// The rate limiter of network outputs, configured from their URL.
#include "util/io/OutputSpeed.h"

#include "Param.h"

namespace util::io {

OutputSpeed::OutputSpeed(URL* url) {
    unsigned speed = 0;
    unsigned freq = 5000;
    detail::TakeUnsigned(url, "speed", speed);
    if (speed == 0) return;
    detail::TakeUnsigned(url, "freq", freq);
    Init(speed, freq);
}

void OutputSpeed::Wake() {
    {
        std::lock_guard lock(sleep_mutex);
        awake = true;
    }
    woken.notify_all();
}

void OutputSpeed::Arm() {
    std::lock_guard lock(sleep_mutex);
    awake = false;
}

void OutputSpeed::SleepUntil(std::chrono::nanoseconds deadline) {
    const std::chrono::steady_clock::time_point until{
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(deadline)};
    std::unique_lock lock(sleep_mutex);
    woken.wait_until(lock, until, [this] { return awake; });
}

}  // namespace util::io
