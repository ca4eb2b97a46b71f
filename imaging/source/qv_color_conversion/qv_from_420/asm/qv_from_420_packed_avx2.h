// The AVX2 main step of the NV12 and I420 to UYVY and YUY2 rows: 64 pixels,
// 128 bytes out. The 64-bit quarters of each 32-byte operand go in the order
// 0, 2, 1, 3 before the in-lane interleaves, so that the results come out in
// pixel order. The smaller steps are the SSE2 ones, VEX-encoded here.
#pragma once

#include "qv_color_conversion/qv_from_420/asm/qv_from_420_packed_sse2.h"

#include <immintrin.h>

namespace {
namespace qv_from_420_rows {

template <bool Uyvy, bool Interleaved>
struct packed_avx2 : packed_sse2<Uyvy, Interleaved> {
    using base = packed_sse2<Uyvy, Interleaved>;
    static constexpr uint32_t kMain = 64;
    static constexpr size_t kChromaStep = base::kChromaStep;

    static __m256i quarters(__m256i x) { return _mm256_permute4x64_epi64(x, 0xD8); }

    template <bool Stream>
    static void put(uint8_t* d, __m256i x)
    {
        if (Stream)
            _mm256_stream_si256(reinterpret_cast<__m256i*>(d), x);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), x);
    }

    // 32 pixels from 16 U V pairs in pixel order and 32 luma bytes.
    template <bool Stream>
    static void put32(uint8_t* d, __m256i uv, __m256i luma)
    {
        const __m256i c = quarters(uv), l = quarters(luma);
        if (Uyvy) {
            put<Stream>(d, _mm256_unpacklo_epi8(c, l));
            put<Stream>(d + 32, _mm256_unpackhi_epi8(c, l));
        } else {
            put<Stream>(d, _mm256_unpacklo_epi8(l, c));
            put<Stream>(d + 32, _mm256_unpackhi_epi8(l, c));
        }
    }

    static __m256i load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

    // Inlined into the row walk, so that the cursor stays in registers.
    template <bool Odd, bool Stream>
    [[gnu::always_inline]] static void main(cursor& c)
    {
        _mm_prefetch(reinterpret_cast<const char*>(c.y + 256), _MM_HINT_NTA);
        const __m256i y0 = load(c.y), y1 = load(c.y + 32);
        __m256i uv0, uv1;
        if (Interleaved) {
            uv0 = load(c.u);
            uv1 = load(c.u + 32);
            if (Odd) {
                uv0 = _mm256_avg_epu8(uv0, load(c.u + c.uNext));
                uv1 = _mm256_avg_epu8(uv1, load(c.u + c.uNext + 32));
            }
        } else {
            __m256i u = load(c.u), v = load(c.v);
            if (Odd) {
                u = _mm256_avg_epu8(u, load(c.u + c.uNext));
                v = _mm256_avg_epu8(v, load(c.v + c.vNext));
            }
            u = quarters(u);
            v = quarters(v);
            uv0 = _mm256_unpacklo_epi8(u, v);
            uv1 = _mm256_unpackhi_epi8(u, v);
        }
        put32<Stream>(c.d, uv0, y0);
        put32<Stream>(c.d + 64, uv1, y1);
        c.d += 128;
        c.y += 64;
        c.u += 32 * kChromaStep;
        c.v += 32 * kChromaStep;
    }
};

template <bool Uyvy, bool Interleaved>
void convert_packed_avx2(const IMAGE* d, const IMAGE* s)
{
    using Ops = packed_avx2<Uyvy, Interleaved>;
    const bool stream = qv_conversion_streams(d, s, false);
    drive_row_pairs(d, s, Interleaved, [stream](cursor c, uint32_t m) { walk_row<Ops, false>(c, m, stream); },
                    [stream](cursor c, uint32_t m) { walk_row<Ops, true>(c, m, stream); });
    _mm_sfence();
    _mm256_zeroupper();
}

} // namespace qv_from_420_rows
} // namespace
