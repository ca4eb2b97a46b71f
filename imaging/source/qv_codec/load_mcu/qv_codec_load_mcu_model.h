// The MCU loads written once over a source reader and a block layout; each
// reference unit instantiates one pair. Samples leave centred on zero (the
// DV and motion-JPEG layouts) or in 0..255 (MPEG-2).
#pragma once

#include "qv_basic/qv_color_matrices.h"
#include "qv_codec/qv_codec_records.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace QuovantSoftware::codec::load_model {

// BT.601 limited range in units of 1/8192; every product is floored on its
// own before the terms meet, then the sum is shifted arithmetically.
inline constexpr color_matrix::from_rgb_gains bt601 = color_matrix::bt601_from_rgb;

inline int make_y(int b, int g, int r)
{
    return (((b * bt601.b_for_y) >> 8) + ((g * bt601.g_for_y) >> 8) + ((r * bt601.r_for_y) >> 8) - 3567) >> 5;
}

// Chroma from sums of n = 2 (pairs) or 4 (quads) pixels: the gain of each
// coefficient on the mean is kept by shifting 8 + log2(n).
template <int Shift>
int make_cb(int sb, int sg, int sr)
{
    const int minus = ((sg * bt601.g_for_u) >> Shift) + ((sr * bt601.r_for_u) >> Shift);
    return (((sb * bt601.b_for_u) >> Shift) - minus + 15) >> 5;
}
template <int Shift>
int make_cr(int sb, int sg, int sr)
{
    const int minus = ((sg * bt601.g_for_v) >> Shift) + ((sb * bt601.b_for_v) >> Shift);
    return (((sr * bt601.r_for_v) >> Shift) - minus + 15) >> 5;
}

enum class source { bgr, bgrx, bgra, uyvy, yuy2, yvyu, y16, y16a, y16x };

constexpr bool is_rgb(source s) { return s == source::bgr || s == source::bgrx || s == source::bgra; }

// One image row of a source: pixel x's colour or luma, pair k's chroma.
template <source S>
struct reader {
    const uint8_t* row;

    static constexpr int pixelBytes = S == source::bgr ? 3 : 4;
    int b(int x) const { return row[x * pixelBytes + 0]; }
    int g(int x) const { return row[x * pixelBytes + 1]; }
    int r(int x) const { return row[x * pixelBytes + 2]; }
    int a(int x) const { return S == source::y16a ? row[16 + x] : row[x * 4 + 3]; }

    // Board blocks: 16 Y, (16 A,) 8 U, 8 V per group of 16 pixels.
    static constexpr int groupBytes = S == source::y16 ? 32 : 48;
    static constexpr int chromaAt = S == source::y16 ? 16 : 32;

    int y(int x) const
    {
        switch (S) {
        case source::uyvy: return row[2 * x + 1];
        case source::yuy2:
        case source::yvyu: return row[2 * x];
        default: return row[(x / 16) * groupBytes + x % 16];
        }
    }
    int u(int k) const
    {
        switch (S) {
        case source::uyvy: return row[4 * k];
        case source::yuy2: return row[4 * k + 1];
        case source::yvyu: return row[4 * k + 3];
        default: return row[(k / 8) * groupBytes + chromaAt + k % 8];
        }
    }
    int v(int k) const
    {
        switch (S) {
        case source::uyvy: return row[4 * k + 2];
        case source::yuy2: return row[4 * k + 3];
        case source::yvyu: return row[4 * k + 1];
        default: return row[(k / 8) * groupBytes + chromaAt + 8 + k % 8];
        }
    }
};

// Luma of pixel x, centred.
template <source S>
int luma(const reader<S>& in, int x)
{
    if constexpr (is_rgb(S))
        return make_y(in.b(x), in.g(x), in.r(x));
    else
        return in.y(x) - 128;
}

// Chroma of the pixels p and q (q == p pairs a pixel with itself), centred:
// from the sums of their colours, or the 4:2:2 samples of p's pair.
template <source S>
void pair_chroma(const reader<S>& in, int p, int q, int& cb, int& cr)
{
    if constexpr (is_rgb(S)) {
        const int sb = in.b(p) + in.b(q), sg = in.g(p) + in.g(q), sr = in.r(p) + in.r(q);
        cb = make_cb<9>(sb, sg, sr);
        cr = make_cr<9>(sb, sg, sr);
    } else {
        cb = in.u(p / 2) - 128;
        cr = in.v(p / 2) - 128;
    }
}

// One 4:2:2 row of an area `width` (1..16) wide, completed to 16 luma and
// 8 chroma samples (and 16 alpha bytes) by repeating its last loaded ones.
// An RGB row of odd width pairs its last pixel with itself, so nothing right
// of the area is read; a packed 4:2:2 row reads the last pair, which is whole.
struct row422 {
    int y[16], cb[8], cr[8];
    uint8_t a[16];
};

template <source S>
row422 load_row_422(const uint8_t* row, uint32_t width)
{
    const reader<S> in{row};
    row422 out{};
    const int w = static_cast<int>(width);
    for (int half = 0; half < 2; ++half) {
        const int base = 8 * half;
        const int n = std::clamp(w - base, 0, 8);
        int x = 0;
        for (; x < n; x += 2) {
            const int p = base + x;
            const int q = (is_rgb(S) && x + 1 >= n) ? p : p + 1;
            out.y[p] = luma(in, p);
            out.y[p + 1] = luma(in, q);
            pair_chroma(in, p, q, out.cb[p / 2], out.cr[p / 2]);
            if constexpr (S == source::bgra || S == source::y16a) {
                out.a[p] = static_cast<uint8_t>(in.a(p));
                out.a[p + 1] = static_cast<uint8_t>(in.a(q));
            }
        }
        for (; x < 8; x += 2) {
            const int p = base + x;
            out.y[p] = out.y[p + 1] = out.y[p - 1];
            out.cb[p / 2] = out.cb[p / 2 - 1];
            out.cr[p / 2] = out.cr[p / 2 - 1];
            out.a[p] = out.a[p + 1] = out.a[p - 1];
        }
    }
    return out;
}

// The 4:2:2 layouts: where each block of one half macroblock goes.
enum class layout422 { dv, mjpg, mpeg2 };

template <source S, layout422 L>
void load_422(const QV_LOAD_MCU* pLoadMCU, uint32_t width, uint32_t height)
{
    int16_t* mcu = pLoadMCU->psMCU[0];
    const int cbAt = L == layout422::dv ? 192 : (L == layout422::mjpg ? 128 : 256);
    const int crAt = L == layout422::dv ? 128 : (L == layout422::mjpg ? 192 : 320);
    const int level = L == layout422::mpeg2 ? 128 : 0;
    for (uint32_t r = 0; r < height; ++r) {
        const uint8_t* row = pLoadMCU->pbImage[0] + static_cast<ptrdiff_t>(r) * pLoadMCU->imageStep;
        const row422 s = load_row_422<S>(row, width);
        for (int c = 0; c < 8; ++c) {
            mcu[8 * r + c] = static_cast<int16_t>(s.y[c] + level);
            mcu[64 + 8 * r + c] = static_cast<int16_t>(s.y[8 + c] + level);
            mcu[cbAt + 8 * r + c] = static_cast<int16_t>(s.cb[c] + level);
            mcu[crAt + 8 * r + c] = static_cast<int16_t>(s.cr[c] + level);
        }
        if constexpr (S == source::bgra || S == source::y16a)
            std::copy(s.a, s.a + 16, pLoadMCU->pbAlpha + static_cast<ptrdiff_t>(r) * pLoadMCU->alphaStep);
    }
}

// MPEG-2 4:2:0 from packed 4:2:2 in the order colorFormat names: luma of
// both rows of a pair, chroma their mean with halves going up. An odd
// height pairs the last row with itself, so no row below the area is read.
inline void load_420_xyzy_mpeg2(const QV_LOAD_MCU* pLoadMCU)
{
    const uint8_t* image = pLoadMCU->pbImage[0];
    const bool uyvy = pLoadMCU->colorFormat == QV_FORMAT_UYVY;
    const bool yvyu = pLoadMCU->colorFormat == QV_FORMAT_YVYU;
    const int lumaAt = uyvy ? 1 : 0, chromaAt = uyvy ? 0 : 1;
    int16_t* luma0 = pLoadMCU->psMCU[0];
    int16_t* first = pLoadMCU->psMCU[1] + (yvyu ? 64 : 0);
    int16_t* second = pLoadMCU->psMCU[1] + (yvyu ? 0 : 64);
    const int w = static_cast<int>(pLoadMCU->width);
    const uint32_t height = pLoadMCU->height;
    for (uint32_t y = 0; y < height; y += 2) {
        const uint8_t* upper = image + static_cast<ptrdiff_t>(y) * pLoadMCU->imageStep;
        const uint8_t* lower = y + 1 < height ? upper + pLoadMCU->imageStep : upper;
        const int k = static_cast<int>(y / 2);
        const bool twoRows = y + 1 < height;
        for (int half = 0; half < 2; ++half) {
            int16_t* l0 = luma0 + 64 * half + 8 * y;
            int16_t* l1 = l0 + 8;
            int16_t* c0 = first + 8 * k + 4 * half;
            int16_t* c1 = second + 8 * k + 4 * half;
            const int n = std::clamp(w - 8 * half, 0, 8);
            int x = 0;
            for (; x < n; x += 2) {
                const int byte = 16 * half + 2 * x;
                l0[x] = upper[byte + lumaAt];
                l0[x + 1] = upper[byte + lumaAt + 2];
                if (twoRows) {
                    l1[x] = lower[byte + lumaAt];
                    l1[x + 1] = lower[byte + lumaAt + 2];
                }
                c0[x / 2] = static_cast<int16_t>((upper[byte + chromaAt] + lower[byte + chromaAt] + 1) >> 1);
                c1[x / 2] = static_cast<int16_t>((upper[byte + chromaAt + 2] + lower[byte + chromaAt + 2] + 1) >> 1);
            }
            for (; x < 8; x += 2) {
                // Left of column 0 of the right half is column 7 of block 0.
                const int16_t left0 = x ? l0[x - 1] : l0[-64 + 7];
                l0[x] = l0[x + 1] = left0;
                if (twoRows) {
                    const int16_t left1 = x ? l1[x - 1] : l1[-64 + 7];
                    l1[x] = l1[x + 1] = left1;
                }
                c0[x / 2] = x ? c0[x / 2 - 1] : c0[-1];
                c1[x / 2] = x ? c1[x / 2 - 1] : c1[-1];
            }
        }
    }
}

// DV 4:1:1 and 4:2:0: whole macroblocks, Cr block at 256 and Cb at 320.

// Chroma of the four pixels 4j..4j+3 of a row.
template <source S>
void quad_chroma(const reader<S>& in, int j, int& cb, int& cr)
{
    if constexpr (is_rgb(S)) {
        int sb = 0, sg = 0, sr = 0;
        for (int x = 4 * j; x < 4 * j + 4; ++x) {
            sb += in.b(x);
            sg += in.g(x);
            sr += in.r(x);
        }
        cb = make_cb<10>(sb, sg, sr);
        cr = make_cr<10>(sb, sg, sr);
    } else {
        cb = ((in.u(2 * j) + in.u(2 * j + 1) + 1) >> 1) - 128;
        cr = ((in.v(2 * j) + in.v(2 * j + 1) + 1) >> 1) - 128;
    }
}

template <source S>
void load_411_dv(const QV_LOAD_MCU* pLoadMCU)
{
    int16_t* mcu = pLoadMCU->psMCU[0];
    for (int r = 0; r < 8; ++r) {
        const reader<S> in{pLoadMCU->pbImage[0] + r * pLoadMCU->imageStep};
        for (int x = 0; x < 32; ++x)
            mcu[64 * (x / 8) + 8 * r + x % 8] = static_cast<int16_t>(luma(in, x));
        for (int j = 0; j < 8; ++j) {
            int cb, cr;
            quad_chroma(in, j, cb, cr);
            mcu[256 + 8 * r + j] = static_cast<int16_t>(cr);
            mcu[320 + 8 * r + j] = static_cast<int16_t>(cb);
        }
    }
}

// The 16x16 edge macroblock: the chroma of rows 8..15 folded in beside
// that of rows 0..7.
template <source S>
void load_411_edge_dv(const QV_LOAD_MCU* pLoadMCU)
{
    int16_t* mcu = pLoadMCU->psMCU[0];
    for (int r = 0; r < 16; ++r) {
        const reader<S> in{pLoadMCU->pbImage[0] + r * pLoadMCU->imageStep};
        const int band = r / 8, br = r % 8;
        for (int x = 0; x < 16; ++x)
            mcu[64 * (2 * band + x / 8) + 8 * br + x % 8] = static_cast<int16_t>(luma(in, x));
        for (int j = 0; j < 4; ++j) {
            int cb, cr;
            quad_chroma(in, j, cb, cr);
            mcu[256 + 8 * br + 4 * band + j] = static_cast<int16_t>(cr);
            mcu[320 + 8 * br + 4 * band + j] = static_cast<int16_t>(cb);
        }
    }
}

// DV 4:2:0: bit 1 of the row number sends a row's pair chroma to Cr (clear)
// or Cb (set); no two rows are averaged.
template <source S>
void load_420_dv(const QV_LOAD_MCU* pLoadMCU)
{
    int16_t* mcu = pLoadMCU->psMCU[0];
    for (int r = 0; r < 16; ++r) {
        const reader<S> in{pLoadMCU->pbImage[0] + r * pLoadMCU->imageStep};
        const int band = r / 8, br = r % 8;
        for (int x = 0; x < 16; ++x)
            mcu[64 * (2 * band + x / 8) + 8 * br + x % 8] = static_cast<int16_t>(luma(in, x));
        const bool toCb = (r & 2) != 0;
        const int k = 2 * (r / 4) + (r & 1);
        int16_t* dst = mcu + (toCb ? 320 : 256) + 8 * k;
        for (int j = 0; j < 8; ++j) {
            if constexpr (is_rgb(S)) {
                const int sb = in.b(2 * j) + in.b(2 * j + 1), sg = in.g(2 * j) + in.g(2 * j + 1),
                          sr = in.r(2 * j) + in.r(2 * j + 1);
                dst[j] = static_cast<int16_t>(toCb ? make_cb<9>(sb, sg, sr) : make_cr<9>(sb, sg, sr));
            } else {
                dst[j] = static_cast<int16_t>((toCb ? in.u(j) : in.v(j)) - 128);
            }
        }
    }
}

} // namespace QuovantSoftware::codec::load_model
