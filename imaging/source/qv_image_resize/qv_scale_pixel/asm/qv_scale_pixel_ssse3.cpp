// The SSSE3 rows of the interleaved-pixel scalers: the BGRA and NV12 chroma
// area reducers from 1:1 to 3:1, the BGRA, BGR and NV12 chroma area reducers
// at any ratio and their linear enlargers. One unit holds an instruction
// set's rows: its name gives them their compiler options; a row's own steps
// sit in a namespace of its name, which the row opens.
#include "qv_image_resize/qv_scale_pixel/asm/qv_scale_bgra_1till3to1_body.h"
#include "qv_image_resize/qv_scale_pixel/asm/qv_scale_pixel_down_body.h"
#include "qv_image_resize/qv_scale_pixel/asm/qv_scale_pixel_out_body.h"

// BGRA area reduction from 1:1 to 3:1, SSSE3 row: one record per destination
// pixel, 16 pixels a step written as 64 bytes with streaming stores once the
// row is at a 64-byte boundary; the recurrence finishes each row.
QV_SCALE_PIXEL_ROW(qv_scale_bgra_image_down_horz_1till3to1_8u_sse3s_asm)
{
    using namespace qv_till3;
    if (!table_path(pDestination, pSource)) {
        qv_scale_bgra_image_down_horz_1till3to1_8u_reference(pDestination, pSource);
        return;
    }
    const BgraCall call(pDestination, pSource);
    if (!call.t.present()) {
        qv_scale_bgra_image_down_horz_1till3to1_8u_reference(pDestination, pSource);
        return;
    }
    for (uint32_t y = 0; y < call.H; ++y) {
        uint8_t* out = dst_row(pDestination, y);
        const uint8_t* w = src_row(pSource, y);
        uint32_t x = 0;
        call.singles(out, w, x, call.head(out));
        if ((reinterpret_cast<uintptr_t>(out + 4 * x) & 63) == 0)
            call.blocks(out, w, x);
        call.singles(out, w, x, call.limit);
        call.finish(out, w, x);
    }
    _mm_sfence();
}

// NV12 chroma area reduction from 1:1 to 3:1, SSSE3 row: one record gives two
// destination U/V pairs from one 16-byte window of 8 source pairs; 16 records
// (64 bytes) a step with streaming stores once the row is at a 64-byte
// boundary; the per-pair recurrence finishes each row.
namespace {
namespace scale_uv_plane_down_horz_1till3to1_8u {

struct UvCall {
    uint32_t d, s, h;
    uint32_t limit; // records run while 2 x (record + 1) <= limit pairs
    float scale;
    __m128 scale4;
    qv_till3::TablesFor<2> t;
    UvCall(const IMAGE* pDestination, const IMAGE* pSource)
        : d(pDestination->format.Dimension(1).width), s(pSource->format.Dimension(1).width),
          h(pDestination->format.Dimension(1).height), limit(0), scale(1.0f / static_cast<float>(s)),
          scale4(_mm_set1_ps(scale)), t(d / 2)
    {
        if (!t.present())
            return;
        sse3s::nv12::FillConstants(t.inc, t.rec, d, s);
        // Stop G pairs before the row's end, and never past the last window
        // that lies inside the row.
        const uint32_t G = (s + 6 * d) / s;
        const uint32_t pairs = d > G ? d - G : 0;
        limit = 2 * qv_till3::inside(t.inc, pairs / 2, 2 * s);
    }
    const sse3s::const_t* rec(uint32_t x) const { return t.rec + 2 * size_t{x}; } // x even, in pairs
    void singles(uint8_t* out, const uint8_t*& w, uint32_t& x, uint32_t end) const
    {
        for (; x + 2 <= end; x += 2) {
            qv_till3::store4(out + 2 * x, qv_till3::bytes4(qv_till3::record(w, rec(x), scale4)));
            w += static_cast<uint8_t>(t.inc[x / 2]);
        }
    }
    void blocks(uint8_t* out, const uint8_t*& w, uint32_t& x) const
    {
        while (x + 32 <= limit) {
            __m128i v[16];
            for (int i = 0; i < 16; ++i) {
                v[i] = qv_till3::record(w, rec(x + 2 * i), scale4);
                w += static_cast<uint8_t>(t.inc[x / 2 + i]);
            }
            auto* o = reinterpret_cast<__m128i*>(out + 2 * x);
            for (int i = 0; i < 4; ++i)
                _mm_stream_si128(o + i, qv_till3::bytes16(v[4 * i], v[4 * i + 1], v[4 * i + 2], v[4 * i + 3]));
            x += 32;
        }
    }
    void finish(uint8_t* out, const uint8_t* w, uint32_t x) const
    {
        if (x >= d)
            return;
        // The carried weight of A's first term opens the record at x; the
        // odd last pair after the last record carries what the source pair
        // under its start has left after the span before it.
        uint32_t c;
        if (x / 2 < d / 2) {
            c = static_cast<uint16_t>(rec(x)[2].mul[0]);
        } else {
            const uint64_t before = uint64_t{x} * s;
            c = static_cast<uint32_t>((d - before % d) % d);
        }
        qv_till3::recurrence<2>(out, w, x, d, s, c, scale);
    }
    uint32_t head(const uint8_t* out) const
    {
        const uintptr_t a = reinterpret_cast<uintptr_t>(out);
        if ((a & 63) == 0 || d <= 31)
            return 0;
        const uint32_t n = static_cast<uint32_t>((64 - (a & 63)) / 2);
        return n < limit ? n : limit;
    }
};

} // namespace scale_uv_plane_down_horz_1till3to1_8u
} // namespace

QV_SCALE_PIXEL_ROW(qv_scale_uv_plane_down_horz_1till3to1_8u_sse3s_asm)
{
    using namespace scale_uv_plane_down_horz_1till3to1_8u;
    const uint32_t d = pDestination->format.Dimension(1).width;
    const uint32_t s = pSource->format.Dimension(1).width;
    if (d < 2 || d > 32767 || d >= s || s > 3 * d) {
        qv_scale_uv_plane_down_horz_1till3to1_8u_reference(pDestination, pSource);
        return;
    }
    const UvCall call(pDestination, pSource);
    if (!call.t.present()) {
        qv_scale_uv_plane_down_horz_1till3to1_8u_reference(pDestination, pSource);
        return;
    }
    auto* dRow = static_cast<uint8_t*>(pDestination->pvPlane[1]);
    const auto* sRow = static_cast<const uint8_t*>(pSource->pvPlane[1]);
    for (uint32_t y = 0; y < call.h; ++y) {
        uint8_t* out = dRow + static_cast<ptrdiff_t>(y) * pDestination->planeStride[1];
        const uint8_t* w = sRow + static_cast<ptrdiff_t>(y) * pSource->planeStride[1];
        uint32_t x = 0;
        if ((reinterpret_cast<uintptr_t>(out) & 3) == 0) {
            call.singles(out, w, x, call.head(out) & ~1u);
            if ((reinterpret_cast<uintptr_t>(out + 2 * x) & 63) == 0)
                call.blocks(out, w, x);
        }
        call.singles(out, w, x, call.limit);
        call.finish(out, w, x);
    }
    _mm_sfence();
}

// BGRA area reduction at any ratio, SSSE3 row: two rows a pass share the
// walk over the source; two source pixels a multiply-add.
QV_SCALE_PIXEL_ROW(qv_scale_bgra_image_down_horz_8u_sse3s_asm)
{
    const qvSize d = pDestination->format.Dimension(0);
    const qvSize s = pSource->format.Dimension(0);
    // Weights are signed 16-bit lanes: past them the reference runs.
    if (d.width == 0 || d.width >= s.width || d.width > 32767) {
        qv_scale_bgra_image_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    qv_pixel_down::scale_down<4, 2>({pDestination, pSource, 0}, d.width, s.width, d.height);
}

// BGR area reduction at any ratio, SSSE3 row: two rows a pass share the
// walk over the source; two source pixels a multiply-add.
QV_SCALE_PIXEL_ROW(qv_scale_bgr_image_down_horz_8u_sse3s_asm)
{
    const qvSize d = pDestination->format.Dimension(0);
    const qvSize s = pSource->format.Dimension(0);
    // Weights are signed 16-bit lanes: past them the reference runs.
    if (d.width == 0 || d.width >= s.width || d.width > 32767) {
        qv_scale_bgr_image_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    qv_pixel_down::scale_down<3, 2>({pDestination, pSource, 0}, d.width, s.width, d.height);
}

// NV12 chroma area reduction at any ratio, SSSE3 row: two rows a pass share the
// walk over the source; two source pixels a multiply-add.
QV_SCALE_PIXEL_ROW(qv_scale_uv_plane_down_horz_8u_sse3s_asm)
{
    const qvSize d = pDestination->format.Dimension(1);
    const qvSize s = pSource->format.Dimension(1);
    // Weights are signed 16-bit lanes: past them the reference runs.
    if (d.width == 0 || d.width >= s.width || d.width > 32767) {
        qv_scale_uv_plane_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    qv_pixel_down::scale_down<2, 2>({pDestination, pSource, 1}, d.width, s.width, d.height);
}

// BGRA end-aligned linear enlargement, SSSE3 row: one destination pixel
// a step, each weight computed once for two rows.
QV_SCALE_PIXEL_ROW(qv_resize_bgra_image_width_out_8u_sse3s_asm)
{
    const qvSize d = pDestination->format.Dimension(0);
    const qvSize s = pSource->format.Dimension(0);
    // A one-pixel row has nothing to interpolate (the reference copies);
    // past 65536 the Q15 weight would reach 32768.
    if (s.width < 2 || d.width <= s.width || d.width > 65536) {
        qv_resize_bgra_image_width_out_8u_reference(pDestination, pSource);
        return;
    }
    qv_pixel_out::width_out<4>(pDestination, pSource, 0, d.width, s.width, d.height);
}

// BGR end-aligned linear enlargement, SSSE3 row: one destination pixel
// a step, each weight computed once for two rows.
QV_SCALE_PIXEL_ROW(qv_resize_bgr_image_width_out_8u_sse3s_asm)
{
    const qvSize d = pDestination->format.Dimension(0);
    const qvSize s = pSource->format.Dimension(0);
    // A one-pixel row has nothing to interpolate (the reference copies);
    // past 65536 the Q15 weight would reach 32768.
    if (s.width < 2 || d.width <= s.width || d.width > 65536) {
        qv_resize_bgr_image_width_out_8u_reference(pDestination, pSource);
        return;
    }
    qv_pixel_out::width_out<3>(pDestination, pSource, 0, d.width, s.width, d.height);
}

// NV12 chroma end-aligned linear enlargement, SSSE3 row: one destination pixel
// a step, each weight computed once for two rows.
QV_SCALE_PIXEL_ROW(qv_scale_uv_plane_up_horz_8u_sse3s_asm)
{
    const qvSize d = pDestination->format.Dimension(1);
    const qvSize s = pSource->format.Dimension(1);
    // A one-pixel row has nothing to interpolate (the reference copies);
    // past 65536 the Q15 weight would reach 32768.
    if (s.width < 2 || d.width <= s.width || d.width > 65536) {
        qv_scale_uv_plane_up_horz_8u_reference(pDestination, pSource);
        return;
    }
    qv_pixel_out::width_out<2>(pDestination, pSource, 1, d.width, s.width, d.height);
}
