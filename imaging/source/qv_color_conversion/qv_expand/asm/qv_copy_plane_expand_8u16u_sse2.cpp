// Plane expansion, sse2 row: each byte into the high half of a word.
#include "qv_color_conversion/qv_expand/qv_expand_rows.h"

#include "qv_color_conversion/asm/qv_streaming_row_loop.h"

#include <immintrin.h>

namespace {

using namespace qv_streaming;

struct ops {
    using Cursor = plane_cursor<1, 2>;
    static constexpr uint32_t kMainPixels = 32;
    static constexpr uint32_t kPrologueMinimum = 7;
    using prologue = stages<stage<1, 8>, stage<4, 16>, stage<8, 64>>;
    using rest = steps<8, 1>;

    static bool aligned_row(const Cursor& c) { return on<2>(c.d); }
    static bool streams(const Cursor&) { return true; }
    static bool aligned_loads(const Cursor& c) { return on<16>(c.s); }
    static void prefetch(const Cursor& c) { _mm_prefetch(reinterpret_cast<const char*>(c.s + 256), _MM_HINT_NTA); }

    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        const __m128i zero = _mm_setzero_si128();
        for (int half = 0; half < 2; ++half) {
            const auto* from = reinterpret_cast<const __m128i*>(c.s + 16 * half);
            const __m128i v = AlignedLoads ? _mm_load_si128(from) : _mm_loadu_si128(from);
            auto* to = reinterpret_cast<__m128i*>(c.d + 32 * half);
            const __m128i lo = _mm_unpacklo_epi8(zero, v), hi = _mm_unpackhi_epi8(zero, v);
            if constexpr (Stream) {
                _mm_stream_si128(to, lo);
                _mm_stream_si128(to + 1, hi);
            } else {
                _mm_storeu_si128(to, lo);
                _mm_storeu_si128(to + 1, hi);
            }
        }
    }

    template <uint32_t Pixels>
    static void step(Cursor& c)
    {
        const __m128i zero = _mm_setzero_si128();
        if constexpr (Pixels == 8) {
            const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c.s));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c.d), _mm_unpacklo_epi8(zero, v));
        } else if constexpr (Pixels == 4) {
            const __m128i v = _mm_cvtsi32_si128(static_cast<int>(c.s[0] | c.s[1] << 8 | c.s[2] << 16 |
                                                                  static_cast<uint32_t>(c.s[3]) << 24));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(c.d), _mm_unpacklo_epi8(zero, v));
        } else {
            static_assert(Pixels == 1);
            c.d[0] = 0;
            c.d[1] = c.s[0];
        }
    }

    static void finish()
    {
        _mm_sfence();
        _mm_empty();
    }
};

} // namespace

void qv_copy_plane_expand_8u16u_sse2_asm(void* pDestination, ptrdiff_t destinationPitch, const void* pSource,
                                    ptrdiff_t sourcePitch, uint32_t width, uint32_t height)
{
    stream_rows<ops>({static_cast<const unsigned char*>(pSource), static_cast<unsigned char*>(pDestination),
                      sourcePitch, destinationPitch},
                     width, height);
}
