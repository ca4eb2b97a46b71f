// BGRX to BGR, SSSE3 row: 64 source bytes a step, the fourth bytes dropped
// by shuffles and the 48 left joined into three vectors streamed to
// 16-byte aligned destination lines; heads and tails touch nothing past
// the row's bytes.
#include "qv_color_conversion/qv_bgr_repack/qv_bgr_repack_rows.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

bool on(const unsigned char* p, uintptr_t bytes)
{
    return (reinterpret_cast<uintptr_t>(p) & (bytes - 1)) == 0;
}

void one(unsigned char*& d, const unsigned char*& s)
{
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    d += 3;
    s += 4;
}

// 8 source bytes, 6 destination bytes.
void two(unsigned char*& d, const unsigned char*& s, __m128i pack)
{
    const __m128i v = _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)), pack);
    const uint32_t lo = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
    const uint16_t hi = static_cast<uint16_t>(_mm_extract_epi16(v, 2));
    std::memcpy(d, &lo, 4);
    std::memcpy(d + 4, &hi, 2);
    d += 6;
    s += 8;
}

void sixteen(unsigned char*& d, const unsigned char*& s, __m128i pack)
{
    _mm_prefetch(reinterpret_cast<const char*>(s + 192), _MM_HINT_NTA);
    __m128i v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * i)), pack);
    auto* p = reinterpret_cast<__m128i*>(d);
    _mm_stream_si128(p, _mm_or_si128(v[0], _mm_slli_si128(v[1], 12)));
    _mm_stream_si128(p + 1, _mm_or_si128(_mm_srli_si128(v[1], 4), _mm_slli_si128(v[2], 8)));
    _mm_stream_si128(p + 2, _mm_or_si128(_mm_srli_si128(v[2], 8), _mm_slli_si128(v[3], 4)));
    d += 48;
    s += 64;
}

void row(unsigned char* d, const unsigned char* s, uint32_t n, __m128i pack)
{
    if (!on(d, 16) && n >= 16) {
        // An odd start takes one pixel; 6-byte steps then reach any even
        // start's line within 7, so at most 15 pixels in all.
        if (!on(d, 2))
            one(d, s), n -= 1;
        while (!on(d, 16))
            two(d, s, pack), n -= 2;
    }
    if (on(d, 16))
        for (; n >= 16; n -= 16)
            sixteen(d, s, pack);
    for (; n >= 2; n -= 2)
        two(d, s, pack);
    if (n)
        one(d, s);
}

} // namespace

void qv_convert_bgrx_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const qvSize size = pDestination->format.Dimension(0);
    if (size.width != 0 && size.height != 0) {
        const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
        auto* d = static_cast<unsigned char*>(pDestination->pvPlane[0]);
        auto* s = static_cast<const unsigned char*>(pSource->pvPlane[0]);
        // Rows are independent: walked the way the source's memory ascends,
        // since a cold source read row by row downwards leaves the hardware
        // prefetcher behind at the start of every row.
        const bool upwards = pSource->planeStride[0] < 0;
        for (uint32_t i = 0; i < size.height; ++i) {
            const uint32_t y = upwards ? size.height - 1 - i : i;
            row(d + ptrdiff_t{y} * pDestination->planeStride[0], s + ptrdiff_t{y} * pSource->planeStride[0], size.width,
                pack);
        }
    }
    _mm_sfence();
}
