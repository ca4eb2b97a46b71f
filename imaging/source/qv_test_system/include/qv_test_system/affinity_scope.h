// The calling thread held to a few of its processors, for tests of what a
// component makes of the processors it may use. Threads started meanwhile
// inherit the narrower mask; the old mask comes back when the scope ends.
#pragma once

#include <sched.h>

#include <cstddef>

namespace qvts {

class AffinityScope {
public:
    // The first `count` processors of the thread's mask; ok() is false (and
    // nothing changed) when the mask holds fewer or cannot be read or set.
    explicit AffinityScope(size_t count)
    {
        if (sched_getaffinity(0, sizeof m_saved, &m_saved) != 0 || size_t(CPU_COUNT(&m_saved)) < count || count == 0)
            return;
        cpu_set_t narrow;
        CPU_ZERO(&narrow);
        size_t taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
            if (CPU_ISSET(cpu, &m_saved)) {
                CPU_SET(cpu, &narrow);
                ++taken;
            }
        }
        m_ok = sched_setaffinity(0, sizeof narrow, &narrow) == 0;
    }
    ~AffinityScope()
    {
        if (m_ok)
            sched_setaffinity(0, sizeof m_saved, &m_saved);
    }
    AffinityScope(const AffinityScope&) = delete;
    AffinityScope& operator=(const AffinityScope&) = delete;

    bool ok() const { return m_ok; }

    // The processors of the calling thread's mask as it stands.
    static size_t Allowed()
    {
        cpu_set_t set;
        return sched_getaffinity(0, sizeof set, &set) == 0 ? size_t(CPU_COUNT(&set)) : 0;
    }

private:
    cpu_set_t m_saved{};
    bool m_ok = false;
};

} // namespace qvts
