// The SSE2 steps of the NV12 and I420 to UYVY and YUY2 rows: chroma bytes
// of a pair (averaged on the odd row, (a + b + 1) >> 1 as pavgb rounds)
// interleaved U V, then interleaved with luma, chroma first for UYVY.
#pragma once

#include "qv_color_conversion/base/qv_store_choice.h"
#include "qv_color_conversion/qv_from_420/asm/qv_row_pairs.h"

#include <immintrin.h>

namespace {
namespace qv_from_420_rows {

// Turns 4:2:0 rows into packed 4:2:2 rows with SSE2, in steps of 32, 8 and 2 pixels that share one
// cursor. The conversion function picks the store kind once per call, and the row-pair driver then
// hands each output row to a walk that chooses among the steps by alignment and remaining width.
// Each step reads luma and chroma, averages two chroma rows on odd rows, writes, and moves the
// cursor on for the next. A fence closes the call.
template <bool Uyvy, bool Interleaved>
struct packed_sse2 {
    static constexpr uint32_t kMain = 32;
    static constexpr size_t kChromaStep = Interleaved ? 2 : 1;

    // Gives 8 pixels from the low or high half of both operands: chroma U0 V0 U1 V1 and luma Y0 Y1
    // Y2 Y3 become U0 Y0 V0 Y1 U1 Y2 V1 Y3 for UYVY.
    static __m128i mix(__m128i chroma, __m128i luma, bool high)
    {
        if (Uyvy)
            return high ? _mm_unpackhi_epi8(chroma, luma) : _mm_unpacklo_epi8(chroma, luma);
        return high ? _mm_unpackhi_epi8(luma, chroma) : _mm_unpacklo_epi8(luma, chroma);
    }

    template <bool Stream>
    static void put(uint8_t* d, __m128i x)
    {
        // The streaming store faults off a 16-byte boundary; walk_row passes Stream = true only
        // once its head steps have aligned the destination.
        if (Stream)
            _mm_stream_si128(reinterpret_cast<__m128i*>(d), x);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), x);
    }

    template <bool Odd>
    static void pair(cursor& c)
    {
        // The four numbers are the byte positions of U, V, Y0 and Y1 within the 4 output bytes.
        if (Uyvy)
            packed_pair<Odd, 0, 2, 1, 3, kChromaStep>(c);
        else
            packed_pair<Odd, 1, 3, 0, 2, kChromaStep>(c);
    }

    // U V pairs of n pixels' chroma (n/2 pairs) as bytes, averaged with the
    // next chroma row on the odd row.
    template <bool Odd>
    static __m128i pairs4(const cursor& c)
    {
        __m128i uv;
        if (Interleaved) {
            // Reads exactly the 8 chroma bytes that 8 pixels use, so a step at the end of a row
            // doesn't read past it.
            uv = _mm_cvtsi64_si128(static_cast<long long>(load64(c.u)));
            if (Odd)
                uv = _mm_avg_epu8(uv, _mm_cvtsi64_si128(static_cast<long long>(load64(c.u + c.uNext))));
        } else {
            __m128i u = _mm_cvtsi32_si128(static_cast<int>(load32(c.u)));
            __m128i v = _mm_cvtsi32_si128(static_cast<int>(load32(c.v)));
            if (Odd) {
                u = _mm_avg_epu8(u, _mm_cvtsi32_si128(static_cast<int>(load32(c.u + c.uNext))));
                v = _mm_avg_epu8(v, _mm_cvtsi32_si128(static_cast<int>(load32(c.v + c.vNext))));
            }
            uv = _mm_unpacklo_epi8(u, v);
        }
        return uv;
    }

    // Aligned requires the destination on 16 bytes. The 16 bytes written keep it there for the
    // next step.
    template <bool Odd, bool Aligned>
    static void step8(cursor& c)
    {
        const __m128i luma = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c.y));
        const __m128i out = mix(pairs4<Odd>(c), luma, false);
        if (Aligned)
            _mm_store_si128(reinterpret_cast<__m128i*>(c.d), out);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c.d), out);
        c.d += 16;
        c.y += 8;
        c.u += 4 * kChromaStep;
        // The vector steps don't read c.v when U and V are interleaved, but the pair step does, so
        // it must advance here too.
        c.v += 4 * kChromaStep;
    }

    // Inlined into the row walk, so that the cursor stays in registers.
    template <bool Odd, bool Stream>
    [[gnu::always_inline]] static void main(cursor& c)
    {
        _mm_prefetch(reinterpret_cast<const char*>(c.y + 256), _MM_HINT_NTA);
        const __m128i y0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.y));
        const __m128i y1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.y + 16));
        __m128i uv0, uv1;
        if (Interleaved) {
            uv0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.u));
            uv1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.u + 16));
            if (Odd) {
                uv0 = _mm_avg_epu8(uv0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.u + c.uNext)));
                uv1 = _mm_avg_epu8(uv1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.u + c.uNext + 16)));
            }
        } else {
            // With two planes, 16 bytes of each cover the 32 pixels; the unpacks put pairs 0 to 7
            // in uv0 and 8 to 15 in uv1, matching y0 and y1.
            __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.u));
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.v));
            if (Odd) {
                u = _mm_avg_epu8(u, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.u + c.uNext)));
                v = _mm_avg_epu8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.v + c.vNext)));
            }
            uv0 = _mm_unpacklo_epi8(u, v);
            uv1 = _mm_unpackhi_epi8(u, v);
        }
        put<Stream>(c.d, mix(uv0, y0, false));
        put<Stream>(c.d + 16, mix(uv0, y0, true));
        put<Stream>(c.d + 32, mix(uv1, y1, false));
        put<Stream>(c.d + 48, mix(uv1, y1, true));
        c.d += 64;
        c.y += 32;
        c.u += 16 * kChromaStep;
        c.v += 16 * kChromaStep;
    }
};

template <bool Uyvy, bool Interleaved>
void convert_packed_sse2(const IMAGE* d, const IMAGE* s)
{
    using Ops = packed_sse2<Uyvy, Interleaved>;
    const bool stream = qv_conversion_streams(d, s, false);
    // The cursor is taken by value, so a walk over one row leaves the driver's copy unmoved.
    drive_row_pairs(d, s, Interleaved, [stream](cursor c, uint32_t m) { walk_row<Ops, false>(c, m, stream); },
                    [stream](cursor c, uint32_t m) { walk_row<Ops, true>(c, m, stream); });
    // Streaming stores are weakly ordered; the fence makes them visible before any store that
    // follows the call.
    _mm_sfence();
}

} // namespace qv_from_420_rows
} // namespace
