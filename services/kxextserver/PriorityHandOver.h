// Hands the host's scheduling policy and priority to the board manager in
// QV_PROCESS_BASE_PRI ("policy:priority"), which its module reads when it
// loads, so this runs before the module is created.
#pragma once

#include <ostream>

namespace kxextserver {

inline constexpr char kBasePriorityVariable[] = "QV_PROCESS_BASE_PRI";

class PriorityHandOver {
public:
    // Sets the variable: "1:50" under SCHED_FIFO 50, "2:10" under SCHED_RR
    // 10, "0:-5" under SCHED_OTHER with nice -5, else "0:0". An error is
    // written to `out` and start-up goes on with what the variable holds.
    static void Run(std::ostream& out);
};

}  // namespace kxextserver
