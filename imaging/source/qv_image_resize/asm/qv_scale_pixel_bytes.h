// Small fixed-size loads of the pixel rows, shared by their instruction-set
// units; everything sits in an unnamed namespace.
#pragma once

#include <cstdint>

namespace {
namespace qv_bytes {
// N bytes at p (N = 2, 3, 4, 6 or 8) assembled in a register from whole
// loads: gathering them through memory would stall on store forwarding.
template <int N>
inline uint64_t load_bytes(const uint8_t* p)
{
    uint16_t w16;
    uint32_t w32;
    uint64_t w64;
    if constexpr (N == 2) {
        __builtin_memcpy(&w16, p, 2);
        return w16;
    } else if constexpr (N == 3) {
        __builtin_memcpy(&w16, p, 2);
        return w16 | uint64_t{p[2]} << 16;
    } else if constexpr (N == 4) {
        __builtin_memcpy(&w32, p, 4);
        return w32;
    } else if constexpr (N == 6) {
        __builtin_memcpy(&w32, p, 4);
        __builtin_memcpy(&w16, p + 4, 2);
        return w32 | uint64_t{w16} << 32;
    } else {
        static_assert(N == 8);
        __builtin_memcpy(&w64, p, 8);
        return w64;
    }
}

} // namespace qv_bytes
} // namespace
