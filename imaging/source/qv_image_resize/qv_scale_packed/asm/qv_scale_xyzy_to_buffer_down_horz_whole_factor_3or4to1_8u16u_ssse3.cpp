// The 3:1 and 4:1 horizontal steps of the whole-factor down-conversion,
// SSSE3 row: one 16-byte load at the start of each pair's span, one shuffle
// into the four groups of its sums, a multiply-add with ones and a
// horizontal add; four pairs a step into the aligned buffer row with
// saturation. The step loads reach past a span, so the last pair of a row
// is done alone with loads of exactly its span.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_buffer_shuffles.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

inline __m128i load32(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

} // namespace

QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_sse3s_asm)
{
    using QuovantSoftware::image_scaling::horz::xyzy::whole_factor_3or4::LoadSeparatingConstant;
    const __m128i shuffle = LoadSeparatingConstant(pSource->format.colorFormat, scaling);
    const __m128i ones = _mm_set1_epi8(1);
    const __m128i zero = _mm_setzero_si128();
    const uint32_t pairs = pDestination->format.Dimension(0).width / 2;
    const size_t span = 4 * size_t{scaling};
    auto* out = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    const auto* in = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    auto sums = [&](__m128i s) { return _mm_maddubs_epi16(_mm_shuffle_epi8(s, shuffle), ones); };
    auto at = [&](uint32_t q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + span * q)); };
    auto add_one = [&](uint32_t q, __m128i s) {
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        _mm_storel_epi64(o, _mm_adds_epu16(_mm_loadl_epi64(o), _mm_hadd_epi16(sums(s), zero)));
    };
    uint32_t q = 0;
    for (; q + 4 < pairs; q += 4) {
        _mm_prefetch(reinterpret_cast<const char*>(in + span * q + 256), _MM_HINT_NTA);
        const __m128i a = _mm_hadd_epi16(sums(at(q)), sums(at(q + 1)));
        const __m128i b = _mm_hadd_epi16(sums(at(q + 2)), sums(at(q + 3)));
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        _mm_store_si128(o, _mm_adds_epu16(_mm_load_si128(o), a));
        _mm_store_si128(o + 1, _mm_adds_epu16(_mm_load_si128(o + 1), b));
    }
    for (; q + 1 < pairs; ++q)
        add_one(q, at(q));
    if (q < pairs) {
        const uint8_t* s = in + span * q;
        add_one(q, scaling == 4 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(s))
                                : _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)), load32(s + 8)));
    }
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + pSource->planeStride[0];
    pDestination->pvPlane[0] = static_cast<uint8_t*>(pDestination->pvPlane[0]) + pDestination->planeStride[0];
}
