// The SSSE3 rows of the BGR and BGRX repacking (BGR to BGRX with 255 as the
// fourth byte, and back). One unit holds an instruction set's rows: its name
// gives them their compiler options; each row's own steps sit in a namespace
// of its name, which the row opens.

#include "qv_color_conversion/qv_bgr_repack/qv_bgr_repack_rows.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

// What both rows take alike: the alignment test, and the walk of every row
// of the image through row(d, s, width), then the fence for the streaming
// stores. Rows are independent: walked the way the source's memory ascends,
// since a cold source read row by row downwards leaves the hardware
// prefetcher behind at the start of every row. The walk is always inlined:
// as a plain inline function it left one row's code otherwise than that
// row's own loop.
namespace {

bool on(const unsigned char* p, uintptr_t bytes)
{
    return (reinterpret_cast<uintptr_t>(p) & (bytes - 1)) == 0;
}

template <class Row>
[[gnu::always_inline]] inline void ssse3_rows(const IMAGE* pDestination, const IMAGE* pSource, Row row)
{
    const qvSize size = pDestination->format.Dimension(0);
    if (size.width != 0 && size.height != 0) {
        auto* d = static_cast<unsigned char*>(pDestination->pvPlane[0]);
        auto* s = static_cast<const unsigned char*>(pSource->pvPlane[0]);
        const bool upwards = pSource->planeStride[0] < 0;
        for (uint32_t i = 0; i < size.height; ++i) {
            const uint32_t y = upwards ? size.height - 1 - i : i;
            row(d + ptrdiff_t{y} * pDestination->planeStride[0], s + ptrdiff_t{y} * pSource->planeStride[0],
                size.width);
        }
    }
    _mm_sfence();
}
} // namespace

// BGR to BGRX, SSSE3 row: 48 source bytes a step, one shuffle spreading
// each four pixels over 16 bytes and an OR setting the fourth bytes.
// Destination rows that can reach a 64-byte line stream into whole lines;
// heads and tails touch nothing past the row's bytes.
namespace {
namespace convert_bgr_to_bgrx_8u {

struct consts {
    __m128i spread, opaque;
};

void one(unsigned char*& d, const unsigned char*& s)
{
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    d[3] = 255;
    d += 4;
    s += 3;
}

// 6 source bytes, one 8-byte store.
void two(unsigned char*& d, const unsigned char*& s, const consts& k)
{
    uint32_t lo;
    uint16_t hi;
    std::memcpy(&lo, s, 4);
    std::memcpy(&hi, s + 4, 2);
    const __m128i w = _mm_insert_epi16(_mm_cvtsi32_si128(static_cast<int>(lo)), hi, 2);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_or_si128(_mm_shuffle_epi8(w, k.spread), k.opaque));
    d += 8;
    s += 6;
}

// 12 source bytes (never 16: the row may end there), one 16-byte store.
template <bool Aligned>
void four(unsigned char*& d, const unsigned char*& s, const consts& k)
{
    uint32_t hi;
    std::memcpy(&hi, s + 8, 4);
    const __m128i v = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)),
                                         _mm_cvtsi32_si128(static_cast<int>(hi)));
    const __m128i out = _mm_or_si128(_mm_shuffle_epi8(v, k.spread), k.opaque);
    if constexpr (Aligned)
        _mm_store_si128(reinterpret_cast<__m128i*>(d), out);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
    d += 16;
    s += 12;
}

template <bool Stream>
void sixteen(unsigned char*& d, const unsigned char*& s, const consts& k)
{
    _mm_prefetch(reinterpret_cast<const char*>(s + 192), _MM_HINT_NTA);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
    const __m128i out[4] = {
        _mm_or_si128(_mm_shuffle_epi8(a, k.spread), k.opaque),
        _mm_or_si128(_mm_shuffle_epi8(_mm_alignr_epi8(b, a, 12), k.spread), k.opaque),
        _mm_or_si128(_mm_shuffle_epi8(_mm_alignr_epi8(c, b, 8), k.spread), k.opaque),
        _mm_or_si128(_mm_shuffle_epi8(_mm_srli_si128(c, 4), k.spread), k.opaque),
    };
    for (int i = 0; i < 4; ++i) {
        auto* p = reinterpret_cast<__m128i*>(d + 16 * i);
        if constexpr (Stream)
            _mm_stream_si128(p, out[i]);
        else
            _mm_storeu_si128(p, out[i]);
    }
    d += 64;
    s += 48;
}

void row(unsigned char* d, const unsigned char* s, uint32_t n, const consts& k)
{
    bool stream = on(d, 64);
    if (!stream && on(d, 4) && n >= 16) {
        // At most 1 + 2 + 12 pixels bring the destination to a line.
        if (!on(d, 8))
            one(d, s), n -= 1;
        if (!on(d, 16))
            two(d, s, k), n -= 2;
        while (!on(d, 64))
            four<true>(d, s, k), n -= 4;
        stream = true;
    }
    if (stream)
        for (; n >= 16; n -= 16)
            sixteen<true>(d, s, k);
    else
        for (; n >= 16; n -= 16)
            sixteen<false>(d, s, k);
    for (; n >= 4; n -= 4)
        four<false>(d, s, k);
    if (n >= 2)
        two(d, s, k), n -= 2;
    if (n)
        one(d, s);
}

} // namespace convert_bgr_to_bgrx_8u
} // namespace

void qv_convert_bgr_to_bgrx_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace convert_bgr_to_bgrx_8u;
    const consts k{_mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1),
                   _mm_set1_epi32(static_cast<int>(0xFF000000u))};
    ssse3_rows(pDestination, pSource, [&k](unsigned char* d, const unsigned char* s, uint32_t n) { row(d, s, n, k); });
}

// BGRX to BGR, SSSE3 row: 64 source bytes a step, the fourth bytes dropped
// by shuffles and the 48 left joined into three vectors streamed to
// 16-byte aligned destination lines; heads and tails touch nothing past
// the row's bytes.
namespace {
namespace convert_bgrx_to_bgr_8u {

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

} // namespace convert_bgrx_to_bgr_8u
} // namespace

void qv_convert_bgrx_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace convert_bgrx_to_bgr_8u;
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    ssse3_rows(pDestination, pSource,
               [pack](unsigned char* d, const unsigned char* s, uint32_t n) { row(d, s, n, pack); });
}
