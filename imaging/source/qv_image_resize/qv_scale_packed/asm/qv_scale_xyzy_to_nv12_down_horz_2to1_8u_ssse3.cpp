// Packed 4:2:2 into NV12 at half width, SSSE3 row: per 16 source bytes a
// shuffle puts the eight luma bytes low and the chroma bytes (U U V V per
// two pairs) high, one multiply-add with ones sums the neighbours, luma is
// halved rounding up and the two rows' chroma sums are quartered rounding up
// by a rounding multiply with 0x2000. 16 destination pixels a step; the last
// step moves back to end at the row end (it rewrites equal values).
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

alignas(16) constexpr int8_t kGather[3][16] = {
    {1, 3, 5, 7, 9, 11, 13, 15, 0, 4, 2, 6, 8, 12, 10, 14}, // UYVY
    {0, 2, 4, 6, 8, 10, 12, 14, 1, 5, 3, 7, 9, 13, 11, 15}, // YUY2
    {0, 2, 4, 6, 8, 10, 12, 14, 3, 7, 1, 5, 11, 15, 9, 13}, // YVYU
};

inline __m128i sums(const uint8_t* p, __m128i gather)
{
    const __m128i v = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), gather);
    return _mm_maddubs_epi16(v, _mm_set1_epi8(1));
}

// 16 destination pixels of both rows from 64 source bytes of each.
inline void step16(const uint8_t* s0, const uint8_t* s1, uint8_t* l0, uint8_t* l1, uint8_t* c, __m128i gather)
{
    __m128i luma[2][2], chroma[2][2];
    for (int r = 0; r < 2; ++r) {
        const uint8_t* s = r ? s1 : s0;
        for (int h = 0; h < 2; ++h) {
            const __m128i a = sums(s + 32 * h, gather), b = sums(s + 32 * h + 16, gather);
            luma[r][h] = _mm_avg_epu16(_mm_unpacklo_epi64(a, b), _mm_setzero_si128());
            chroma[r][h] = _mm_unpackhi_epi64(a, b);
        }
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(l0), _mm_packus_epi16(luma[0][0], luma[0][1]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(l1), _mm_packus_epi16(luma[1][0], luma[1][1]));
    const __m128i q = _mm_set1_epi16(0x2000);
    const __m128i c0 = _mm_mulhrs_epi16(_mm_add_epi16(chroma[0][0], chroma[1][0]), q);
    const __m128i c1 = _mm_mulhrs_epi16(_mm_add_epi16(chroma[0][1], chroma[1][1]), q);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(c), _mm_packus_epi16(c0, c1));
}

} // namespace

QV_SCALE_PACKED_ROW(qv_scale_xyzy_to_nv12_down_horz_2to1_8u_sse3s_asm)
{
    const uint32_t dstW = pDestination->format.dimension.width;
    const uint32_t dstH = pDestination->format.dimension.height;
    if (dstW < 32 || (dstH & 1) != 0) {
        qv_scale_xyzy_to_nv12_down_horz_2to1_8u_reference(pDestination, pSource);
        return;
    }
    const eColorFormat f = pSource->format.colorFormat;
    const __m128i gather = _mm_load_si128(
        reinterpret_cast<const __m128i*>(kGather[f == QV_FORMAT_UYVY ? 0 : f == QV_FORMAT_YVYU ? 2 : 1]));
    for (uint32_t y = 0; y < dstH; y += 2) {
        const uint8_t* s0 = static_cast<const uint8_t*>(pSource->pvPlane[0]) + ptrdiff_t{y} * pSource->planeStride[0];
        const uint8_t* s1 = s0 + pSource->planeStride[0];
        uint8_t* l0 = static_cast<uint8_t*>(pDestination->pvPlane[0]) + ptrdiff_t{y} * pDestination->planeStride[0];
        uint8_t* l1 = l0 + pDestination->planeStride[0];
        uint8_t* c = static_cast<uint8_t*>(pDestination->pvPlane[1]) + ptrdiff_t{y / 2} * pDestination->planeStride[1];
        uint32_t x = 0;
        for (; x + 16 <= dstW; x += 16) {
            _mm_prefetch(reinterpret_cast<const char*>(s0 + 4 * x + 512), _MM_HINT_NTA);
            _mm_prefetch(reinterpret_cast<const char*>(s1 + 4 * x + 512), _MM_HINT_NTA);
            step16(s0 + 4 * x, s1 + 4 * x, l0 + x, l1 + x, c + x, gather);
        }
        if (x < dstW) {
            x = dstW - 16;
            step16(s0 + 4 * x, s1 + 4 * x, l0 + x, l1 + x, c + x, gather);
        }
    }
}
