// The BGRA 1:1 to 3:1 reducer's row walk around its middle, written once for
// the SSSE3 row and the AVX2 row (whose middle is its 8-pixel row kernel).
#pragma once

#include "qv_image_resize/qv_scale_pixel/asm/qv_scale_1till3to1_body.h"

namespace {
namespace qv_till3 {

// One BGRA call: the records, their stop and how far each record's window
// lies into the row.
struct BgraCall {
    uint32_t D, S, H;
    uint32_t limit; // table steps run for x < limit
    float scale;
    __m128 scale4;
    TablesFor<4> t;
    BgraCall(const IMAGE* pDestination, const IMAGE* pSource)
        : D(pDestination->format.dimension.width), S(pSource->format.dimension.width),
          H(pDestination->format.dimension.height), limit(0), scale(1.0f / static_cast<float>(S)),
          scale4(_mm_set1_ps(scale)), t(D)
    {
        if (!t.present())
            return;
        sse3s::bgra::FillConstants(t.inc, t.rec, D, S);
        // The window of a record must lie inside the row: stop G pixels
        // before its end, and never past the last window that fits.
        const uint32_t G = (S + 3 * D) / S;
        limit = D > G ? D - G : 0;
        limit = inside(t.inc, limit, 4 * S);
    }
    const sse3s::const_t* rec(uint32_t x) const { return t.rec + 4 * size_t{x}; }
    uint32_t carried(uint32_t x) const { return static_cast<uint16_t>(rec(x)[2].mul[0]); }
    // Single table steps from x up to end (end <= limit).
    void singles(uint8_t* out, const uint8_t*& w, uint32_t& x, uint32_t end) const
    {
        for (; x < end; ++x) {
            store4(out + 4 * x, bytes4(record(w, rec(x), scale4)));
            w += static_cast<uint8_t>(t.inc[x]);
        }
    }
    // Sixteen pixels a step, 64 bytes with streaming stores (out + 4x is
    // 64-byte aligned).
    void blocks(uint8_t* out, const uint8_t*& w, uint32_t& x) const
    {
        while (x + 16 <= limit) {
            __m128i v[16];
            for (int i = 0; i < 16; ++i) {
                v[i] = record(w, rec(x + i), scale4);
                w += static_cast<uint8_t>(t.inc[x + i]);
            }
            auto* o = reinterpret_cast<__m128i*>(out + 4 * x);
            for (int i = 0; i < 4; ++i)
                _mm_stream_si128(o + i, bytes16(v[4 * i], v[4 * i + 1], v[4 * i + 2], v[4 * i + 3]));
            x += 16;
        }
    }
    void finish(uint8_t* out, const uint8_t* w, uint32_t x) const
    {
        if (x < D)
            recurrence<4>(out, w, x, D, S, carried(x), scale);
    }
    // Single steps up to the first 64-byte boundary of a 4-byte-aligned row.
    uint32_t head(const uint8_t* out) const
    {
        const uintptr_t a = reinterpret_cast<uintptr_t>(out);
        if ((a & 3) != 0 || (a & 63) == 0 || D <= 15)
            return 0;
        const uint32_t n = static_cast<uint32_t>((64 - (a & 63)) / 4);
        return n < limit ? n : limit;
    }
};

inline uint8_t* dst_row(const IMAGE* p, uint32_t y)
{
    return static_cast<uint8_t*>(p->pvPlane[0]) + static_cast<ptrdiff_t>(y) * p->planeStride[0];
}
inline const uint8_t* src_row(const IMAGE* p, uint32_t y)
{
    return static_cast<const uint8_t*>(p->pvPlane[0]) + static_cast<ptrdiff_t>(y) * p->planeStride[0];
}

// Whether the table path serves the call: weights in 16-bit lanes, a ratio
// inside 1:1 to 3:1.
inline bool table_path(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t D = pDestination->format.dimension.width;
    const uint32_t S = pSource->format.dimension.width;
    return D != 0 && D <= 32767 && D < S && S <= 3 * D;
}

} // namespace qv_till3
} // namespace
