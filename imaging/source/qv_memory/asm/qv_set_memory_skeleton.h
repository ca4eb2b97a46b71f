// The loops of the SSE2 and ERMS fill rows. Internal linkage for the
// reason given in qv_memory_string_ops.h.
#pragma once

#include "qv_memory_string_ops.h"

#include <emmintrin.h>

namespace {

// Copies the element into each lane of a 16-byte vector. Sizes other than 1 and 2 take the 32-bit
// branch, so an element may be at most 4 bytes wide.
template <class Element>
inline __m128i broadcast(Element e)
{
    if constexpr (sizeof(Element) == 1)
        return _mm_set1_epi8(static_cast<char>(e));
    else if constexpr (sizeof(Element) == 2)
        return _mm_set1_epi16(static_cast<short>(e));
    else
        return _mm_set1_epi32(static_cast<int>(e));
}

template <class Element, bool NonTemporal>
inline void fill_sse2(void* pDst, uint32_t value, size_t n)
{
    constexpr size_t size = sizeof(Element);
    constexpr size_t per16 = 16 / size, per64 = 64 / size;
    // Drops the bits above the element: 0x12345 as a word fill stores 0x2345.
    const auto e = static_cast<Element>(value);
    const __m128i v = broadcast(e);
    auto* d = static_cast<unsigned char*>(pDst);

    // An address off its element size can never reach a 16-byte boundary by whole elements, so the
    // aligned path below is closed to it.
    if (size > 1 && misalignment(d, size) != 0) {
        // Elements straddle the vector boundaries: unaligned stores only.
        for (; n >= per64; n -= per64, d += 64) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 32), v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 48), v);
        }
        for (; n >= per16; n -= per16, d += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
        string_store(d, e, n);
        if constexpr (NonTemporal)
            _mm_sfence();
        return;
    }

    if (misalignment(d, 64) != 0) {
        if (const size_t m = misalignment(d, 16); m != 0) {
            // A dword fill at 4 bytes past a 16-byte boundary stores (16 - 4) / 4 = 3 elements
            // here. The cap at n keeps a short fill inside its buffer.
            const size_t k = smaller((16 - m) / size, n);
            string_store(d, e, k);
            d += k * size;
            n -= k;
        }
        // Aligned 16-byte steps up to the 64-byte line. If the count runs out first, the loops
        // below are skipped.
        for (; n >= per16 && misalignment(d, 64) != 0; n -= per16, d += 16)
            _mm_store_si128(reinterpret_cast<__m128i*>(d), v);
    }
    for (; n >= per64; n -= per64, d += 64) {
        for (size_t k = 0; k < 64; k += 16) {
            if constexpr (NonTemporal)
                _mm_stream_si128(reinterpret_cast<__m128i*>(d + k), v);
            else
                _mm_store_si128(reinterpret_cast<__m128i*>(d + k), v);
        }
    }
    for (; n >= per16; n -= per16, d += 16)
        _mm_store_si128(reinterpret_cast<__m128i*>(d), v);
    string_store(d, e, n);
    // Streaming stores are weakly ordered; the fence makes them visible before any store that
    // follows the fill.
    if constexpr (NonTemporal)
        _mm_sfence();
}

// Fast string stores; the first one only aligns the destination to a line.
template <class Element>
inline void fill_erms(void* pDst, uint32_t value, size_t n)
{
    constexpr size_t size = sizeof(Element);
    const auto e = static_cast<Element>(value);
    auto* d = static_cast<unsigned char*>(pDst);
    // The last condition guarantees that the alignment step, at most one line long, never exceeds
    // n.
    if (misalignment(d, 64) != 0 && misalignment(d, size) == 0 && n >= 64 / size) {
        // Words at 6 bytes past a line: (64 - 6) / 2 = 29 elements reach the next one.
        const size_t k = (64 - misalignment(d, 64)) / size;
        string_store(d, e, k);
        d += k * size;
        n -= k;
    }
    string_store(d, e, n);
}

} // namespace
