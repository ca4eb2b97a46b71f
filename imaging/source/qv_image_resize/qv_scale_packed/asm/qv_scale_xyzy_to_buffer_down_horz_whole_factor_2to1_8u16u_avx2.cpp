// The 2:1 horizontal step of the whole-factor down-conversion, AVX2 row: 16
// destination pairs from four 32-byte loads a step, each pair's four sums by
// the factor-2 shuffle (in both 128-bit lanes) and a multiply-add with ones,
// added into the aligned buffer row with saturation; then single pairs from
// exactly their 8 bytes.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_buffer_shuffles.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u_avx2_asm)
{
    using QuovantSoftware::image_scaling::horz::xyzy::whole_factor_2::LoadSeparatingConstant;
    const __m128i shuffle = LoadSeparatingConstant(pSource->format.colorFormat);
    const __m256i shuffle2 = _mm256_broadcastsi128_si256(shuffle);
    const __m256i ones = _mm256_set1_epi8(1);
    const uint32_t pairs = pDestination->format.Dimension(0).width / 2;
    auto* out = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    const auto* in = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    (void)scaling; // always 2 in this family
    uint32_t q = 0;
    for (; q + 16 <= pairs; q += 16) {
        _mm_prefetch(reinterpret_cast<const char*>(in + 8 * size_t{q} + 512), _MM_HINT_NTA);
        for (int k = 0; k < 4; ++k) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 8 * size_t{q} + 32 * k));
            const __m256i sums = _mm256_maddubs_epi16(_mm256_shuffle_epi8(s, shuffle2), ones);
            auto* o = reinterpret_cast<__m256i*>(out + 8 * size_t{q} + 32 * k);
            _mm256_store_si256(o, _mm256_adds_epu16(_mm256_load_si256(o), sums));
        }
    }
    for (; q < pairs; ++q) {
        const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + 8 * size_t{q}));
        const __m128i sums = _mm_maddubs_epi16(_mm_shuffle_epi8(s, shuffle), _mm256_castsi256_si128(ones));
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        _mm_storel_epi64(o, _mm_adds_epu16(_mm_loadl_epi64(o), sums));
    }
    _mm256_zeroupper();
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + pSource->planeStride[0];
    pDestination->pvPlane[0] = static_cast<uint8_t*>(pDestination->pvPlane[0]) + pDestination->planeStride[0];
}
