// Typed, atomic access to the untyped variables behind properties.
#pragma once

#include "util/VRange.h"
#include "util/VType.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>

namespace util::detail {

template <class T>
using Tag = std::type_identity<T>;

// Calls f with the tag of the C++ type behind a known code; the caller has
// refused unknown codes.
template <class F>
decltype(auto) WithType(VType type, F&& f) {
    switch (type) {
        case VType::Bool: return f(Tag<bool>{});
        case VType::Int8: return f(Tag<int8_t>{});
        case VType::UInt8: return f(Tag<uint8_t>{});
        case VType::Int16: return f(Tag<int16_t>{});
        case VType::UInt16: return f(Tag<uint16_t>{});
        case VType::Int32: return f(Tag<int32_t>{});
        case VType::UInt32: return f(Tag<uint32_t>{});
        case VType::Int64: return f(Tag<int64_t>{});
        case VType::UInt64: return f(Tag<uint64_t>{});
        case VType::Float: return f(Tag<float>{});
        case VType::Double: return f(Tag<double>{});
        case VType::String: return f(Tag<std::string>{});
        case VType::RangeInt32: return f(Tag<VRange<int32_t>>{});
        case VType::RangeUInt32: break;
    }
    return f(Tag<VRange<uint32_t>>{});
}

inline bool KnownType(uint8_t code) {
    return code <= static_cast<uint8_t>(VType::RangeUInt32);
}

// Plain values of a bound variable, read and written in one atomic access at
// their own width; another thread may do the same at any time.
template <class T>
T Load(const void* at) {
    static_assert(std::atomic_ref<T>::is_always_lock_free);
    return std::atomic_ref<T>(*const_cast<T*>(static_cast<const T*>(at))).load(std::memory_order_relaxed);
}

template <class T>
void Store(void* at, T value) {
    static_assert(std::atomic_ref<T>::is_always_lock_free);
    std::atomic_ref<T>(*static_cast<T*>(at)).store(value, std::memory_order_relaxed);
}

}  // namespace util::detail
