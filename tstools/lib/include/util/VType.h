// The value type codes of properties and counters.
#pragma once

#include <cstdint>

namespace util {

// Each code fixes the type of a bound variable and the size that get, put
// and set report.
enum class VType : uint8_t {
    Bool = 0,
    Int8 = 1,
    UInt8 = 2,
    Int16 = 3,
    UInt16 = 4,
    Int32 = 5,
    UInt32 = 6,
    Int64 = 7,
    UInt64 = 8,
    Float = 9,
    Double = 10,
    String = 11,       // a std::string; its size is that of the object, not of its text
    RangeInt32 = 12,   // VRange<int32_t>
    RangeUInt32 = 13,  // VRange<uint32_t>
};

}  // namespace util
