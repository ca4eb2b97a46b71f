// The shift descale of the whole-factor down-conversion, SSSE3 row: two
// buffer rows of sums into two NV12 luma rows and one chroma row, eight
// destination pixels a step; the luma and chroma sums are parted by
// shuffles, rounded, shifted and clamped to 255 in 16-bit lanes.
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

inline __m128i part(__m128i lo, __m128i hi, __m128i pattern)
{
    // The -1 entries of the patterns zero the upper halves; joining the low halves with lo first
    // keeps the eight words in pixel order.
    return _mm_unpacklo_epi64(_mm_shuffle_epi8(lo, pattern), _mm_shuffle_epi8(hi, pattern));
}

// min(x, 255) on unsigned 16-bit lanes, then bytes.
inline __m128i to_bytes(__m128i x)
{
    // The saturating subtraction yields the excess over 255: 300 - 45 = 255, while 200 - 0 = 200.
    // Clamping has to come first because the pack reads its words as signed and would turn 32768
    // and more into 0.
    const __m128i clamped = _mm_sub_epi16(x, _mm_subs_epu16(x, _mm_set1_epi16(255)));
    return _mm_packus_epi16(clamped, clamped);
}

inline uint8_t clamp(uint32_t v) { return static_cast<uint8_t>(v > 255 ? 255 : v); }

} // namespace

QV_SCALE_BUFFER_ROW(qv_convert_buffer_to_nv12_descale_log2_16u8u_sse3s_asm)
{
    // Becomes log2 of scaling: 8 gives a shift of 3 and a round of 4. A scaling of 1 gives 0 for
    // both, so luma sums are only clamped.
    uint32_t scale = 0;
    for (uint32_t s = scaling; s > 1; s >>= 1)
        ++scale;
    const uint32_t round = scaling >> 1;
    const uint32_t dstW = pDestination->format.Dimension(0).width;
    const auto* r0 = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    const uint8_t* r1 = r0 + pSource->planeStride[0];
    auto* l0 = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    uint8_t* l1 = l0 + pDestination->planeStride[0];
    auto* c = static_cast<uint8_t*>(pDestination->pvPlane[1]);
    // Each pair holds {Y(2q), U, Y(2q + 1), V}: luma the even lanes, chroma the odd.
    const __m128i lumaLanes = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i chromaLanes = _mm_setr_epi8(2, 3, 6, 7, 10, 11, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i roundL = _mm_set1_epi16(static_cast<int16_t>(round));
    // A chroma sum spans two rows, so its divisor is 2 * scaling: for 8 that is (sum + 8) >> 4.
    const __m128i roundC = _mm_set1_epi16(static_cast<int16_t>(2 * round));
    const __m128i shiftL = _mm_cvtsi32_si128(static_cast<int>(scale));
    const __m128i shiftC = _mm_cvtsi32_si128(static_cast<int>(scale + 1));
    uint32_t x = 0;
    for (; x + 8 <= dstW; x += 8) {
        const auto* a = reinterpret_cast<const __m128i*>(r0 + 4 * size_t{x});
        const auto* b = reinterpret_cast<const __m128i*>(r1 + 4 * size_t{x});
        // Aligned loads: both buffer rows must start on a 16-byte boundary, which the 32-byte
        // steps then keep.
        const __m128i a0 = _mm_load_si128(a), a1 = _mm_load_si128(a + 1);
        const __m128i b0 = _mm_load_si128(b), b1 = _mm_load_si128(b + 1);
        const __m128i ya = _mm_srl_epi16(_mm_add_epi16(part(a0, a1, lumaLanes), roundL), shiftL);
        const __m128i yb = _mm_srl_epi16(_mm_add_epi16(part(b0, b1, lumaLanes), roundL), shiftL);
        // These 16-bit adds wrap, so the sums of both rows plus the rounding must stay below
        // 65536: at scaling 128, with row sums up to 128 * 255, 65280 + 128 = 65408 still fits.
        const __m128i uv = _mm_srl_epi16(
            _mm_add_epi16(_mm_add_epi16(part(a0, a1, chromaLanes), part(b0, b1, chromaLanes)), roundC), shiftC);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(l0 + x), to_bytes(ya));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(l1 + x), to_bytes(yb));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(c + x), to_bytes(uv));
    }
    const auto* s0 = reinterpret_cast<const uint16_t*>(r0);
    const auto* s1 = reinterpret_cast<const uint16_t*>(r1);
    // Leftover pairs use the same rounding in 32-bit arithmetic; testing x + 1 keeps both writes
    // of a pair inside the row.
    for (; x + 1 < dstW; x += 2) {
        const uint16_t* a = s0 + 2 * x;
        const uint16_t* b = s1 + 2 * x;
        l0[x] = clamp((a[0] + round) >> scale);
        l0[x + 1] = clamp((a[2] + round) >> scale);
        l1[x] = clamp((b[0] + round) >> scale);
        l1[x + 1] = clamp((b[2] + round) >> scale);
        c[x] = clamp((uint32_t{a[1]} + b[1] + 2 * round) >> (scale + 1));
        c[x + 1] = clamp((uint32_t{a[3]} + b[3] + 2 * round) >> (scale + 1));
    }
    // The descriptors themselves are advanced, chroma by one row against two of luma, so the next
    // call starts at the following row pair.
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + 2 * pSource->planeStride[0];
    pDestination->pvPlane[0] = l0 + 2 * pDestination->planeStride[0];
    pDestination->pvPlane[1] = c + pDestination->planeStride[1];
}
