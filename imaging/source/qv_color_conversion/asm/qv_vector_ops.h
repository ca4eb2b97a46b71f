// Loads and stores of one vector width for the conversion rows, so that the
// streaming row loop's steps read alike at every width. Unnamed namespace:
// each instruction-set unit compiles its own copy (see
// qv_streaming_row_loop.h).
#pragma once

#include <immintrin.h>

namespace {
namespace qv_vectors {

struct v128 {
    using type = __m128i;
    static constexpr int kBytes = 16;
    template <bool Aligned>
    static type load(const unsigned char* p)
    {
        if constexpr (Aligned)
            return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
        else
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    template <bool Stream>
    static void store(unsigned char* p, type v)
    {
        if constexpr (Stream)
            _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    }
};

#ifdef __AVX2__
struct v256 {
    using type = __m256i;
    static constexpr int kBytes = 32;
    template <bool Aligned>
    static type load(const unsigned char* p)
    {
        if constexpr (Aligned)
            return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
        else
            return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    template <bool Stream>
    static void store(unsigned char* p, type v)
    {
        if constexpr (Stream)
            _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    }
};
#endif

} // namespace qv_vectors
} // namespace
