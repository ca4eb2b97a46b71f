// Small fixed-size loads of the pixel rows, shared by their instruction-set
// units; everything sits in an unnamed namespace.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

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

// One destination row of C-byte pixels (C = 2 or 4; 3 writes every pixel
// straight): from its first 64-byte boundary, whole 64-byte blocks are
// staged and written with streaming stores; the pixels before and after go
// straight to the row.
template <int C>
struct BlockWriter {
    static constexpr uint32_t P = 64 / C; // pixels a block
    uint8_t* out = nullptr;
    uint32_t first = 0, end = 0; // pixels [first, end) go through blocks
    alignas(16) uint8_t stage[64];

    void start(uint8_t* row, uint32_t D)
    {
        out = row;
        first = end = 0;
        if constexpr (C == 2 || C == 4) {
            const uintptr_t a = reinterpret_cast<uintptr_t>(row);
            const uintptr_t gap = (64 - (a & 63)) & 63;
            if (gap % C != 0)
                return; // pixels never meet a boundary
            first = static_cast<uint32_t>(gap / C);
            if (D >= first + P)
                end = first + (D - first) / P * P;
            else
                first = 0;
        }
    }
    void put(uint32_t x, uint32_t bytes)
    {
        if (x < first || x >= end) {
            std::memcpy(out + size_t{C} * x, &bytes, C);
            return;
        }
        const uint32_t k = (x - first) % P;
        std::memcpy(stage + C * k, &bytes, C);
        if (k == P - 1) {
            auto* o = reinterpret_cast<__m128i*>(out + size_t{C} * (x + 1 - P));
            const auto* s = reinterpret_cast<const __m128i*>(stage);
            for (int i = 0; i < 4; ++i)
                _mm_stream_si128(o + i, _mm_load_si128(s + i));
        }
    }
};

} // namespace qv_bytes
} // namespace
