// The SSE2 I420 to Y16 and Y16X rows: whole 16-pixel blocks only (the
// wrapper sees to the width), streaming stores when the destination row is
// on 16 bytes, else ordinary ones; the path is chosen once per row.
#pragma once

#include "qv_color_conversion/qv_from_420/asm/qv_row_pairs.h"

#include <immintrin.h>

#include <type_traits>

namespace {
namespace qv_from_420_rows {

template <bool Alpha, bool Odd, bool Stream>
void block_row(cursor c, uint32_t m)
{
    const auto put = [](uint8_t* d, __m128i x) {
        if (Stream)
            _mm_stream_si128(reinterpret_cast<__m128i*>(d), x);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), x);
    };
    for (; m >= 16; m -= 16) {
        _mm_prefetch(reinterpret_cast<const char*>(c.y + 256), _MM_HINT_NTA);
        _mm_prefetch(reinterpret_cast<const char*>(c.u + 256), _MM_HINT_NTA);
        _mm_prefetch(reinterpret_cast<const char*>(c.v + 256), _MM_HINT_NTA);
        __m128i u = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c.u));
        __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c.v));
        if (Odd) {
            u = _mm_avg_epu8(u, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c.u + c.uNext)));
            v = _mm_avg_epu8(v, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c.v + c.vNext)));
        }
        put(c.d, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.y)));
        if (Alpha)
            put(c.d + 16, _mm_set1_epi8(-1));
        put(c.d + (Alpha ? 32 : 16), _mm_unpacklo_epi64(u, v));
        c.d += Alpha ? 48 : 32;
        c.y += 16;
        c.u += 8;
        c.v += 8;
    }
}

template <bool Alpha, bool Odd>
void block_row_any(cursor c, uint32_t m)
{
    if (on<16>(c.d))
        block_row<Alpha, Odd, true>(c, m);
    else
        block_row<Alpha, Odd, false>(c, m);
}

template <bool Alpha>
void convert_blocks_sse2(const IMAGE* d, const IMAGE* s)
{
    using row = void (*)(cursor, uint32_t);
    drive_row_pairs<row, row, std::bool_constant<Alpha>>(d, s, false, &block_row_any<Alpha, false>,
                                                          &block_row_any<Alpha, true>);
    _mm_sfence();
}

} // namespace qv_from_420_rows
} // namespace
