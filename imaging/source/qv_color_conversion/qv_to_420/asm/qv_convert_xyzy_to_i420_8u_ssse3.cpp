// Packed 4:2:2 to I420, SSSE3 row: one shuffle per 16 source bytes into 8
// luma, 4 U and 4 V bytes; chroma with ordinary stores.
#include "qv_color_conversion/qv_to_420/qv_to_420_rows.h"

#include "qv_color_conversion/qv_to_420/asm/qv_to_420_ops.h"

namespace {

using namespace qv_to_420_rows;
using namespace qv_packed_422;

template <int Order>
struct kernel {
    static constexpr bool kInterleaved = false;
    static constexpr uint32_t kMainPixels = 16;
    static constexpr uintptr_t kVectorBytes = 16;
    using prologue = stages<stage<2, 16>, stage<8, 64>>;
    using Cursor = pair_cursor<false>;

    static bool streams(const Cursor&) { return true; }
    static __m128i sort(__m128i x)
    {
        return _mm_shuffle_epi8(x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(qv_conversion_xyzy_to_i420_shuffle_pattern[Order].bytes)));
    }

    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        // Loads are always unaligned.
        const __m128i r0 = sort(load128<false>(c.s0)), r1 = sort(load128<false>(c.s0 + 16));
        const __m128i q0 = sort(load128<false>(c.s1)), q1 = sort(load128<false>(c.s1 + 16));
        store128<Stream>(c.y0, _mm_unpacklo_epi64(r0, r1));
        store128<Stream>(c.y1, _mm_unpacklo_epi64(q0, q1));
        // U of both halves, then V of both halves.
        const __m128i m = _mm_avg_epu8(_mm_unpackhi_epi32(r0, r1), _mm_unpackhi_epi32(q0, q1));
        store64(c.u, m);
        store64(c.v, _mm_srli_si128(m, 8));
    }

    static void step8(Cursor& c) { xyzy_to_i420_step8<Order>(c); }

    static void finish()
    {
        _mm_sfence();
        _mm_empty();
    }
};

} // namespace

void qv_convert_xyzy_to_i420_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    by_order<kernel>(pDestination, pSource);
}
