// What the table-driven 1:1 to 3:1 reducer rows share, written once: the
// tables of one call, one record's four sums from its window, and the area
// recurrence that finishes a row from a record's carried weight. Each unit
// includes it under its own flags; everything sits in an unnamed namespace.
#pragma once

#include "qv_image_resize/qv_scale_pixel/qv_scale_pixel_rows.h"

#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>
#include <new>

namespace {
namespace qv_till3 {

// The increments and records of one call, freed on every way out. Present
// only when there are records and both allocations succeeded. C, the
// channels of the row served, is unused but for giving each row of a unit
// tables of its own: a constructor that two rows' calls share is compiled
// into each otherwise than a unit of one row compiled it.
template <int C>
struct TablesFor {
    int8_t* inc = nullptr;
    sse3s::const_t* rec = nullptr;
    TablesFor(size_t records)
    {
        if (records == 0)
            return;
        inc = new (std::nothrow) int8_t[records];
        rec = QuovantSoftware::qvAlloc<sse3s::const_t>(records, 64);
    }
    ~TablesFor()
    {
        QuovantSoftware::qvFree(rec);
        delete[] inc;
    }
    TablesFor(const TablesFor&) = delete;
    TablesFor& operator=(const TablesFor&) = delete;
    bool present() const { return inc && rec; }
};

// The tables of the packed 4:2:2 rows, one user in each of their units.
using Tables = TablesFor<0>;

inline __m128i load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i rec_lane(const sse3s::const_t* r, int i) { return _mm_load_si128(reinterpret_cast<const __m128i*>(r + i)); }

// The record's four sums from its 16-byte window, scaled as the reference
// does: times 1/S, plus 0.5, truncated (four 32-bit lanes).
inline __m128i record(const uint8_t* window, const sse3s::const_t* r, __m128 scale)
{
    const __m128i w = load16(window);
    const __m128i a = _mm_madd_epi16(_mm_shuffle_epi8(w, rec_lane(r, 0)), rec_lane(r, 2));
    const __m128i b = _mm_madd_epi16(_mm_shuffle_epi8(w, rec_lane(r, 1)), rec_lane(r, 3));
    const __m128 f = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_add_epi32(a, b)), scale), _mm_set1_ps(0.5f));
    return _mm_cvttps_epi32(f);
}

inline uint32_t bytes4(__m128i v)
{
    const __m128i p = _mm_packs_epi32(v, v);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(p, p)));
}

inline __m128i bytes16(__m128i v0, __m128i v1, __m128i v2, __m128i v3)
{
    return _mm_packus_epi16(_mm_packs_epi32(v0, v1), _mm_packs_epi32(v2, v3));
}

inline void store4(uint8_t* p, uint32_t v) { __builtin_memcpy(p, &v, 4); }


// The area recurrence of C-channel pixels from destination pixel x on: pix
// is the source pixel that holds the carried weight c (pixel 0 with c = D at
// a row start). Reads only pixels of the span.
template <int C>
inline void recurrence(uint8_t* out, const uint8_t* pix, uint32_t x, uint32_t D, uint32_t S, uint32_t c,
                       float scale)
{
    for (; x < D; ++x) {
        int acc[C];
        for (int ch = 0; ch < C; ++ch)
            acc[ch] = static_cast<int>(c) * pix[ch];
        uint32_t sum = c;
        while (sum < S) {
            pix += C;
            sum += D;
            for (int ch = 0; ch < C; ++ch)
                acc[ch] += static_cast<int>(D) * pix[ch];
        }
        const uint32_t over = sum - S;
        for (int ch = 0; ch < C; ++ch) {
            const int carry = pix[ch] * static_cast<int>(over);
            const float scaled = static_cast<float>(acc[ch] - carry) * scale;
            const int value = static_cast<int>(scaled + 0.5f);
            out[C * x + ch] = static_cast<uint8_t>(value >= 256 ? 255 : value);
        }
        c = over;
    }
}

// The first n records (n <= count) whose 16-byte windows lie inside a row of
// rowBytes bytes; windows only move forward, so the rest do not.
inline uint32_t inside(const int8_t* inc, uint32_t count, uint32_t rowBytes)
{
    uint32_t pos = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (pos + 16 > rowBytes)
            return i;
        pos += static_cast<uint32_t>(static_cast<uint8_t>(inc[i]));
    }
    return count;
}

} // namespace qv_till3
} // namespace
