// A value range that grows to take in every value added to it.
#pragma once

#include <cstdint>
#include <type_traits>

namespace util {

// {min, max} over signed or unsigned 32-bit values; empty when min > max,
// and {1, 0} is the empty value it starts as. Aligned to its full width so
// that it can be read and written atomically in one piece.
template <class T>
struct alignas(2 * sizeof(T)) VRange {
    static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t>);

    T min = 1;
    T max = 0;

    bool empty() const { return min > max; }
    void clear() {
        min = 1;
        max = 0;
    }
    void add(T v) {
        if (empty()) {
            min = max = v;
            return;
        }
        if (v < min) min = v;
        if (v > max) max = v;
    }
    friend bool operator==(const VRange&, const VRange&) = default;
};

static_assert(sizeof(VRange<uint32_t>) == 8 && alignof(VRange<uint32_t>) == 8);

}  // namespace util
