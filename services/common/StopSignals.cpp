/*
 * Takes SIGTERM and SIGINT synchronously with sigwait and sigtimedwait, no handler involved. Block
 * has to run first, because both waits need the signals blocked to be left pending for them.
 */
#include "StopSignals.h"

#include <cerrno>
#include <pthread.h>
#include <system_error>
#include <time.h>

namespace qvservice {

StopSignals::StopSignals() {
    sigemptyset(&m_set);
    sigaddset(&m_set, SIGTERM);
    sigaddset(&m_set, SIGINT);
}

void StopSignals::Block() const {
    if (int e = pthread_sigmask(SIG_BLOCK, &m_set, nullptr)) throw std::system_error(e, std::generic_category());
}

int StopSignals::Wait() const {
    int sig = 0;
    if (int e = sigwait(&m_set, &sig)) throw std::system_error(e, std::generic_category());
    return sig;
}

int StopSignals::WaitFor(std::chrono::nanoseconds bound) const {
    using clock = std::chrono::steady_clock;
    // One fixed deadline for all rounds: a 5 s wait interrupted after 2 s goes on with 3 s.
    const auto end = clock::now() + bound;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(end - clock::now());
        // Past the deadline the timeout is zero, which still picks up a pending signal; a negative
        // one would be refused with EINVAL.
        if (left.count() < 0) left = std::chrono::nanoseconds(0);
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        struct timespec ts;
        ts.tv_sec = static_cast<time_t>(seconds.count());
        ts.tv_nsec = static_cast<long>((left - seconds).count());
        int sig = sigtimedwait(&m_set, nullptr, &ts);
        if (sig > 0) return sig;
        if (errno == EAGAIN) return 0;
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "sigtimedwait");
    }
}

}  // namespace qvservice
