// The 2:1 horizontal step of the whole-factor down-conversion, SSSE3 row:
// two destination pairs from 16 source bytes a step, the four sums of each
// pair formed by one shuffle and one multiply-add with unit weights, added
// into the aligned buffer row with saturation; the last single pair reads
// exactly its 8 bytes.
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

struct alignas(16) Pattern {
    int8_t v[16];
};

// Per destination pair: the two bytes of Y(2q), of U, of Y(2q + 1) and of V,
// side by side, for a layout whose luma, U and V bytes sit at l, u, v.
constexpr Pattern pattern(int l, int u, int v)
{
    Pattern p{};
    for (int q = 0; q < 2; ++q) {
        const int b = 8 * q;
        const int src[8] = {b + l, b + l + 2, b + u, b + u + 4, b + l + 4, b + l + 6, b + v, b + v + 4};
        for (int i = 0; i < 8; ++i)
            p.v[8 * q + i] = static_cast<int8_t>(src[i]);
    }
    return p;
}

constexpr Pattern kUyvy = pattern(1, 0, 2);
constexpr Pattern kYuy2 = pattern(0, 1, 3);
constexpr Pattern kYvyu = pattern(0, 3, 1);

} // namespace

QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u_sse3s_asm)
{
    const eColorFormat f = pSource->format.colorFormat;
    const Pattern& p = f == QV_FORMAT_UYVY ? kUyvy : f == QV_FORMAT_YVYU ? kYvyu : kYuy2;
    const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(p.v));
    const __m128i ones = _mm_set1_epi8(1);
    const uint32_t pairs = pDestination->format.Dimension(0).width / 2;
    auto* out = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    const auto* in = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    (void)scaling; // always 2 in this family
    uint32_t q = 0;
    for (; q + 2 <= pairs; q += 2) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8 * size_t{q}));
        const __m128i sums = _mm_maddubs_epi16(_mm_shuffle_epi8(s, shuffle), ones);
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        _mm_store_si128(o, _mm_adds_epu16(_mm_load_si128(o), sums));
    }
    if (q < pairs) {
        const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + 8 * size_t{q}));
        const __m128i sums = _mm_maddubs_epi16(_mm_shuffle_epi8(s, shuffle), ones);
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        _mm_storel_epi64(o, _mm_adds_epu16(_mm_loadl_epi64(o), sums));
    }
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + pSource->planeStride[0];
    pDestination->pvPlane[0] = static_cast<uint8_t*>(pDestination->pvPlane[0]) + pDestination->planeStride[0];
}
