// Grey packed 4:2:2, SSSE3 row: one of four shuffles (by the two images'
// orders) moves the luma and clears the chroma, an OR puts 128 there.
#include "qv_color_conversion/qv_luma/qv_luma_rows.h"

#include "qv_color_conversion/asm/qv_streaming_row_loop.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

#include <immintrin.h>

namespace {

using namespace qv_streaming;
using namespace qv_packed_422;

// Entry (destination is not UYVY) + 2 x (source is not UYVY): the
// permutation and the OR mask.
struct entry {
    // table() reads 16 bytes from each of these.
    pattern shuffle, mask;
};
// The order must match the index computed in the entry point: UYVY to YUY2 gives 1 + 2 x 0 = 1,
// the second line. The mask depends on the destination alone, since it marks where chroma lands.
constexpr entry kEntries[4] = {
    {grey_pattern(kUYVY, kUYVY), grey_mask(kUYVY)},
    {grey_pattern(kUYVY, kYUY2), grey_mask(kYUY2)},
    {grey_pattern(kYUY2, kUYVY), grey_mask(kUYVY)},
    {grey_pattern(kYUY2, kYUY2), grey_mask(kYUY2)},
};

// The vectors serve the 8-pixel and main steps; from and to serve only the 2-pixel step.
struct cursor : plane_cursor<2, 2> {
    __m128i shuffle, mask;
    order from, to;
};

__m128i table(const pattern& p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.bytes)); }

struct ops {
    using Cursor = cursor;
    // 32 pixels of 2 bytes are 64 bytes, the four vectors main handles.
    static constexpr uint32_t kMainPixels = 32;
    // From a 4-byte boundary, 16-byte alignment is at most 12 bytes away: three 2-pixel steps, or
    // 6 pixels.
    static constexpr uint32_t kPrologueMinimum = 6;
    using prologue = stages<stage<2, 16>, stage<8, 64>>;
    using rest = steps<8, 2>;

    // Two pixels fill 4 bytes, so a row starting off a 4-byte boundary could never be stepped onto
    // a 16-byte one.
    static bool aligned_row(const Cursor& c) { return on<4>(c.d); }
    static bool streams(const Cursor&) { return true; }
    static bool aligned_loads(const Cursor& c) { return on<16>(c.s); }
    static void prefetch(const Cursor& c) { _mm_prefetch(reinterpret_cast<const char*>(c.s + 256), _MM_HINT_NTA); }

    // The OR works only because the shuffle has zeroed the chroma bytes. UYVY 90 16 240 235 into
    // YUY2 becomes 16 0 235 0, then 16 128 235 128.
    static __m128i grey(const Cursor& c, __m128i v) { return _mm_or_si128(_mm_shuffle_epi8(v, c.shuffle), c.mask); }

    // The streaming store faults unless c.d is on 16 bytes, and the aligned load makes the same
    // demand of c.s.
    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        for (int i = 0; i < 4; ++i) {
            const auto* s = reinterpret_cast<const __m128i*>(c.s + 16 * i);
            const __m128i v = grey(c, AlignedLoads ? _mm_load_si128(s) : _mm_loadu_si128(s));
            auto* d = reinterpret_cast<__m128i*>(c.d + 16 * i);
            if constexpr (Stream)
                _mm_stream_si128(d, v);
            else
                _mm_storeu_si128(d, v);
        }
    }

    template <uint32_t Pixels>
    static void step(Cursor& c)
    {
        if constexpr (Pixels == 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c.d),
                             grey(c, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.s))));
        } else {
            static_assert(Pixels == 2);
            // Both luma bytes are read before anything is written, so the result holds even if
            // both pointers are equal.
            const unsigned char y0 = c.s[c.from.y0], y1 = c.s[c.from.y1];
            c.d[c.to.y0] = y0;
            c.d[c.to.y1] = y1;
            c.d[c.to.u] = 128;
            c.d[c.to.v] = 128;
        }
    }

    static void finish()
    {
        // Streaming stores are weakly ordered; the fence makes them visible before any later
        // store.
        _mm_sfence();
        _mm_empty();
    }
};

} // namespace

// Any format other than UYVY is handled as YUY2. The size comes from the destination, so the
// source must cover at least that area.
void qv_convert_xyzy_to_xyzy_grayscale_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const bool fromUYVY = pSource->format.colorFormat == QV_FORMAT_UYVY;
    const bool toUYVY = pDestination->format.colorFormat == QV_FORMAT_UYVY;
    const entry& e = kEntries[(toUYVY ? 0 : 1) + 2 * (fromUYVY ? 0 : 1)];
    cursor c{{static_cast<const unsigned char*>(pSource->pvPlane[0]), static_cast<unsigned char*>(pDestination->pvPlane[0]),
              pSource->planeStride[0], pDestination->planeStride[0]},
             table(e.shuffle), table(e.mask), fromUYVY ? kUYVY : kYUY2, toUYVY ? kUYVY : kYUY2};
    stream_rows<ops>(c, pDestination->format.dimension.width, pDestination->format.dimension.height);
}
