// The calling process's threads as /proc lists them, for tests that check
// how many workers a component starts and that it ends them.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace qvts {

inline void WaitUntilUnlisted(pid_t tid);

// ThreadSanitizer starts a thread of its own when the program starts its
// first one: one thread started and joined (and gone from the list) before
// the first count, so that a count taken before a component starts its
// workers holds it already.
inline void StartRuntimeThreads()
{
    static const bool started = [] {
        pid_t tid = 0;
        std::thread([&tid] { tid = static_cast<pid_t>(::syscall(SYS_gettid)); }).join();
        WaitUntilUnlisted(tid);
        return true;
    }();
    (void)started;
}

inline size_t ThreadsOfProcess()
{
    StartRuntimeThreads();
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// A joined thread may stay listed for a moment, longer on a busy machine:
// the count once it settles on the expected one, or what it is after a
// bound of ten seconds.
inline size_t ThreadsSettledAt(size_t expected)
{
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < bound) {
        const size_t n = ThreadsOfProcess();
        if (n == expected)
            return n;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ThreadsOfProcess();
}

// Waits (within the same bound) until a joined thread is no longer listed.
inline void WaitUntilUnlisted(pid_t tid)
{
    const std::filesystem::path entry = "/proc/self/task/" + std::to_string(tid);
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::exists(entry) && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace qvts
