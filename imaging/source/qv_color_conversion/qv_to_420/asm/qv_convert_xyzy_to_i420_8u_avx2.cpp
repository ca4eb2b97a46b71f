// Packed 4:2:2 to I420, AVX2 row: the SSSE3 shuffle in both lanes, luma
// quarters and chroma words put back in pixel order; 16 U and 16 V bytes
// per step.
#include "qv_color_conversion/qv_to_420/qv_to_420_rows.h"

#include "qv_color_conversion/qv_to_420/asm/qv_to_420_ops.h"

namespace {

using namespace qv_to_420_rows;
using namespace qv_packed_422;

template <int Order>
struct kernel {
    static constexpr bool kInterleaved = false;
    static constexpr bool kLumaFirst = true;
    static constexpr uint32_t kMainPixels = 32;
    static constexpr uintptr_t kVectorBytes = 32;
    using prologue = stages<stage<2, 8>, stage<8, 64>>;
    using Cursor = pair_cursor<false>;

    static bool streams(const Cursor& c) { return on<16>(c.u) && on<16>(c.v); }
    static __m128i table() { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(qv_conversion_xyzy_to_i420_shuffle_pattern[Order].bytes)); }

    // 32 pixels of one row: luma in order, then 16 U and 16 V bytes.
    static void row(const unsigned char* s, __m256i& luma, __m256i& chroma)
    {
        const __m256i t = _mm256_broadcastsi128_si256(table());
        const __m256i x0 = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)), t);
        const __m256i x1 = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32)), t);
        luma = _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(x0, x1), _MM_SHUFFLE(3, 1, 2, 0));
        chroma = _mm256_permutevar8x32_epi32(_mm256_unpackhi_epi64(x0, x1), _mm256_setr_epi32(0, 4, 2, 6, 1, 5, 3, 7));
    }

    template <bool Stream>
    static void store(unsigned char* p, __m256i v)
    {
        if constexpr (Stream)
            _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    }

    // The first row's luma, ahead of the main steps.
    template <bool AlignedLoads, bool Stream>
    static void luma(const unsigned char* s, unsigned char* y)
    {
        __m256i l, c;
        row(s, l, c);
        store<Stream>(y, l);
    }

    // The second row's luma and the pair's chroma; the first row is read
    // again for its chroma.
    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        __m256i la, ca, lb, cb;
        row(c.s0, la, ca);
        row(c.s1, lb, cb);
        store<Stream>(c.y1, lb);
        // U and V take ordinary stores: streaming half-lines into four
        // planes at once ran the whole frame at half this speed, hot or cold.
        const __m256i m = _mm256_avg_epu8(ca, cb);
        store128<false>(c.u, _mm256_castsi256_si128(m));
        store128<false>(c.v, _mm256_extracti128_si256(m, 1));
    }

    static void step8(Cursor& c) { xyzy_to_i420_step8<Order>(c); }

    static void finish()
    {
        _mm_sfence();
        _mm256_zeroupper();
    }
};

} // namespace

void qv_convert_xyzy_to_i420_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    by_order<kernel>(pDestination, pSource);
}
