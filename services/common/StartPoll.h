// The start-up poll of a daemon host: ask the server whether it has
// started, one attempt per step, a bounded number of times, and give up at
// once when a stop signal comes in between.
#pragma once

#include <chrono>
#include <functional>

#include "StopSignals.h"

namespace qvservice {

struct StartPollLimits {
    int attempts = 100;
    std::chrono::milliseconds step{1000};
};

class StartPoll {
public:
    // What one attempt found out.
    enum class Answer { Starting, Started, Failed };

    enum class Outcome {
        Started,   // an attempt answered Started
        Failed,    // an attempt answered Failed
        TimedOut,  // every attempt answered Starting, and the step after the last passed
        Stopped,   // a stop signal came during a step
    };

    struct Result {
        Outcome outcome;
        int attempts = 0;  // attempts made
        int signal = 0;    // the stop signal, for Stopped
    };

    // The signals must be blocked already; the steps wait for them.
    StartPoll(const StopSignals& stop, StartPollLimits limits) : m_stop(stop), m_limits(limits) {}

    Result Run(const std::function<Answer()>& attempt) const;

private:
    const StopSignals& m_stop;
    StartPollLimits m_limits;
};

}  // namespace qvservice
