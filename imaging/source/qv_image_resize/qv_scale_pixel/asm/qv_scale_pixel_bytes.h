// Small fixed-size loads of the pixel rows, shared by their instruction-set
// units; everything sits in an unnamed namespace.
#pragma once

#include "qv_basic/qv_compiler.h"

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

// One destination row of C-byte pixels, written in order: from the row's
// first 64-byte boundary on, whole 64-byte blocks are staged and written
// with streaming stores (for BGR a block holds 21 1/3 pixels, a pixel may
// straddle two); the bytes before and after go straight to the row.
template <int C>
struct BlockWriter {
    uint8_t* out = nullptr;
    size_t first = 0, end = 0; // bytes [first, end) go through blocks
    alignas(16) uint8_t stage[64];

    void start(uint8_t* row, uint32_t D)
    {
        out = row;
        const size_t gap = (64 - (reinterpret_cast<uintptr_t>(row) & 63)) & 63;
        const size_t bytes = size_t{C} * D;
        first = end = 0;
        if (bytes >= gap + 64) {
            first = gap;
            end = gap + (bytes - gap) / 64 * 64;
        }
    }
    void put(uint32_t x, uint32_t value)
    {
        size_t b = size_t{C} * x;
        if (b >= end || b + C <= first) {
            std::memcpy(out + b, &value, C);
            return;
        }
        const size_t k = (b - first) & 63;
        if (b >= first && b + C <= end && k + C <= 64) {
            std::memcpy(stage + k, &value, C);
            if (k + C == 64)
                flush(b + C - 64);
            return;
        }
        // Across a block's edge or the blocks' ends: byte by byte.
        uint8_t bytes[4];
        std::memcpy(bytes, &value, 4);
        for (int i = 0; i < C; ++i, ++b) {
            if (b < first || b >= end) {
                out[b] = bytes[i];
            } else {
                stage[(b - first) & 63] = bytes[i];
                if (((b - first) & 63) == 63)
                    flush(b - 63);
            }
        }
    }
    // Kept from folding: the flush of every pixel size is the same code, and
    // one copy of several rows' writers would be inlined otherwise than each
    // row's own.
    QV_NO_ICF void flush(size_t at)
    {
        auto* o = reinterpret_cast<__m128i*>(out + at);
        const auto* s = reinterpret_cast<const __m128i*>(stage);
        for (int i = 0; i < 4; ++i)
            _mm_stream_si128(o + i, _mm_load_si128(s + i));
    }
};

} // namespace qv_bytes
} // namespace
