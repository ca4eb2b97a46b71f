// QV10 TO Y400, AVX2 row: 32 pixels a main step, four 20-byte loads shuffled
// two groups to a 128-bit lane.
#include "qv_color_conversion/qv_qv10_to_8bit/qv_qv10_to_8bit_rows.h"

#include "qv_color_conversion/qv_qv10_to_8bit/asm/qv_qv10_to_8bit_ops.h"

namespace {

using namespace qv_qv10_to_8bit_rows;

// Eight pixels of chunk c0 in the low 128-bit lane, of c1 in the high one.
__m256i luma_lanes(const unsigned char* c0, const unsigned char* c1)
{
    const four_groups g0 = load_groups(c0), g1 = load_groups(c1);
    const __m256i a = _mm256_set_m128i(g1.a, g0.a), b = _mm256_set_m128i(g1.b, g0.b);
    const __m256i low = _mm256_broadcastsi128_si256(shuffle_of(kLumaLow));
    const __m256i high = _mm256_broadcastsi128_si256(shuffle_of(kLumaHigh));
    const __m256i lanes = _mm256_or_si256(_mm256_shuffle_epi8(a, low), _mm256_shuffle_epi8(b, high));
    return _mm256_srli_epi16(_mm256_mullo_epi16(lanes, _mm256_broadcastsi128_si256(multiply_of(kLumaLow))), 8);
}

struct luma_main32 {
    static constexpr uint32_t kPixels = 32;
    static constexpr uintptr_t kAlignment = 32;
    template <bool Stream>
    static void run(unsigned char* d, const unsigned char* s)
    {
        // Lanes: [p0-7 | p8-15] and [p16-23 | p24-31]; the pack interleaves
        // them per 128-bit lane, the permute puts the quarters in order.
        const __m256i packed = _mm256_packus_epi16(luma_lanes(s, s + 20), luma_lanes(s + 40, s + 60));
        qv_vectors::v256::store<Stream>(d, _mm256_permute4x64_epi64(packed, 0xD8));
    }
};

struct avx_finish {
    static void run()
    {
        _mm_sfence();
        _mm256_zeroupper();
    }
};

} // namespace

void qv_convert_qv10_to_y400_16u8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    rows_of<luma_ops<luma_main32, avx_finish>>(pDestination, pSource);
}
