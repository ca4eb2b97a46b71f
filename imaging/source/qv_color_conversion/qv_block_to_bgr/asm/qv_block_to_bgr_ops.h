// The board-block to BGR rows, one design written once: each row takes one
// 16-pixel block per step, every block but a row's last looking ahead to the
// next block's first chroma; three row paths (destination off 16 bytes:
// unaligned; source off 16: unaligned loads, streaming stores; else aligned
// loads and streaming stores). A unit instantiates it with its block layout,
// its output size and its method (Ssse3: byte gathers and pair sums; else
// unpacking and word averages). The templates sit in an unnamed namespace,
// so every unit compiles its own copy for its own instruction set.
#pragma once

#include "qv_color_conversion/asm/qv_yuv_to_bgr_ops.h"
#include "qv_color_conversion/qv_board_block_layout.h"

#include <immintrin.h>

namespace {
namespace qv_block_to_bgr_rows {

using namespace qv_yuv_to_bgr_ops;

// Bytes 3 (BGR) or 4; CopyAlpha: the fourth byte is the block's alpha, else 255.
template <qv_board_block::layout L, size_t Bytes, bool CopyAlpha, bool Ssse3>
struct block_row {
    static_assert(L.v == L.u + qv_board_block::kPairs, "U and V are read as one run");
    static_assert(!CopyAlpha || (L.hasAlpha && Bytes == 4));

    // Chroma words of the block's sixteen pixels, for U or V: lo pixels 0-7, hi 8-15.
    struct words {
        __m128i lo, hi;
    };

    template <bool AlignedLoads>
    static void chroma_sse2(const uint8_t* s, const uint8_t* next, words& u, words& v)
    {
        const __m128i uv = load<AlignedLoads>(s + L.u);
        const __m128i zero = _mm_setzero_si128();
        const __m128i uw = _mm_unpacklo_epi8(zero, uv), vw = _mm_unpackhi_epi8(zero, uv);
        // The words of the following pairs: the next block's first sample, or the last pair again.
        const int nu = next ? next[L.u] << 8 : _mm_extract_epi16(uw, 7);
        const int nv = next ? next[L.v] << 8 : _mm_extract_epi16(vw, 7);
        const __m128i um = _mm_avg_epu16(uw, _mm_insert_epi16(_mm_srli_si128(uw, 2), nu, 7));
        const __m128i vm = _mm_avg_epu16(vw, _mm_insert_epi16(_mm_srli_si128(vw, 2), nv, 7));
        u = {_mm_unpacklo_epi16(uw, um), _mm_unpackhi_epi16(uw, um)};
        v = {_mm_unpacklo_epi16(vw, vm), _mm_unpackhi_epi16(vw, vm)};
    }

#if defined(__SSSE3__)
    static words chroma_ssse3(const uint8_t* k, const uint8_t* c, const uint8_t* next)
    {
        const __m128i own = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c));
        const __m128i lo = pair_lanes(k, own, kPlanarPairGather);
        if (!next)
            return {lo, pair_lanes(k, own, kBlockPairGatherLast)};
        // Samples 4-7 at bytes 0-3, the look-ahead word at 12-15.
        return {lo, pair_lanes(k, _mm_alignr_epi8(load32(next), own, 4), kBlockPairGatherNext)};
    }
#endif

    // One block; next is the following block of the row, or null for the last.
    template <bool AlignedLoads, bool Stream>
    static void block(const uint8_t* k, uint8_t* d, const uint8_t* s, const uint8_t* next)
    {
        __m128i yLo, yHi;
        words u, v;
        if constexpr (Ssse3) {
#if defined(__SSSE3__)
            const __m128i spread = slot(k, kBlockLumaSpread);
            yLo = _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + L.luma)), spread);
            yHi = _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + L.luma + 8)), spread);
            u = chroma_ssse3(k, s + L.u, next ? next + L.u : nullptr);
            v = chroma_ssse3(k, s + L.v, next ? next + L.v : nullptr);
#endif
        } else {
            const __m128i y = load<AlignedLoads>(s + L.luma), zero = _mm_setzero_si128();
            yLo = _mm_unpacklo_epi8(zero, y);
            yHi = _mm_unpackhi_epi8(zero, y);
            chroma_sse2<AlignedLoads>(s, next, u, v);
        }
        const bgr16 c = bytes(evaluate(k, yLo, u.lo, v.lo), evaluate(k, yHi, u.hi, v.hi));
        if constexpr (Bytes == 3) {
            __m128i out[3];
            if constexpr (Ssse3) {
#if defined(__SSSE3__)
                interleave_bgr_ssse3(k, c, out);
#endif
            } else {
                interleave_bgr_sse2(c, out);
            }
            for (int i = 0; i < 3; ++i)
                store<Stream>(d + 16 * i, out[i]);
        } else {
            const __m128i fourth = CopyAlpha ? load<AlignedLoads>(s + L.alpha) : _mm_set1_epi8(-1);
            const bgra16 q = interleave_bgra(c, fourth);
            for (int i = 0; i < 4; ++i)
                store<Stream>(d + 16 * i, q.p[i]);
        }
    }

    template <bool AlignedLoads, bool Stream>
    static void row(const uint8_t* k, uint8_t* d, const uint8_t* s, uint32_t n)
    {
        while (n > 16) {
            prefetch(s + 256);
            block<AlignedLoads, Stream>(k, d, s, s + L.bytes);
            s += L.bytes;
            d += 16 * Bytes;
            n -= 16;
        }
        if (n == 16)
            block<AlignedLoads, Stream>(k, d, s, nullptr);
    }

    static void convert(const IMAGE* pDestination, const IMAGE* pSource)
    {
        const uint8_t* k = qv_get_yuv_to_bgr_constants_sse2_asm(&pSource->format);
        const uint32_t width = pDestination->format.dimension.width;
        const uint32_t height = pDestination->format.dimension.height;
        const ptrdiff_t sStride = pSource->planeStride[0], dStride = pDestination->planeStride[0];
        const uint8_t* s = static_cast<const uint8_t*>(pSource->pvPlane[0]);
        uint8_t* d = static_cast<uint8_t*>(pDestination->pvPlane[0]);
        if (height != 0)
            d += static_cast<ptrdiff_t>(height - 1) * dStride;
        for (uint32_t r = 0; r < height; ++r) {
            if (!on16(d))
                row<false, false>(k, d, s, width);
            else if (!on16(s))
                row<false, true>(k, d, s, width);
            else
                row<true, true>(k, d, s, width);
            s += sStride;
            d -= dStride;
        }
        _mm_sfence();
        _mm_empty();
    }
};

} // namespace qv_block_to_bgr_rows
} // namespace
