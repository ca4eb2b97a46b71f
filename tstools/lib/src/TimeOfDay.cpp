// The time of day as the tools print it at the start of each section line.
#include "util/TimeOfDay.h"

#include <fmt/format.h>

namespace util {

std::string TimeOfDay(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    // fmt 9 has no sub-second or UTC forms for time points: split by hand.
    const auto ns = duration_cast<nanoseconds>(t.time_since_epoch()).count();
    constexpr long long kDay = 86'400'000'000'000LL;
    long long inDay = ns % kDay;
    if (inDay < 0) inDay += kDay;
    const long long secs = inDay / 1'000'000'000LL;
    return fmt::format("{:02}:{:02}:{:02}.{:09}", secs / 3600, secs / 60 % 60, secs % 60,
                       inDay % 1'000'000'000LL);
}

std::string TimeOfDay() { return TimeOfDay(std::chrono::system_clock::now()); }

}  // namespace util
