// BGRA area reduction at any ratio, AVX2 row: the first H mod 4 rows one at
// a time, then 4 rows a pass sharing the walk, rows 0 and 2 in one register
// and 1 and 3 in the other; two source pixels a multiply-add.
#include "qv_image_resize/qv_scale_pixel/asm/qv_scale_pixel_down_body.h"

#include <immintrin.h>

namespace {

using namespace qv_pixel_down;

inline __m256i both(__m128i lo, __m128i hi) { return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1); }

// The sums of one span on two rows.
inline __m256i span_sums2(const uint8_t* a, const uint8_t* b, const Span& s, uint32_t D)
{
    auto weight = [&](uint32_t k) { return k == 0 ? s.c : k == s.j ? D - s.over : D; };
    __m256i acc = _mm256_setzero_si256();
    uint32_t k = 0;
    for (; k + 1 <= s.j; k += 2) {
        const size_t at = 4 * size_t{s.first + k};
        const __m256i w = _mm256_set1_epi32(static_cast<int>((weight(k + 1) << 16) | weight(k)));
        acc = _mm256_add_epi32(acc, _mm256_madd_epi16(both(load_pair<4>(a + at, true), load_pair<4>(b + at, true)), w));
    }
    if (k == s.j) {
        const size_t at = 4 * size_t{s.first + k};
        const __m256i w = _mm256_set1_epi32(static_cast<int>(weight(k)));
        acc = _mm256_add_epi32(acc,
                               _mm256_madd_epi16(both(load_pair<4>(a + at, false), load_pair<4>(b + at, false)), w));
    }
    return acc;
}

// Two pixels' scaled sums: row a's in the low half, row b's in the high.
inline void store2(qv_bytes::BlockWriter<4>& a, qv_bytes::BlockWriter<4>& b, uint32_t x, __m256i sums, __m256 scale)
{
    const __m256 f = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(sums), scale), _mm256_set1_ps(0.5f));
    const __m256i v = _mm256_cvttps_epi32(f);
    const __m256i p = _mm256_packs_epi32(v, v);
    const __m256i q = _mm256_packus_epi16(p, p);
    const uint32_t lo = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(q)));
    const uint32_t hi = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm256_extracti128_si256(q, 1)));
    a.put(x, lo);
    b.put(x, hi);
}

} // namespace

QV_SCALE_PIXEL_ROW(qv_scale_bgra_image_down_horz_8u_avx2_asm)
{
    const uint32_t D = pDestination->format.dimension.width;
    const uint32_t S = pSource->format.dimension.width;
    const uint32_t H = pDestination->format.dimension.height;
    if (D == 0 || D >= S || D > 32767) {
        qv_scale_bgra_image_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    const Rows r{pDestination, pSource, 0};
    const uint32_t single = H % 4;
    IMAGE head = *pDestination;
    head.format.dimension.height = single;
    scale_down<4, 1>({&head, pSource, 0}, D, S, single);
    const __m256 scale = _mm256_set1_ps(1.0f / static_cast<float>(S));
    for (uint32_t y = single; y < H; y += 4) {
        qv_bytes::BlockWriter<4> out[4];
        const uint8_t* in[4];
        for (int i = 0; i < 4; ++i) {
            out[i].start(r.out(y + i), D);
            in[i] = r.in(y + i);
        }
        uint32_t first = 0, c = D;
        for (uint32_t x = 0; x < D; ++x) {
            const Span s = next_span(first, c, D, S);
            _mm_prefetch(reinterpret_cast<const char*>(in[0] + 4 * size_t{s.first}) + 512, _MM_HINT_NTA);
            store2(out[0], out[2], x, span_sums2(in[0], in[2], s, D), scale);
            store2(out[1], out[3], x, span_sums2(in[1], in[3], s, D), scale);
        }
    }
    _mm_sfence();
}
