// The 5:1 to 8:1 horizontal steps of the whole-factor down-conversion, AVX2
// row: four pairs a step, two per register (the second 128-bit lane taking
// the pair two places on), each span's halves parted by the four factor-5-8
// shuffles and summed by sums of absolute differences against zero. Single
// pairs go as in the SSSE3 row; the last reads exactly its span.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_buffer_shuffles.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <immintrin.h>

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

inline __m128i load_tail(const uint8_t* p, size_t n)
{
    switch (n) {
    case 4: return load32(p);
    case 8: return load64(p);
    case 12: return _mm_unpacklo_epi64(load64(p), load32(p + 8));
    default: return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
}

inline __m128i load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

struct Shuffles {
    __m256i s[4];
};

// Per lane, the pair's sums as 32-bit lanes Y(2q), U, Y(2q + 1), V.
inline __m256i pair_sums(const Shuffles& t, __m256i a, __m256i b)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i first = _mm256_or_si256(_mm256_shuffle_epi8(a, t.s[0]), _mm256_shuffle_epi8(b, t.s[1]));
    const __m256i second = _mm256_or_si256(_mm256_shuffle_epi8(a, t.s[2]), _mm256_shuffle_epi8(b, t.s[3]));
    const __m256i joined =
        _mm256_or_si256(_mm256_sad_epu8(first, zero), _mm256_slli_epi64(_mm256_sad_epu8(second, zero), 32));
    return _mm256_shuffle_epi32(joined, _MM_SHUFFLE(3, 1, 2, 0));
}

inline __m256i join(__m128i lo, __m128i hi) { return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1); }

} // namespace

QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u_avx2_asm)
{
    using QuovantSoftware::image_scaling::horz::xyzy::whole_factor_5till8::LoadSeparatingConstant;
    const uint32_t format = pSource->format.colorFormat;
    Shuffles t;
    for (uint32_t i = 0; i < 4; ++i)
        t.s[i] = _mm256_broadcastsi128_si256(LoadSeparatingConstant(format, scaling, i));
    const uint32_t pairs = pDestination->format.Dimension(0).width / 2;
    const size_t span = 4 * size_t{scaling};
    auto* out = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    const auto* in = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    // Pairs q and q + 2 side by side.
    auto two = [&](uint32_t q) {
        const uint8_t* p = in + span * q;
        const uint8_t* r = p + 2 * span;
        return pair_sums(t, join(load16(p), load16(r)), join(load16(p + 16), load16(r + 16)));
    };
    auto add_one = [&](uint32_t q, __m128i a, __m128i b) {
        const __m256i s = _mm256_packs_epi32(pair_sums(t, _mm256_castsi128_si256(a), _mm256_castsi128_si256(b)),
                                             _mm256_setzero_si256());
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        _mm_storel_epi64(o, _mm_adds_epu16(_mm_loadl_epi64(o), _mm256_castsi256_si128(s)));
    };
    uint32_t q = 0;
    for (; q + 4 < pairs; q += 4) {
        _mm_prefetch(reinterpret_cast<const char*>(in + span * q + 256), _MM_HINT_NTA);
        // Lane 0 holds pairs q, q + 1 and lane 1 pairs q + 2, q + 3: in order.
        const __m256i s = _mm256_packs_epi32(two(q), two(q + 1));
        auto* o = reinterpret_cast<__m256i*>(out + 8 * size_t{q});
        _mm256_store_si256(o, _mm256_adds_epu16(_mm256_load_si256(o), s));
    }
    for (; q + 1 < pairs; ++q)
        add_one(q, load16(in + span * q), load16(in + span * q + 16));
    if (q < pairs)
        add_one(q, load16(in + span * q), load_tail(in + span * q + 16, span - 16));
    _mm256_zeroupper();
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + pSource->planeStride[0];
    pDestination->pvPlane[0] = static_cast<uint8_t*>(pDestination->pvPlane[0]) + pDestination->planeStride[0];
}
