// QV10 to Y210/Y216, SSSE3 row. Each word is gathered from the two bytes
// that hold its field, multiplied so the field's top bit lands on bit 15
// (Y0 x 16, U x 64, Y1 x 1, V x 4) and masked with 0xFFC0. 16 pixels (40
// source bytes, one 64-byte line) a main step, then 4 pixels, then single
// pairs in scalar code; no load reaches past the row's last group. A
// destination row on 8 bytes is brought to a line and then streamed; any
// other row gets ordinary unaligned stores.
#include "qv_color_conversion/qv_to_10bit/qv_to_10bit_rows.h"

#include "qv_color_conversion/asm/qv_streaming_row_loop.h"
#include "qv_color_conversion/qv_deep_colour_layout.h"

#include <immintrin.h>

#include <cstring>

namespace {

using namespace qv_streaming;

// Two groups (10 bytes from the register's start) into Y0, U, Y1, V words.
alignas(16) constexpr uint8_t kGather[16] = {1, 2, 0, 1, 3, 4, 2, 3, 6, 7, 5, 6, 8, 9, 7, 8};
alignas(16) constexpr int16_t kScale[8] = {16, 64, 1, 4, 16, 64, 1, 4};

struct cursor : plane_cursor<0, 8> {
    __m128i gather, scale, mask;
    // Source bytes are counted by pairs: 5 a pair, so advance() moves d only.
    void advance(uint32_t pixels)
    {
        s += size_t{pixels} / 2 * qv_qv10::kGroupBytes;
        d += size_t{pixels} * 4;
    }
};

// The fields of one group, here rather than through qv_qv10::unpack: an
// inline function of a shared header, compiled in this unit, could be kept
// for every caller.
void words_of(const unsigned char* b, uint16_t* w)
{
    w[0] = static_cast<uint16_t>((b[1] >> 2 | (b[2] & 0x0F) << 6) << 6);
    w[1] = static_cast<uint16_t>((b[0] | (b[1] & 0x03) << 8) << 6);
    w[2] = static_cast<uint16_t>((b[3] >> 6 | b[4] << 2) << 6);
    w[3] = static_cast<uint16_t>((b[2] >> 4 | (b[3] & 0x3F) << 4) << 6);
}

__m128i unpack(const cursor& c, __m128i v)
{
    return _mm_and_si128(_mm_mullo_epi16(_mm_shuffle_epi8(v, c.gather), c.scale), c.mask);
}

struct ops {
    using Cursor = cursor;
    static constexpr uint32_t kMainPixels = 16;
    static constexpr uint32_t kPrologueMinimum = 16;
    using prologue = stages<stage<2, 16>, stage<4, 64>>;
    using rest = steps<4, 2>;

    static bool aligned_row(const Cursor& c) { return on<8>(c.d); }
    static bool streams(const Cursor&) { return true; }
    static bool aligned_loads(const Cursor&) { return false; }
    static void prefetch(const Cursor& c) { _mm_prefetch(reinterpret_cast<const char*>(c.s + 256), _MM_HINT_NTA); }

    template <bool Stream>
    static void put(unsigned char* d, __m128i v)
    {
        if constexpr (Stream)
            _mm_stream_si128(reinterpret_cast<__m128i*>(d), v);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
    }

    template <bool, bool Stream>
    static void main(Cursor& c)
    {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.s));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.s + 16));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.s + 24)); // bytes 24..39
        put<Stream>(c.d, unpack(c, a));
        put<Stream>(c.d + 16, unpack(c, _mm_alignr_epi8(b, a, 10)));
        put<Stream>(c.d + 32, unpack(c, _mm_srli_si128(b, 4)));
        put<Stream>(c.d + 48, unpack(c, _mm_srli_si128(e, 6)));
    }

    template <uint32_t Pixels>
    static void step(Cursor& c)
    {
        if constexpr (Pixels == 4) {
            uint16_t tail;
            std::memcpy(&tail, c.s + 8, 2);
            const __m128i v = _mm_insert_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(c.s)), tail, 4);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c.d), unpack(c, v));
        } else {
            static_assert(Pixels == 2);
            uint16_t words[4];
            words_of(c.s, words);
            std::memcpy(c.d, words, 8);
        }
    }

    static void finish()
    {
        _mm_sfence();
        _mm_empty();
    }
};

} // namespace

void qv_convert_qv10_to_y21x_16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    cursor c{{static_cast<const unsigned char*>(pSource->pvPlane[0]), static_cast<unsigned char*>(pDestination->pvPlane[0]),
              pSource->planeStride[0], pDestination->planeStride[0]},
             _mm_load_si128(reinterpret_cast<const __m128i*>(kGather)),
             _mm_load_si128(reinterpret_cast<const __m128i*>(kScale)), _mm_set1_epi16(static_cast<short>(0xFFC0))};
    stream_rows<ops>(c, pDestination->format.dimension.width, pDestination->format.dimension.height);
}
