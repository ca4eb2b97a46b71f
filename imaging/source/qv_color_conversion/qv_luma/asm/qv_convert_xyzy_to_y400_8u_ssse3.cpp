// Packed 4:2:2 to Y400, SSSE3 row: two shuffles gather the luma of 32
// source bytes into the low and the high half of one vector.
#include "qv_color_conversion/qv_luma/qv_luma_rows.h"

#include "qv_color_conversion/asm/qv_streaming_row_loop.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

#include <immintrin.h>

namespace {

using namespace qv_streaming;
using namespace qv_packed_422;

constexpr pattern kLow[2] = {luma_pattern(kUYVY, false), luma_pattern(kYUY2, false)};
constexpr pattern kHigh[2] = {luma_pattern(kUYVY, true), luma_pattern(kYUY2, true)};

struct cursor : plane_cursor<2, 1> {
    __m128i low, high;
    bool uyvy;
};

__m128i table(const pattern& p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.bytes)); }

struct ops {
    using Cursor = cursor;
    static constexpr uint32_t kMainPixels = 32;
    static constexpr uint32_t kPrologueMinimum = 14;
    using prologue = stages<stage<2, 16>, stage<8, 64>>;
    using rest = steps<8, 2>;

    static bool aligned_row(const Cursor& c) { return on<2>(c.d); }
    static bool streams(const Cursor&) { return true; }
    static bool aligned_loads(const Cursor& c) { return on<16>(c.s); }
    static void prefetch(const Cursor& c) { _mm_prefetch(reinterpret_cast<const char*>(c.s + 256), _MM_HINT_NTA); }

    template <bool Aligned>
    static __m128i load(const unsigned char* p)
    {
        return Aligned ? _mm_load_si128(reinterpret_cast<const __m128i*>(p))
                       : _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }

    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        for (int half = 0; half < 2; ++half) {
            const unsigned char* s = c.s + 32 * half;
            const __m128i luma = _mm_or_si128(_mm_shuffle_epi8(load<AlignedLoads>(s), c.low),
                                              _mm_shuffle_epi8(load<AlignedLoads>(s + 16), c.high));
            auto* d = reinterpret_cast<__m128i*>(c.d + 16 * half);
            if constexpr (Stream)
                _mm_stream_si128(d, luma);
            else
                _mm_storeu_si128(d, luma);
        }
    }

    template <uint32_t Pixels>
    static void step(Cursor& c)
    {
        if constexpr (Pixels == 8) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(c.d), _mm_shuffle_epi8(load<false>(c.s), c.low));
        } else {
            static_assert(Pixels == 2);
            c.d[0] = c.s[c.uyvy ? 1 : 0];
            c.d[1] = c.s[c.uyvy ? 3 : 2];
        }
    }

    static void finish()
    {
        _mm_sfence();
        _mm_empty();
    }
};

} // namespace

void qv_convert_xyzy_to_y400_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const bool uyvy = pSource->format.colorFormat == QV_FORMAT_UYVY;
    cursor c{{static_cast<const unsigned char*>(pSource->pvPlane[0]), static_cast<unsigned char*>(pDestination->pvPlane[0]),
              pSource->planeStride[0], pDestination->planeStride[0]},
             table(kLow[uyvy ? 0 : 1]), table(kHigh[uyvy ? 0 : 1]), uyvy};
    stream_rows<ops>(c, pDestination->format.dimension.width, pDestination->format.dimension.height);
}
