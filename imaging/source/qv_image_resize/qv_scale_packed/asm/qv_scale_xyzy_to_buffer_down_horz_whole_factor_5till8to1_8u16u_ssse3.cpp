// The 5:1 to 8:1 horizontal steps of the whole-factor down-conversion, SSSE3
// row: each pair's span read as two 16-byte halves, four shuffles part its
// first and second pixel's luma from its U and V bytes, sums of absolute
// differences against zero add them up; two pairs a step into the aligned
// buffer row with saturation. The last pair reads exactly its span.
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

inline __m128i load64(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }

// The last 4, 8, 12 or 16 bytes of a span, and no byte past them.
inline __m128i load_tail(const uint8_t* p, size_t n)
{
    switch (n) {
    case 4: return load32(p);
    case 8: return load64(p);
    case 12: return _mm_unpacklo_epi64(load64(p), load32(p + 8));
    default: return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
}

struct Shuffles {
    __m128i s[4];
};

// The pair's sums as 32-bit lanes Y(2q), U, Y(2q + 1), V.
inline __m128i pair_sums(const Shuffles& t, __m128i a, __m128i b)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_or_si128(_mm_shuffle_epi8(a, t.s[0]), _mm_shuffle_epi8(b, t.s[1]));
    const __m128i second = _mm_or_si128(_mm_shuffle_epi8(a, t.s[2]), _mm_shuffle_epi8(b, t.s[3]));
    const __m128i joined = _mm_or_si128(_mm_sad_epu8(first, zero), _mm_slli_epi64(_mm_sad_epu8(second, zero), 32));
    return _mm_shuffle_epi32(joined, _MM_SHUFFLE(3, 1, 2, 0));
}

} // namespace

QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u_sse3s_asm)
{
    using QuovantSoftware::image_scaling::horz::xyzy::whole_factor_5till8::LoadSeparatingConstant;
    const uint32_t format = pSource->format.colorFormat;
    const Shuffles t{{LoadSeparatingConstant(format, scaling, 0), LoadSeparatingConstant(format, scaling, 1),
                      LoadSeparatingConstant(format, scaling, 2), LoadSeparatingConstant(format, scaling, 3)}};
    const uint32_t pairs = pDestination->format.Dimension(0).width / 2;
    const size_t span = 4 * size_t{scaling};
    auto* out = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    const auto* in = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    auto at = [&](uint32_t q, size_t half) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + span * q + half));
    };
    auto add_one = [&](uint32_t q, __m128i a, __m128i b) {
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        const __m128i s = _mm_packs_epi32(pair_sums(t, a, b), _mm_setzero_si128());
        _mm_storel_epi64(o, _mm_adds_epu16(_mm_loadl_epi64(o), s));
    };
    uint32_t q = 0;
    for (; q + 2 < pairs; q += 2) {
        _mm_prefetch(reinterpret_cast<const char*>(in + span * q + 256), _MM_HINT_NTA);
        const __m128i s =
            _mm_packs_epi32(pair_sums(t, at(q, 0), at(q, 16)), pair_sums(t, at(q + 1, 0), at(q + 1, 16)));
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        _mm_store_si128(o, _mm_adds_epu16(_mm_load_si128(o), s));
    }
    for (; q + 1 < pairs; ++q)
        add_one(q, at(q, 0), at(q, 16));
    if (q < pairs)
        add_one(q, at(q, 0), load_tail(in + span * q + 16, span - 16));
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + pSource->planeStride[0];
    pDestination->pvPlane[0] = static_cast<uint8_t*>(pDestination->pvPlane[0]) + pDestination->planeStride[0];
}
