// The scalar and narrow steps the whole-factor buffer rows of every
// instruction set take alike: the loads of a span's tail that read no byte
// past it, and the descales' one-pixel steps for what a vector step leaves.
// Each unit includes it under its own flags; everything sits in an unnamed
// namespace, so each unit holds its own copy and exports nothing of it.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
namespace qv_scale_buffer_steps {

inline __m128i load32(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

inline __m128i load64(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }

// The last 4, 8, 12 or 16 bytes of a span, and no byte past them.
inline __m128i load_tail(const uint8_t* p, size_t n)
{
    switch (n) {
    case 4: return load32(p);
    case 8: return load64(p);
    case 12: return _mm_unpacklo_epi64(load64(p), load32(p + 8));
    default: return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
}

// The division descale of one sum: times the single-precision reciprocal,
// plus 0.5, truncated and clamped to 255, as the reference's scalar step.
inline uint8_t scalar(uint32_t v, float divisor)
{
    const uint32_t r = static_cast<uint32_t>(static_cast<float>(v) * divisor + 0.5f);
    return static_cast<uint8_t>(r > 255 ? 255 : r);
}

// The shift descale's clamp of one shifted sum.
inline uint8_t clamp(uint32_t v) { return static_cast<uint8_t>(v > 255 ? 255 : v); }

} // namespace qv_scale_buffer_steps
} // namespace
