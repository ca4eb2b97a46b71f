// Break signals: SIGINT runs the registered break callbacks on a signal thread.
#include "util/Breaks.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <thread>
#include <ucontext.h>
#include <unistd.h>
#include <vector>

#include "util/Log.h"
#include "util/Panic.h"

namespace util {
namespace {

struct State {
    // Recursive so that a callback may add or remove callbacks; held while
    // the callbacks run so that Sub never returns under a running callback.
    std::recursive_mutex mtx;
    std::vector<std::optional<Breaks::Callback>> handlers;
    struct sigaction saved {};
    bool installed = false;       // our disposition is in force, `saved` holds the old one
    bool thread_started = false;
    std::atomic<int> count{0};    // SIGINTs taken while installed; never reset
};

// Never destroyed: the signal thread may run while the process exits.
State& state() {
    static State* s = new State;
    return *s;
}

sigset_t SigintSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    return set;
}

// Runs only on a thread that still has SIGINT open (one that existed before
// the first Add). It keeps SIGINT blocked in that thread from now on and
// sends the signal again to the process, where the signal thread takes it.
void SigHandle(int, siginfo_t*, void* context) {
    int saved_errno = errno;
    sigaddset(&static_cast<ucontext_t*>(context)->uc_sigmask, SIGINT);
    kill(getpid(), SIGINT);
    errno = saved_errno;
}

// No callback is registered: the disposition from before the first Add is
// back in force, so let it act on this thread as it would have.
void PassOn() {
    sigset_t set = SigintSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void RunCallbacks(State& s) {
    // Index walk: a callback may change the list under our (recursive) lock.
    for (std::size_t i = 0; i < s.handlers.size(); ++i) {
        if (!s.handlers[i]) continue;
        Breaks::Callback callback = *s.handlers[i];  // survives the callback removing itself
        try {
            if (callback) callback();
        } catch (const std::exception& e) {
            Log::out(LogError, "break callback failed: {}", e.what());
        } catch (...) {
            Log::out(LogError, "break callback failed");
        }
    }
}

void OnSigint() {
    State& s = state();
    std::unique_lock lock(s.mtx);
    if (!s.installed) {
        lock.unlock();
        PassOn();
        return;
    }
    Log::out(LogAlways, "Break received!");
    if (s.count.fetch_add(1) + 1 == 3) {
        Log::out(LogAlways, "Aborted!");
        std::abort();
    }
    RunCallbacks(s);
}

void SignalLoop() {
    sigset_t set = SigintSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    for (;;) {
        siginfo_t info;
        if (sigwaitinfo(&set, &info) == SIGINT) OnSigint();
    }
}

}  // namespace

std::uint64_t Breaks::Add(Callback callback) {
    State& s = state();
    sigset_t set = SigintSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    std::lock_guard lock(s.mtx);
    if (!s.thread_started) {
        std::thread(SignalLoop).detach();
        s.thread_started = true;
    }
    if (!s.installed) {
        struct sigaction action {};
        action.sa_sigaction = SigHandle;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &s.saved);
        s.installed = true;
    }
    s.handlers.emplace_back(std::move(callback));
    return s.handlers.size() - 1;
}

void Breaks::Sub(std::uint64_t id) {
    State& s = state();
    std::lock_guard lock(s.mtx);
    if (id >= s.handlers.size()) Panic::Fatal("Fatal error!");
    s.handlers[id].reset();
    while (!s.handlers.empty() && !s.handlers.back()) s.handlers.pop_back();
    if (s.handlers.empty()) {
        s.handlers.shrink_to_fit();
        if (s.installed) {
            sigaction(SIGINT, &s.saved, nullptr);
            s.installed = false;
        }
    }
}

}  // namespace util
