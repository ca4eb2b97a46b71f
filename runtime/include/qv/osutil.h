// Operating-system services that callers reach through the runtime's names.
#pragma once

#include <cstdint>
#include <string>

#include "qv/status.h"

namespace qv {

// Brackets a thread's component work. Nothing needs setting up on this
// platform: the priority and the flag have no effect.
class CoInitializeExHolder {
public:
    enum thread_priorities : std::uint32_t {
        thread_pri_low = 0,
        thread_pri_below_normal = 1,
        thread_pri_normal = 2,
        thread_pri_above_normal = 3,
        thread_pri_highest = 4,
        thread_pri_time_critical = 5,
        thread_pri_realtime = 6,
    };

    CoInitializeExHolder(thread_priorities priority, bool flag) : m_hres(S_OK) {}
    ~CoInitializeExHolder() {}

    HRESULT m_hres;
};

// Brackets a thread's socket work; nothing to do on this platform.
class CoSocketHolder {
public:
    CoSocketHolder() {}
    ~CoSocketHolder() {}
};

// One second in the runtime's time unit of 100 ns.
inline constexpr std::uint64_t cOneSecond = 10000000;

// The 38-character text form of a new random identifier.
std::string GenerateGUID();

// Wall-clock time in 100 ns ticks; only differences carry meaning.
std::int64_t GetSysTime();

// Suspends the calling thread for ms milliseconds, however many signals
// arrive meanwhile; ms <= 0 returns at once.
void Sleep(int ms);

// "err=0x<hex>/<signed decimal>." for diagnostic texts.
std::string GetSysErrorInfo(HRESULT hres);

}  // namespace qv

// One line on standard output: the local time as "HH:MM:SS.mmm: ", the
// printf-formatted text cut to 1009 bytes, and a newline unless the text
// ends with one. Written with one call, so lines of different threads do not
// mix. Outside text goes through "%s", never as the format.
void DbgText(const char* format, ...) __attribute__((format(printf, 1, 2)));
