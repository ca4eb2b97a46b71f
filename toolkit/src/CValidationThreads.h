// The threads of the callbacks managers' validation passes.
#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace qvtk {

// A pass runs on a short-lived thread of its own. The threads are kept
// joinable here rather than detached so that none outlives the module's
// statics: at process exit a hook waits for the running ones and joins
// them. The registry itself is never destroyed.
class CValidationThreads {
public:
    static CValidationThreads& Instance();

    // Runs body on a new thread; false when no thread can be started.
    bool Start(std::function<void()> body);

    // Waits up to the bound for every running body to end and joins the
    // threads that did; true when none is left running.
    bool WaitAll(std::chrono::milliseconds bound);

private:
    struct Worker {
        std::thread thread;
        bool done = false;
    };

    CValidationThreads() = default;
    // Joins the threads whose bodies ended; called without m_Mutex.
    void Reap();

    std::mutex m_Mutex;
    std::condition_variable m_Ended;
    std::list<Worker> m_Workers;
    bool m_bHooked = false;
};

}  // namespace qvtk
