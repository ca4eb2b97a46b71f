#include "PriorityHandOver.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include <fmt/format.h>

namespace kxextserver {
namespace {

struct HandOverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Raise(const char* format, int error) {
    throw HandOverError(fmt::format(fmt::runtime(format), std::strerror(error)));
}

}  // namespace

void PriorityHandOver::Run(std::ostream& out) {
    // An inherited value left in place would be taken for ours.
    if (::setenv(kBasePriorityVariable, "0:0", 1) != 0) ::unsetenv(kBasePriorityVariable);
    try {
        int policy = ::sched_getscheduler(0);
        if (policy < 0) Raise("\nsched_getscheduler() return error: {}\n", errno);
        // A policy set to fall back to normal in children is still the policy.
        policy &= ~SCHED_RESET_ON_FORK;

        std::string value;
        if (policy == SCHED_FIFO || policy == SCHED_RR) {
            sched_param param{};
            if (::sched_getparam(0, &param) != 0) Raise("\nsched_getparam() return error: {}\n", errno);
            value = fmt::format("{}:{}", policy, param.sched_priority);
        } else if (policy == SCHED_OTHER) {
            // -1 is a nice value as well as the error answer; errno tells them apart.
            errno = 0;
            int niceness = ::nice(0);
            if (niceness < 0 && errno == 0) value = fmt::format("{}:{}", policy, niceness);
        }
        if (!value.empty() && ::setenv(kBasePriorityVariable, value.c_str(), 1) != 0) {
            int error = errno;
            // "0:0" would now be wrong; no value says so more honestly.
            ::unsetenv(kBasePriorityVariable);
            Raise("\nCan not set env var QV_PROCESS_BASE_PRI error: {}\n", error);
        }
    } catch (const HandOverError& e) {
        out << e.what() << std::flush;
    }
}

}  // namespace kxextserver
