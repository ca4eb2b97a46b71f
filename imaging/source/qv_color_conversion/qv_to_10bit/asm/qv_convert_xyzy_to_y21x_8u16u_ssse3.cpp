// Packed 4:2:2 to Y210/Y216, SSSE3 row: one shuffle by the source's order
// puts every sample in the high byte of its word over a zero low byte. 16
// pixels (one 64-byte line) a main step, then 4 pixels, then single pairs.
// A destination row on 8 bytes is brought to a line and then streamed; any
// other row gets ordinary unaligned stores.
#include "qv_color_conversion/qv_to_10bit/qv_to_10bit_rows.h"

#include "qv_color_conversion/asm/qv_streaming_row_loop.h"
#include "qv_color_conversion/qv_to_10bit/asm/qv_to_10bit_ops.h"

#include <immintrin.h>

namespace {

using namespace qv_streaming;
using namespace qv_packed_422;
using namespace qv_to_10bit;

struct shuffles {
    pattern half[2];
};
// By the source's order: UYVY, YUY2 (and every other code), YVYU.
constexpr shuffles kOrders[3] = {
    {{xyzy_to_y21x(kUYVY, 0), xyzy_to_y21x(kUYVY, 1)}},
    {{xyzy_to_y21x(kYUY2, 0), xyzy_to_y21x(kYUY2, 1)}},
    {{xyzy_to_y21x(kYVYU, 0), xyzy_to_y21x(kYVYU, 1)}},
};

__m128i table(const pattern& p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.bytes)); }

struct cursor : plane_cursor<2, 4> {
    __m128i low, high;
    order from;
};

struct ops {
    using Cursor = cursor;
    static constexpr uint32_t kMainPixels = 16;
    static constexpr uint32_t kPrologueMinimum = 16;
    using prologue = stages<stage<2, 16>, stage<4, 64>>;
    using rest = steps<4, 2>;

    static bool aligned_row(const Cursor& c) { return on<8>(c.d); }
    static bool streams(const Cursor&) { return true; }
    static bool aligned_loads(const Cursor& c) { return on<16>(c.s); }
    static void prefetch(const Cursor& c) { _mm_prefetch(reinterpret_cast<const char*>(c.s + 256), _MM_HINT_NTA); }

    template <bool Stream>
    static void put(unsigned char* d, __m128i v)
    {
        if constexpr (Stream)
            _mm_stream_si128(reinterpret_cast<__m128i*>(d), v);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
    }

    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        for (int i = 0; i < 2; ++i) {
            const auto* s = reinterpret_cast<const __m128i*>(c.s + 16 * i);
            const __m128i v = AlignedLoads ? _mm_load_si128(s) : _mm_loadu_si128(s);
            put<Stream>(c.d + 32 * i, _mm_shuffle_epi8(v, c.low));
            put<Stream>(c.d + 32 * i + 16, _mm_shuffle_epi8(v, c.high));
        }
    }

    template <uint32_t Pixels>
    static void step(Cursor& c)
    {
        if constexpr (Pixels == 4) {
            const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c.s));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c.d), _mm_shuffle_epi8(v, c.low));
        } else {
            static_assert(Pixels == 2);
            const unsigned char samples[4] = {c.s[c.from.y0], c.s[c.from.u], c.s[c.from.y1], c.s[c.from.v]};
            for (int i = 0; i < 4; ++i) {
                c.d[2 * i] = 0;
                c.d[2 * i + 1] = samples[i];
            }
        }
    }

    static void finish()
    {
        _mm_sfence();
        _mm_empty();
    }
};

} // namespace

void qv_convert_xyzy_to_y21x_8u16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t code = pSource->format.colorFormat;
    const shuffles& o = kOrders[code == QV_FORMAT_UYVY ? 0 : code == QV_FORMAT_YVYU ? 2 : 1];
    cursor c{{static_cast<const unsigned char*>(pSource->pvPlane[0]), static_cast<unsigned char*>(pDestination->pvPlane[0]),
              pSource->planeStride[0], pDestination->planeStride[0]},
             table(o.half[0]), table(o.half[1]), order_of(code)};
    stream_rows<ops>(c, pDestination->format.dimension.width, pDestination->format.dimension.height);
}
