// A counter that copies one atomic value.
#pragma once

#include "util/counters/iCounter.h"

#include <atomic>
#include <cstring>

namespace util::counters {

// Publishes a value that its owner keeps in a std::atomic; Store takes one
// relaxed load, so the copy is never torn.
template <class T>
class VCounter : public iCounter {
public:
    VCounter(std::string counterName, std::uint16_t counterKind, const std::atomic<T>* counted)
        : iCounter(std::move(counterName), counterKind), source(counted) {}

    unsigned Store(void* out) const override {
        const T value = source->load(std::memory_order_relaxed);
        std::memcpy(out, &value, sizeof value);
        return sizeof value;
    }

    const std::atomic<T>* source;
};

}  // namespace util::counters
