// A counter whose value is produced by a function of its owner.
#pragma once

#include "util/counters/iCounter.h"

#include <cstring>
#include <functional>

namespace util::counters {

// Store asks `fetch` for the value. The owner supplies a fetch that takes
// whatever lock guards the value and, for a counter built with reset,
// empties it after the copy, so each Store reports what happened since the
// previous one.
template <class T>
class FCounter : public iCounter {
public:
    using Fetch = std::function<void(T& out)>;

    FCounter(std::string counterName, std::uint16_t counterKind, Fetch fetchValue)
        : iCounter(std::move(counterName), counterKind), fetch(std::move(fetchValue)) {}

    unsigned Store(void* out) const override {
        T value{};
        fetch(value);
        std::memcpy(out, &value, sizeof value);
        return sizeof value;
    }

    Fetch fetch;
};

}  // namespace util::counters
