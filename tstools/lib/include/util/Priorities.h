// Scheduling priority boosts for time-critical stream work.
#pragma once

namespace util {

class Priorities {
public:
    Priorities() = delete;

    // Puts the whole process under SCHED_RR with static priority `priority`,
    // passed to the system unaltered. True on success; on refusal logs
    // "failed to boost process priority (<system text>)" at level 3 and
    // returns false with the scheduling unchanged.
    static bool BoostProcess(int priority);
    // Reserved for a per-thread boost: changes nothing and returns true.
    static bool BoostThread(int level);
};

}  // namespace util
