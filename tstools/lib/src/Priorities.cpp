// Scheduling priority boosts for time-critical stream work.
#include "util/Priorities.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <unistd.h>

#include "util/Log.h"

namespace util {

bool Priorities::BoostProcess(int priority) {
    sched_param param{};
    param.sched_priority = priority;
    if (sched_setscheduler(getpid(), SCHED_RR, &param) == 0) return true;
    char text[128];
    // The GNU strerror_r may return a static string instead of filling `text`.
    const char* reason = strerror_r(errno, text, sizeof text);
    Log::out(LogWarning, "failed to boost process priority ({})", reason);
    return false;
}

bool Priorities::BoostThread(int) { return true; }

}  // namespace util
