// The start-up poll limits of the program that includes this (in its main
// only). A program built for the tests defines QV_TEST_START_POLL_STEP_MS
// and so waits that many milliseconds per attempt instead of a second: the
// same hundred attempts, seen to their end in well under a minute. The
// programs that are installed never define it.
#pragma once

#include "StartPoll.h"

namespace qvservice {

inline StartPollLimits StartPollLimitsOfThisBuild() {
    StartPollLimits limits;
#ifdef QV_TEST_START_POLL_STEP_MS
    limits.step = std::chrono::milliseconds(QV_TEST_START_POLL_STEP_MS);
#endif
    return limits;
}

}  // namespace qvservice
