// The rate limiter of network outputs, configured from their URL.
#pragma once

#include "util/Throttle.h"
#include "util/URL.h"

#include <condition_variable>
#include <mutex>

namespace util::io {

// Takes "speed" (bytes per second, K and M allowed; 0 or absent: no limit)
// and, only when a speed is given, "freq" (chunks per second, default 5000;
// 0 throws Panic). Its sleeps end early once Wake was called, so that a
// cancelled sender never sits out a long wait.
class OutputSpeed : public Throttle {
public:
    explicit OutputSpeed(URL* url);

    // Ends the current sleep and every later one until Arm; from any thread.
    void Wake();
    // Lets sleeps last their full time again.
    void Arm();

protected:
    void SleepUntil(std::chrono::nanoseconds deadline) override;

private:
    std::mutex sleep_mutex;
    std::condition_variable woken;
    bool awake = false;
};

}  // namespace util::io
