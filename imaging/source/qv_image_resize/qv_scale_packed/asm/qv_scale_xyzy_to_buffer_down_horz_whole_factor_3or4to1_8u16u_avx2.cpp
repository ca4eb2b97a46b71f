// The 3:1 and 4:1 horizontal steps of the whole-factor down-conversion, AVX2
// row. Factor 3 goes to the SSSE3 row unchanged (its 12-byte spans do not
// pair into 32-byte loads); factor 4 takes two pair spans a 32-byte load,
// eight pairs a step, the lanes put back in order after the horizontal add.
// The last pair of a row reads exactly its 16 bytes.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_buffer_shuffles.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_avx2_asm)
{
    if (scaling == 3) {
        qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_sse3s_asm(pDestination, pSource, scaling);
        return;
    }
    using QuovantSoftware::image_scaling::horz::xyzy::whole_factor_3or4::LoadSeparatingConstant;
    const __m128i shuffle = LoadSeparatingConstant(pSource->format.colorFormat, 4);
    const __m256i shuffle2 = _mm256_broadcastsi128_si256(shuffle);
    const __m256i ones = _mm256_set1_epi8(1);
    const uint32_t pairs = pDestination->format.Dimension(0).width / 2;
    auto* out = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    const auto* in = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    auto sums = [&](uint32_t q) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 16 * size_t{q}));
        return _mm256_maddubs_epi16(_mm256_shuffle_epi8(s, shuffle2), ones);
    };
    uint32_t q = 0;
    for (; q + 8 < pairs; q += 8) {
        _mm_prefetch(reinterpret_cast<const char*>(in + 16 * size_t{q} + 256), _MM_HINT_NTA);
        // hadd keeps lanes apart: pairs (0, 2 | 1, 3), put back as 0 1 2 3.
        const __m256i a = _mm256_permute4x64_epi64(_mm256_hadd_epi16(sums(q), sums(q + 2)), _MM_SHUFFLE(3, 1, 2, 0));
        const __m256i b =
            _mm256_permute4x64_epi64(_mm256_hadd_epi16(sums(q + 4), sums(q + 6)), _MM_SHUFFLE(3, 1, 2, 0));
        auto* o = reinterpret_cast<__m256i*>(out + 8 * size_t{q});
        _mm256_store_si256(o, _mm256_adds_epu16(_mm256_load_si256(o), a));
        _mm256_store_si256(o + 1, _mm256_adds_epu16(_mm256_load_si256(o + 1), b));
    }
    const __m128i one = _mm256_castsi256_si128(ones);
    for (; q < pairs; ++q) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * size_t{q}));
        const __m128i m = _mm_hadd_epi16(_mm_maddubs_epi16(_mm_shuffle_epi8(s, shuffle), one), _mm_setzero_si128());
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        _mm_storel_epi64(o, _mm_adds_epu16(_mm_loadl_epi64(o), m));
    }
    _mm256_zeroupper();
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + pSource->planeStride[0];
    pDestination->pvPlane[0] = static_cast<uint8_t*>(pDestination->pvPlane[0]) + pDestination->planeStride[0];
}
