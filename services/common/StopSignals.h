// The signals that stop a daemon host, SIGTERM and SIGINT, taken
// synchronously: blocked first, then waited for.
#pragma once

#include <chrono>
#include <signal.h>

namespace qvservice {

class StopSignals {
public:
    // The set only; nothing is blocked yet.
    StopSignals();

    // Blocks the set in the calling thread. Threads started afterwards
    // inherit the mask, so call it in main before anything (a module
    // loaded through the runtime above all) starts a thread of its own:
    // a thread that leaves them unblocked would let a stop signal take its
    // default action and end the process without its goodbye.
    void Block() const;

    // Waits for one of the signals and answers its number.
    int Wait() const;

    // Waits at most `bound`. The signal's number, or 0 when the time
    // passed. A wait that something else interrupts goes on for the time
    // that is left.
    int WaitFor(std::chrono::nanoseconds bound) const;

    const sigset_t& Set() const { return m_set; }

private:
    sigset_t m_set;
};

}  // namespace qvservice
