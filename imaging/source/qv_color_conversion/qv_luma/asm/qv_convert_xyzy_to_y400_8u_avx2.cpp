// Packed 4:2:2 to Y400, AVX2 row: the SSSE3 shuffles in both lanes, then
// the 64-bit quarters put back in pixel order; source loads unaligned.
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
    __m256i low, high;
    bool uyvy;
};

__m256i table(const pattern& p)
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p.bytes)));
}

struct ops {
    using Cursor = cursor;
    static constexpr uint32_t kMainPixels = 64;
    static constexpr uint32_t kPrologueMinimum = 14;
    using prologue = stages<stage<2, 16>, stage<8, 64>>;
    using rest = steps<8, 2>;

    static bool aligned_row(const Cursor& c) { return on<2>(c.d); }
    static bool streams(const Cursor&) { return true; }
    static bool aligned_loads(const Cursor&) { return false; }
    static void prefetch(const Cursor& c) { _mm_prefetch(reinterpret_cast<const char*>(c.s + 256), _MM_HINT_NTA); }

    static __m256i load(const unsigned char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        for (int half = 0; half < 2; ++half) {
            const unsigned char* s = c.s + 64 * half;
            const __m256i mixed = _mm256_or_si256(_mm256_shuffle_epi8(load(s), c.low),
                                                  _mm256_shuffle_epi8(load(s + 32), c.high));
            const __m256i luma = _mm256_permute4x64_epi64(mixed, _MM_SHUFFLE(3, 1, 2, 0));
            auto* d = reinterpret_cast<__m256i*>(c.d + 32 * half);
            if constexpr (Stream)
                _mm256_stream_si256(d, luma);
            else
                _mm256_storeu_si256(d, luma);
        }
    }

    template <uint32_t Pixels>
    static void step(Cursor& c)
    {
        if constexpr (Pixels == 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.s));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(c.d), _mm_shuffle_epi8(v, _mm256_castsi256_si128(c.low)));
        } else {
            static_assert(Pixels == 2);
            c.d[0] = c.s[c.uyvy ? 1 : 0];
            c.d[1] = c.s[c.uyvy ? 3 : 2];
        }
    }

    static void finish()
    {
        _mm_sfence();
        _mm256_zeroupper();
    }
};

} // namespace

void qv_convert_xyzy_to_y400_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const bool uyvy = pSource->format.colorFormat == QV_FORMAT_UYVY;
    cursor c{{static_cast<const unsigned char*>(pSource->pvPlane[0]), static_cast<unsigned char*>(pDestination->pvPlane[0]),
              pSource->planeStride[0], pDestination->planeStride[0]},
             table(kLow[uyvy ? 0 : 1]), table(kHigh[uyvy ? 0 : 1]), uyvy};
    stream_rows<ops>(c, pDestination->format.dimension.width, pDestination->format.dimension.height);
}
