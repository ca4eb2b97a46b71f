// Row qv_blend_xyzy_to_xyzy_by_plane_8u_avx512bwvl_asm: 32 pixels a step,
// masks per pixel (one 16-bit element of the buffer, one alpha byte), so a
// masked step touches only the row's pixels. A row on 4 bytes takes one
// masked step up to its line, then aligned 64-byte steps; any other row
// unaligned ones; the 1 to 31 pixels left go in one masked step.
#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_rows.h"

#include "qv_color_conversion/qv_mixing_buffer_layout.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

using qv_packed_422::order;


struct blend {
    __m512i reorder, lowPixels, highPixels, one;

    blend(order from, order to)
        : reorder(_mm512_broadcast_i32x4(_mm_loadu_si128(
              reinterpret_cast<const __m128i*>(qv_packed_422::reorder_pattern(from, to).bytes)))),
          lowPixels(spread(0)), highPixels(spread(16)), one(_mm512_set1_epi16(1))
    {
    }

    // Word j of a register of 32 buffer bytes takes the alpha of pixel
    // first + j / 2.
    static __m512i spread(int first)
    {
        alignas(64) uint16_t w[32];
        for (int j = 0; j < 32; ++j)
            w[j] = static_cast<uint16_t>(first + j / 2);
        return _mm512_load_si512(w);
    }

    // Alpha 0 weighs 0, any other alpha a + 1.
    __m512i weight(__m512i a) const { return _mm512_maskz_add_epi16(_mm512_test_epi16_mask(a, a), a, one); }

    static __m512i fade(__m512i d, __m512i s, __m512i w)
    {
        return _mm512_adds_epi16(d, _mm512_mulhrs_epi16(_mm512_slli_epi16(_mm512_sub_epi16(s, d), 7), w));
    }

    template <bool Aligned>
    void step(uint8_t* d, const uint8_t* s, const uint8_t* a, __mmask32 m) const
    {
        const __m512i dv = _mm512_maskz_loadu_epi16(m, d);
        const __m512i sv = _mm512_shuffle_epi8(_mm512_maskz_loadu_epi16(m, s), reorder);
        const __m512i aw = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(m, a));
        const __m512i lo = fade(_mm512_cvtepu8_epi16(_mm512_castsi512_si256(dv)),
                                _mm512_cvtepu8_epi16(_mm512_castsi512_si256(sv)),
                                weight(_mm512_permutexvar_epi16(lowPixels, aw)));
        const __m512i hi = fade(_mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(dv, 1)),
                                _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(sv, 1)),
                                weight(_mm512_permutexvar_epi16(highPixels, aw)));
        const __m512i r = _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtusepi16_epi8(lo)),
                                             _mm512_cvtusepi16_epi8(hi), 1);
        if constexpr (Aligned)
            _mm512_store_si512(d, r);
        else
            _mm512_mask_storeu_epi16(d, m, r);
    }

    void row(uint8_t* d, const uint8_t* s, const uint8_t* a, uint32_t n) const
    {
        const auto advance = [&](uint32_t pixels) {
            d += 2 * size_t{pixels};
            s += 2 * size_t{pixels};
            a += pixels;
            n -= pixels;
        };
        if ((reinterpret_cast<uintptr_t>(d) & 3) == 0) {
            const uint32_t head = static_cast<uint32_t>((64 - (reinterpret_cast<uintptr_t>(d) & 63)) & 63) / 2;
            if (head != 0 && n >= head) {
                step<false>(d, s, a, static_cast<__mmask32>((1u << head) - 1));
                advance(head);
            }
            if ((reinterpret_cast<uintptr_t>(d) & 63) == 0)
                while (n >= 32) {
                    step<true>(d, s, a, ~__mmask32{0});
                    advance(32);
                }
        }
        while (n >= 32) {
            step<false>(d, s, a, ~__mmask32{0});
            advance(32);
        }
        if (n != 0)
            step<false>(d, s, a, static_cast<__mmask32>((1u << n) - 1));
    }
};

} // namespace

namespace qv_blend_xyzy_to_xyzy_by_plane_8u_namespace {
void qv_blend_xyzy_to_xyzy_by_plane_8u_avx512bwvl_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const order to = pDestination->format.colorFormat == QV_FORMAT_UYVY ? qv_packed_422::kUYVY : qv_packed_422::kYUY2;
    const blend b(qv_packed_422::order_of(pSource->format.colorFormat), to);
    const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
    auto* d = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    const auto* s = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    const auto* a = static_cast<const uint8_t*>(pSource->pvPlane[ALPHA_PLANE]);
    for (uint32_t y = 0; y < height; ++y) {
        b.row(d, s, a, width);
        d += pDestination->planeStride[0];
        s += pSource->planeStride[0];
        a += pSource->planeStride[ALPHA_PLANE];
    }
}
}
