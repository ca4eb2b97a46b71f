// The SSE2 rows of the 4:2:0 (NV12, I420, DV12) to packed 4:2:2, board-block and other 4:2:0 chroma
// conversions. One unit holds an instruction set's rows: its name gives them their compiler
// options.

#include "qv_color_conversion/qv_from_420/qv_from_420_rows.h"

#include "qv_color_conversion/qv_from_420/asm/qv_dv12_sse2.h"
#include "qv_color_conversion/qv_from_420/asm/qv_i420_to_blocks_sse2.h"
#include "qv_color_conversion/qv_from_420/asm/qv_p01x_chroma.h"
#include "qv_color_conversion/qv_from_420/asm/qv_from_420_packed_sse2.h"

#include <immintrin.h>

// Binds each conversion's entry point to a shared SSE2 template, with the output layout and chroma
// arrangement fixed as template arguments. The packed, block and DV12 rows come whole from the
// included headers, while the P01X chroma row supplies its own vector steps here and lets the
// shared walk call them.
void qv_convert_dv12_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_from_420_rows;
    convert_dv12_sse2<dv12_out::y16>(pDestination, pSource);
}

void qv_convert_dv12_to_yvyu_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_from_420_rows;
    convert_dv12_sse2<dv12_out::yvyu>(pDestination, pSource);
}

void qv_convert_dv12_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_from_420_rows;
    convert_dv12_sse2<dv12_out::yuy2>(pDestination, pSource);
}

void qv_convert_dv12_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_from_420_rows;
    convert_dv12_sse2<dv12_out::uyvy>(pDestination, pSource);
}

// Y16X takes 48 bytes per 16 pixels: luma, 16 bytes of 255, then 8 U and 8 V.
void qv_convert_i420_to_y16x_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_from_420_rows::convert_blocks_sse2<true>(pDestination, pSource);
}

// Without the 255 bytes a block is 32 bytes. Only whole blocks are written: a width of 40 gives
// two, and the last 8 pixels are left untouched.
void qv_convert_i420_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_from_420_rows::convert_blocks_sse2<false>(pDestination, pSource);
}

// I420 to P01X chroma, SSE2 row: U V bytes interleaved, then each moved
// into the high byte of its word by interleaving with zero bytes.
namespace {

struct p01x_sse2 {
    template <bool Stream>
    static void put(uint8_t* d, __m128i x)
    {
        // Needs a destination on 16 bytes; walk_p01x_row asks for streaming only after reaching a
        // 64-byte boundary, and step16 advances by 64.
        if (Stream)
            _mm_stream_si128(reinterpret_cast<__m128i*>(d), x);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), x);
    }

    template <bool Stream>
    static void step16(qv_from_420_rows::chroma_cursor& c)
    {
        _mm_prefetch(reinterpret_cast<const char*>(c.u + 256), _MM_HINT_NTA);
        const __m128i zero = _mm_setzero_si128();
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.u));
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.v));
        const __m128i lo = _mm_unpacklo_epi8(u, v), hi = _mm_unpackhi_epi8(u, v);
        // Zero must be the first operand: it becomes the low byte of each little-endian word, so a
        // sample of 200 is stored as 200 x 256 = 51200. Swapped operands would store 200.
        put<Stream>(c.d, _mm_unpacklo_epi8(zero, lo));
        put<Stream>(c.d + 16, _mm_unpackhi_epi8(zero, lo));
        put<Stream>(c.d + 32, _mm_unpacklo_epi8(zero, hi));
        put<Stream>(c.d + 48, _mm_unpackhi_epi8(zero, hi));
        c.d += 64;
        c.u += 16;
        c.v += 16;
    }

    template <bool Aligned>
    static void step4(qv_from_420_rows::chroma_cursor& c)
    {
        qv_from_420_rows::p01x_step4<Aligned>(c, [](__m128i uv) { return _mm_unpacklo_epi8(_mm_setzero_si128(), uv); });
    }
};

} // namespace

// Writes only plane 1 of the destination; luma is not touched here. Rows and pairs are half the
// height and width, rounded down.
void qv_convert_i420_to_p01x_chroma_8u16u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_from_420_rows::convert_p01x<p01x_sse2>(pDestination, pSource);
    // convert_p01x issues no fence itself, though its walk streams on sufficiently long rows whose
    // destination is on 4 bytes.
    _mm_sfence();
}

// The first argument selects UYVY over YUY2 byte order, the second interleaved chroma in plane 1.
void qv_convert_nv12_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_from_420_rows::convert_packed_sse2<true, true>(pDestination, pSource);
}

void qv_convert_nv12_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_from_420_rows::convert_packed_sse2<false, true>(pDestination, pSource);
}

// With false as second argument, U is read from plane 1 and V from plane 2, each one byte per
// pixel pair.
void qv_convert_i420_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_from_420_rows::convert_packed_sse2<true, false>(pDestination, pSource);
}

void qv_convert_i420_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_from_420_rows::convert_packed_sse2<false, false>(pDestination, pSource);
}
