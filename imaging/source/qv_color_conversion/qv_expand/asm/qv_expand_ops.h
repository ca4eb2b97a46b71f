// The operations the plane-expansion rows give the streaming row loop,
// written once: 32 pixels per main step, single bytes, 4 and 8 pixels to
// align the destination and finish the row. Main gives what differs by
// instruction set: the main step, the source alignment of its aligned loads
// and the closing of the vector state. Everything here sits in an unnamed
// namespace, so every unit compiles its own copy.
#pragma once

#include "qv_color_conversion/asm/qv_streaming_row_loop.h"

#include <immintrin.h>

namespace {
namespace qv_expand_rows {

using namespace qv_streaming;

// Main: kLoadAlignment, main<AlignedLoads, Stream>(d, s) for 32 pixels,
// finish().
template <class Main>
struct expand_ops {
    using Cursor = plane_cursor<1, 2>;
    static constexpr uint32_t kMainPixels = 32;
    static constexpr uint32_t kPrologueMinimum = 7;
    using prologue = stages<stage<1, 8>, stage<4, 16>, stage<8, 64>>;
    using rest = steps<8, 1>;

    static bool aligned_row(const Cursor& c) { return on<2>(c.d); }
    static bool streams(const Cursor&) { return true; }
    static bool aligned_loads(const Cursor& c) { return on<Main::kLoadAlignment>(c.s); }
    static void prefetch(const Cursor& c) { _mm_prefetch(reinterpret_cast<const char*>(c.s + 256), _MM_HINT_NTA); }

    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        Main::template main<AlignedLoads, Stream>(c.d, c.s);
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

    static void finish() { Main::finish(); }
};

template <class Main>
void expand(void* pDestination, ptrdiff_t destinationPitch, const void* pSource, ptrdiff_t sourcePitch,
            uint32_t width, uint32_t height)
{
    stream_rows<expand_ops<Main>>({static_cast<const unsigned char*>(pSource),
                                   static_cast<unsigned char*>(pDestination), sourcePitch, destinationPitch},
                                  width, height);
}

} // namespace qv_expand_rows
} // namespace
