// QV10 TO NV12, SSSE3 row: both rows of a pair in one pass, the chroma of
// the two rows through the rounding byte average.
#include "qv_color_conversion/qv_qv10_to_8bit/qv_qv10_to_8bit_rows.h"

#include "qv_color_conversion/qv_qv10_to_8bit/asm/qv_qv10_to_8bit_ops.h"

namespace {

using namespace qv_qv10_to_8bit_rows;

// Walks two source rows, their two luma rows and the one shared chroma row in step. The member
// order matters, because the entry point fills it by position.
struct pair_cursor {
    const unsigned char *s0, *s1;
    unsigned char *d0, *d1, *c;
    ptrdiff_t sourceStride, lumaStride, chromaStride;

    unsigned char* dst() const { return d0; }
    void advance(uint32_t pixels)
    {
        // Dividing before multiplying needs an even pixel count: 16 pixels are 8 groups, 40 bytes.
        s0 += size_t{pixels} / 2 * 5;
        s1 += size_t{pixels} / 2 * 5;
        d0 += pixels;
        d1 += pixels;
        // Chroma moves one byte per pixel like luma, since two pixels share one U and one V byte.
        c += pixels;
    }
    void next_row()
    {
        // Whole strides are added, so the pointers must still be at the row start, not moved by
        // advance.
        s0 += 2 * sourceStride;
        s1 += 2 * sourceStride;
        d0 += 2 * lumaStride;
        d1 += 2 * lumaStride;
        c += chromaStride;
    }
};

__m128i chroma16(const unsigned char* s)
{
    return _mm_packus_epi16(half8(load_groups(s), kChromaLow, kChromaHigh),
                            half8(load_groups(s + 20), kChromaLow, kChromaHigh));
}

struct nv12_ops {
    using Cursor = pair_cursor;
    static constexpr uint32_t kMainPixels = 16;
    static constexpr uint32_t kPrologueMinimum = 14;
    using prologue = stages<stage<2, 8>, stage<8, 64>>;
    using rest = steps<8, 2>;

    // Steps move d0 by an even number of bytes, so an odd address could not reach 16-byte
    // alignment. The stride test gives d1 the same offset within 16 bytes as d0.
    static bool aligned_row(const Cursor& c) { return on<2>(c.d0) && c.lumaStride % 16 == 0; }
    // One Stream flag governs all three stores in main, so each pointer has to qualify;
    // aligned_row says nothing about c.
    static bool streams(const Cursor& c) { return on<16>(c.d0) && on<16>(c.d1) && on<16>(c.c); }
    // A main step moves the source 40 bytes, which does not preserve 16-byte alignment.
    static bool aligned_loads(const Cursor&) { return false; }
    static void prefetch(const Cursor& c)
    {
        _mm_prefetch(reinterpret_cast<const char*>(c.s0 + 256), _MM_HINT_NTA);
        _mm_prefetch(reinterpret_cast<const char*>(c.s1 + 256), _MM_HINT_NTA);
    }

    template <bool, bool Stream>
    static void main(Cursor& c)
    {
        qv_vectors::v128::store<Stream>(c.d0, luma_steps::luma16(c.s0));
        qv_vectors::v128::store<Stream>(c.d1, luma_steps::luma16(c.s1));
        qv_vectors::v128::store<Stream>(c.c, _mm_avg_epu8(chroma16(c.s0), chroma16(c.s1)));
    }

    template <uint32_t Pixels>
    static void step(Cursor& c)
    {
        if constexpr (Pixels == 8) {
            luma_steps::luma8(c.d0, c.s0);
            luma_steps::luma8(c.d1, c.s1);
            const __m128i top = half8(load_groups(c.s0), kChromaLow, kChromaHigh);
            const __m128i bottom = half8(load_groups(c.s1), kChromaLow, kChromaHigh);
            // Packing a register with itself repeats the eight bytes, and store8 writes just the
            // low copy.
            store8(c.c, _mm_avg_epu8(_mm_packus_epi16(top, top), _mm_packus_epi16(bottom, bottom)));
        } else {
            static_assert(Pixels == 2);
            const group8 a = scalar_group(c.s0), b = scalar_group(c.s1);
            c.d0[0] = a.y0, c.d0[1] = a.y1;
            c.d1[0] = b.y0, c.d1[1] = b.y1;
            // The sum is an int, so 255 + 255 + 1 does not overflow; the rounding equals
            // _mm_avg_epu8, e.g. 0x10 and 0x11 give 0x11.
            c.c[0] = static_cast<unsigned char>((a.u + b.u + 1) >> 1);
            c.c[1] = static_cast<unsigned char>((a.v + b.v + 1) >> 1);
        }
    }

    // The fence orders the weakly ordered streaming stores before later stores.
    static void finish() { sse_finish::run(); }
};

} // namespace

void qv_convert_qv10_to_nv12_16u8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    // The row count is in pairs, matching next_row: height 4 gives two passes.
    stream_rows<nv12_ops>({row_of(pSource, 0, 0), row_of(pSource, 0, 1), out_of(pDestination, 0, 0),
                           out_of(pDestination, 0, 1), out_of(pDestination, 1, 0), pSource->planeStride[0],
                           pDestination->planeStride[0], pDestination->planeStride[1]},
                          pDestination->format.dimension.width, pDestination->format.dimension.height / 2);
}
