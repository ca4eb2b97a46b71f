// Packed 4:2:2 to I420, AVX-512 VBMI row: two byte permutes over the 128
// source bytes of 64 pixels give the row's 64 luma bytes in order and its
// 32 U then 32 V bytes; 32 U and 32 V bytes per step.
// GCC 12 takes the undefined first operand its own 512-bit intrinsics
// start from for an uninitialised read.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "qv_color_conversion/qv_to_420/qv_to_420_rows.h"

#include "qv_color_conversion/qv_to_420/asm/qv_to_420_ops.h"

namespace {

using namespace qv_to_420_rows;
using namespace qv_packed_422;

struct permute64 {
    uint8_t bytes[64];
};

// Byte i of the luma permute: pixel i's luma among the 32 pairs.
constexpr permute64 luma_permute(order o)
{
    permute64 p{};
    for (unsigned i = 0; i < 64; ++i)
        p.bytes[i] = static_cast<uint8_t>(4 * (i / 2) + (i % 2 == 0 ? o.y0 : o.y1));
    return p;
}

// Bytes 0-31: the pairs' U; 32-63: their V.
constexpr permute64 chroma_permute(order o)
{
    permute64 p{};
    for (unsigned i = 0; i < 32; ++i) {
        p.bytes[i] = static_cast<uint8_t>(4 * i + o.u);
        p.bytes[32 + i] = static_cast<uint8_t>(4 * i + o.v);
    }
    return p;
}

constexpr order kOrders[3] = {kUYVY, kYUY2, kYVYU};
alignas(64) constexpr permute64 kLuma[3] = {luma_permute(kOrders[0]), luma_permute(kOrders[1]),
                                            luma_permute(kOrders[2])};
alignas(64) constexpr permute64 kChroma[3] = {chroma_permute(kOrders[0]), chroma_permute(kOrders[1]),
                                              chroma_permute(kOrders[2])};

template <int Order>
struct kernel {
    static constexpr bool kInterleaved = false;
    static constexpr uint32_t kMainPixels = 64;
    static constexpr uintptr_t kVectorBytes = 64;
    using prologue = stages<stage<2, 8>, stage<8, 64>>;
    using Cursor = pair_cursor<false>;

    static bool streams(const Cursor& c) { return on<16>(c.u) && on<16>(c.v); }

    // 64 pixels of one row: luma in order, then 32 U and 32 V bytes.
    static void row(const unsigned char* s, __m512i& luma, __m512i& chroma)
    {
        const __m512i a = _mm512_loadu_si512(s), b = _mm512_loadu_si512(s + 64);
        luma = _mm512_permutex2var_epi8(a, _mm512_load_si512(kLuma[Order].bytes), b);
        chroma = _mm512_permutex2var_epi8(a, _mm512_load_si512(kChroma[Order].bytes), b);
    }

    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        __m512i la, ca, lb, cb;
        row(c.s0, la, ca);
        row(c.s1, lb, cb);
        if constexpr (Stream) {
            _mm512_stream_si512(reinterpret_cast<__m512i*>(c.y0), la);
            _mm512_stream_si512(reinterpret_cast<__m512i*>(c.y1), lb);
        } else {
            _mm512_storeu_si512(c.y0, la);
            _mm512_storeu_si512(c.y1, lb);
        }
        // U and V take ordinary stores, as in the AVX2 row.
        const __m512i m = _mm512_avg_epu8(ca, cb);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(c.u), _mm512_castsi512_si256(m));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(c.v), _mm512_extracti64x4_epi64(m, 1));
    }

    static void step8(Cursor& c) { xyzy_to_i420_step8<Order>(c); }

    static void finish()
    {
        _mm_sfence();
        _mm256_zeroupper();
    }
};

} // namespace

void qv_convert_xyzy_to_i420_8u_avx512vbmi_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    by_order<kernel>(pDestination, pSource);
}
