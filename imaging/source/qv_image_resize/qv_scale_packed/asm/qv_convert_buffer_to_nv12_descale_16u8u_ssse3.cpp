// The division descale of the whole-factor down-conversion, SSSE3 row: two
// buffer rows of sums into two NV12 luma rows and one chroma row, 16
// destination pixels a step. The sums are parted by a shuffle, widened,
// multiplied by the single-precision reciprocal, rounded by +0.5 and
// truncated exactly as the reference's scalar steps (no contraction), and
// written streaming when the pointers allow it.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_buffer_shuffles.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

inline uint8_t scalar(uint32_t v, float divisor)
{
    const uint32_t r = static_cast<uint32_t>(static_cast<float>(v) * divisor + 0.5f);
    return static_cast<uint8_t>(r > 255 ? 255 : r);
}

// Eight unsigned 16-bit sums to eight 32-bit results, in two halves.
inline __m128i scale8(__m128i x, __m128 divisor)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128 half = _mm_set1_ps(0.5f);
    // Zero-extending the words to 32 bits keeps sums of 32768 and more positive for the signed
    // integer-to-float conversion.
    const __m128i lo = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(x, zero)), divisor), half));
    const __m128i hi = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(x, zero)), divisor), half));
    // Saturates at 32767, so results above 255 stay above it and the later unsigned byte pack
    // turns them into 255.
    return _mm_packs_epi32(lo, hi);
}

inline bool on16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

} // namespace

QV_SCALE_BUFFER_ROW(qv_convert_buffer_to_nv12_descale_16u8u_sse3s_asm)
{
    const float divisorL = 1.0f / static_cast<float>(scaling);
    const float divisorC = 0.5f / static_cast<float>(scaling);
    const __m128 dl = _mm_set1_ps(divisorL), dc = _mm_set1_ps(divisorC);
    // The aligned load needs the table on a 16-byte boundary. The loop below relies on this
    // shuffle putting luma words in the low half and chroma words in the high half.
    const __m128i part = _mm_load_si128(
        reinterpret_cast<const __m128i*>(QuovantSoftware::image_scaling::convert_buffer::ShuffleConst[0].v));
    const uint32_t dstW = pDestination->format.Dimension(0).width;
    const ptrdiff_t ls = pDestination->planeStride[0];
    const auto* r0 = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    const uint8_t* r1 = r0 + pSource->planeStride[0];
    auto* l0 = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    uint8_t* l1 = l0 + ls;
    auto* c = static_cast<uint8_t*>(pDestination->pvPlane[1]);
    const auto* s0 = reinterpret_cast<const uint16_t*>(r0);
    const auto* s1 = reinterpret_cast<const uint16_t*>(r1);
    // x is an even destination pixel. Two pixels take four buffer words, Y U Y V, so x = 6 starts
    // at word 12; each row gives its own luma, while the chroma of both rows merges into one U and
    // one V.
    auto pair = [&](uint32_t x) {
        const uint16_t* a = s0 + 2 * x;
        const uint16_t* b = s1 + 2 * x;
        l0[x] = scalar(a[0], divisorL);
        l0[x + 1] = scalar(a[2], divisorL);
        l1[x] = scalar(b[0], divisorL);
        l1[x + 1] = scalar(b[2], divisorL);
        c[x] = scalar(uint32_t{a[1]} + b[1], divisorC);
        c[x + 1] = scalar(uint32_t{a[3]} + b[3], divisorC);
    };
    uint32_t x = 0;
    // Streaming stores fault on unaligned addresses. l1 needs no test of its own, being l0 plus a
    // stride that is a multiple of 16.
    bool stream = on16(l0) && on16(c) && ls % 16 == 0;
    if (!stream && (reinterpret_cast<uintptr_t>(l0) & 1) == 0 && (reinterpret_cast<uintptr_t>(c) & 1) == 0 &&
        ls % 16 == 0 && dstW >= 16) {
        // Scalar pairs bring l0 up to a boundary: an address 6 bytes past one takes five pairs,
        // leaving x = 10. Steps of two get there only from an even address, hence the parity test
        // above.
        for (; !on16(l0 + x) && x + 1 < dstW; x += 2)
            pair(x);
        // c advances by the same x, so it is aligned here only if it began at the same offset from
        // a boundary as l0; otherwise the loop uses unaligned stores.
        stream = on16(c + x);
    }
    for (; x + 16 <= dstW; x += 16) {
        // 16 pixels: 8 pairs, 64 bytes of each buffer row.
        const auto* a = reinterpret_cast<const __m128i*>(r0 + 4 * size_t{x});
        const auto* b = reinterpret_cast<const __m128i*>(r1 + 4 * size_t{x});
        __m128i pa[4], pb[4];
        for (int i = 0; i < 4; ++i) {
            pa[i] = _mm_shuffle_epi8(_mm_loadu_si128(a + i), part);
            pb[i] = _mm_shuffle_epi8(_mm_loadu_si128(b + i), part);
        }
        const __m128i ya = _mm_packus_epi16(scale8(_mm_unpacklo_epi64(pa[0], pa[1]), dl),
                                            scale8(_mm_unpacklo_epi64(pa[2], pa[3]), dl));
        const __m128i yb = _mm_packus_epi16(scale8(_mm_unpacklo_epi64(pb[0], pb[1]), dl),
                                            scale8(_mm_unpacklo_epi64(pb[2], pb[3]), dl));
        // The high halves alternate U and V, so adding the rows lane by lane keeps U with U; the
        // sum saturates at 65535 instead of wrapping.
        const __m128i c0 = _mm_adds_epu16(_mm_unpackhi_epi64(pa[0], pa[1]), _mm_unpackhi_epi64(pb[0], pb[1]));
        const __m128i c1 = _mm_adds_epu16(_mm_unpackhi_epi64(pa[2], pa[3]), _mm_unpackhi_epi64(pb[2], pb[3]));
        const __m128i uv = _mm_packus_epi16(scale8(c0, dc), scale8(c1, dc));
        if (stream) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(l0 + x), ya);
            _mm_stream_si128(reinterpret_cast<__m128i*>(l1 + x), yb);
            _mm_stream_si128(reinterpret_cast<__m128i*>(c + x), uv);
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(l0 + x), ya);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(l1 + x), yb);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c + x), uv);
        }
    }
    for (; x + 1 < dstW; x += 2)
        pair(x);
    // Streaming stores are weakly ordered; the fence puts them ahead of whatever is stored after
    // this call.
    _mm_sfence();
    // Moves the caller's descriptors past what was used, two buffer rows, two luma rows and one
    // chroma row, so a repeated call continues below.
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + 2 * pSource->planeStride[0];
    pDestination->pvPlane[0] = l0 + 2 * ls;
    pDestination->pvPlane[1] = c + pDestination->planeStride[1];
}
