// The SSE2 DV12 rows: V sited on the upper row of a pair and U on the
// lower, so the row between two chroma rows takes U from the upper chroma
// row and the mean for V, and the next one the mean for U and V from the
// lower chroma row; the even and odd bytes of the two operands are merged
// with word masks. The path (aligned with streaming stores, or unaligned)
// is chosen once per call; rows are whole 16-pixel steps.
#pragma once

#include "qv_color_conversion/qv_from_420/asm/qv_row_pairs.h"

#include <immintrin.h>
#include <type_traits>

namespace {
namespace qv_from_420_rows {

enum class dv12_out : uint8_t { uyvy, yuy2, yvyu, y16 };
enum class dv12_row : uint8_t { plain, v_mean, u_mean };

template <dv12_out Out, dv12_row Row, bool Stream>
void dv12_row_sse2(uint8_t* d, const uint8_t* y, const uint8_t* a, const uint8_t* b, uint32_t w)
{
    const auto put = [](uint8_t* p, __m128i x) {
        if (Stream)
            _mm_stream_si128(reinterpret_cast<__m128i*>(p), x);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x);
    };
    const __m128i low = _mm_set1_epi16(0x00FF), high = _mm_set1_epi16(static_cast<short>(0xFF00));
    for (uint32_t x = 0; x + 16 <= w; x += 16, d += 32, y += 16, a += 16, b += 16) {
        _mm_prefetch(reinterpret_cast<const char*>(y + 256), _MM_HINT_NTA);
        const __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
        __m128i uv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        if (Row != dv12_row::plain) {
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
            const __m128i mean = _mm_avg_epu8(uv, next);
            uv = Row == dv12_row::v_mean ? _mm_or_si128(_mm_and_si128(uv, low), _mm_and_si128(mean, high))
                                         : _mm_or_si128(_mm_and_si128(mean, low), _mm_and_si128(next, high));
        }
        if (Out == dv12_out::y16) {
            put(d, luma);
            put(d + 16, _mm_packus_epi16(_mm_and_si128(uv, low), _mm_srli_epi16(uv, 8)));
        } else if (Out == dv12_out::uyvy) {
            put(d, _mm_unpacklo_epi8(uv, luma));
            put(d + 16, _mm_unpackhi_epi8(uv, luma));
        } else {
            if (Out == dv12_out::yvyu)
                uv = _mm_or_si128(_mm_slli_epi16(uv, 8), _mm_srli_epi16(uv, 8));
            put(d, _mm_unpacklo_epi8(luma, uv));
            put(d + 16, _mm_unpackhi_epi8(luma, uv));
        }
    }
}

template <dv12_out Out, bool Stream>
void dv12_rows(const IMAGE* d, const IMAGE* s)
{
    const uint32_t w = d->format.dimension.width, h = d->format.dimension.height;
    const auto row = [&](auto kind, uint32_t r, uint32_t ka, uint32_t kb) {
        dv12_row_sse2<Out, decltype(kind)::value, Stream>(plane_row(d, 0, r), plane_row(s, 0, r), plane_row(s, 1, ka),
                                                          plane_row(s, 1, kb), w);
    };
    using plain = std::integral_constant<dv12_row, dv12_row::plain>;
    using v_mean = std::integral_constant<dv12_row, dv12_row::v_mean>;
    using u_mean = std::integral_constant<dv12_row, dv12_row::u_mean>;
    row(plain{}, 0, 0, 0);
    uint32_t k = 0;
    for (uint32_t n = h - 2; n != 0; n -= 2, ++k) {
        row(v_mean{}, 2 * k + 1, k, k + 1);
        row(u_mean{}, 2 * k + 2, k, k + 1);
    }
    row(plain{}, h - 1, h / 2 - 1, h / 2 - 1);
}

template <dv12_out Out>
void convert_dv12_sse2(const IMAGE* d, const IMAGE* s)
{
    const uint32_t w = d->format.dimension.width;
    if (d->format.dimension.height != 0) {
        const bool aligned = on<16>(d->pvPlane[0]) && on<16>(s->pvPlane[0]) && on<16>(s->pvPlane[1]) &&
                             s->planeStride[1] % 16 == 0 && (d->planeStride[0] - 2 * ptrdiff_t{w}) % 16 == 0 &&
                             (s->planeStride[0] - ptrdiff_t{w}) % 16 == 0;
        if (aligned)
            dv12_rows<Out, true>(d, s);
        else
            dv12_rows<Out, false>(d, s);
    }
    _mm_sfence();
}

} // namespace qv_from_420_rows
} // namespace
