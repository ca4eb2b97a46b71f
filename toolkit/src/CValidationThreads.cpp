// Starting, reaping and, at exit, waiting for the validation threads.
#include "CValidationThreads.h"

#include <cstdlib>
#include <system_error>

namespace qvtk {

namespace {

// Validation only asks callbacks whether they are alive; a pass that takes
// longer than this at exit is left to the end of the process.
constexpr std::chrono::seconds kExitBound{10};

void WaitAtExit() { CValidationThreads::Instance().WaitAll(kExitBound); }

}  // namespace

CValidationThreads& CValidationThreads::Instance() {
    static auto& instance = *new CValidationThreads;
    return instance;
}

bool CValidationThreads::Start(std::function<void()> body) {
    Reap();
    std::lock_guard lock(m_Mutex);
    if (!m_bHooked) {
        // Registered after the module's statics were made, so it runs
        // before any of them is destroyed.
        if (std::atexit(WaitAtExit) != 0) return false;
        m_bHooked = true;
    }
    try {
        m_Workers.emplace_back();
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto worker = std::prev(m_Workers.end());
    try {
        // The new thread waits for m_Mutex before it marks itself done, so
        // its handle is in place by then.
        worker->thread = std::thread([this, worker, body = std::move(body)] {
            body();
            std::lock_guard done(m_Mutex);
            worker->done = true;
            m_Ended.notify_all();
        });
    } catch (const std::system_error&) {
        m_Workers.erase(worker);
        return false;
    } catch (const std::bad_alloc&) {
        m_Workers.erase(worker);
        return false;
    }
    return true;
}

void CValidationThreads::Reap() {
    std::list<Worker> finished;
    {
        std::lock_guard lock(m_Mutex);
        for (auto it = m_Workers.begin(); it != m_Workers.end();) {
            auto next = std::next(it);
            if (it->done) finished.splice(finished.end(), m_Workers, it);
            it = next;
        }
    }
    for (Worker& worker : finished) worker.thread.join();
}

bool CValidationThreads::WaitAll(std::chrono::milliseconds bound) {
    bool all;
    {
        std::unique_lock lock(m_Mutex);
        all = m_Ended.wait_for(lock, bound, [this] {
            for (const Worker& worker : m_Workers)
                if (!worker.done) return false;
            return true;
        });
    }
    Reap();
    return all;
}

}  // namespace qvtk
