// The source of arrival stamps of stream inputs.
#pragma once

#include <chrono>

namespace util {

// A clock that maps steady-clock readings onto its own time line. The base
// adjustment is the identity, so a PreciseClock without a special Adjust
// stamps with the steady clock itself.
class PreciseClock {
public:
    class Adjust {
    public:
        virtual ~Adjust() = default;
        // The clock's time for a steady-clock time; both in nanoseconds.
        virtual std::chrono::nanoseconds Fix(std::chrono::nanoseconds steady) const { return steady; }
    };

    // `adjustment` must outlive the clock; null means the identity.
    explicit PreciseClock(const Adjust* adjustment = nullptr) : adjust(adjustment ? adjustment : &kIdentity) {}

    // The steady clock's current time, adjusted.
    std::chrono::nanoseconds Now() const {
        return adjust->Fix(std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch()));
    }

    const Adjust* adjust;

private:
    static inline const Adjust kIdentity{};
};

}  // namespace util
