// The MCU saves written once: each shape (DV 4:1:1 ordinary and edge, DV
// 4:2:0, the 4:2:2 and 4:2:0 block layouts of motion JPEG, DV and MPEG-2)
// turns one output row into bytes (luma and per-pair chroma for the YUV
// layouts, B, G, R per pixel for the colour ones), and one writer per
// layout lays them out. Each reference unit instantiates one pair.
#pragma once

#include "qv_basic/qv_color_matrices.h"
#include "qv_codec/qv_codec_records.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace QuovantSoftware::codec::save_model {

inline int to_byte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Colour saves clamp every sample first: a corrupt bright sample then gives
// white, and no 32-bit product below can overflow. In range nothing changes.
inline int clamp_colour(int s) { return s < -256 ? -256 : (s > 255 ? 255 : s); }

// BT.601 limited range to full-range BGR. `ct` is 128 times the chroma mean
// of the pixel (its exact scaled sum); each product is floored on its own.
struct bgr_px {
    uint8_t b, g, r;
};
inline bgr_px make_bgr(int y, int cbt, int crt)
{
    constexpr color_matrix::to_rgb_gains m = color_matrix::bt601_to_rgb;
    const int yt = ((y * 128) * m.y) >> 16;
    const int b = (yt + ((cbt * m.u_for_b) >> 16) + 2096) >> 4;
    const int g = (yt - ((cbt * m.u_for_g) >> 16) - ((crt * m.v_for_g) >> 16) + 2096) >> 4;
    const int r = (yt + ((crt * m.v_for_r) >> 16) + 2096) >> 4;
    return {static_cast<uint8_t>(to_byte(b)), static_cast<uint8_t>(to_byte(g)), static_cast<uint8_t>(to_byte(r))};
}

enum class out { bgr, bgr0, bgra, uyvy, yuy2, yvyu, y16, y160, y16a, ayuv, zyuv, y41p };

constexpr bool is_colour(out o) { return o == out::bgr || o == out::bgr0 || o == out::bgra; }

// One output row as bytes: n pixels (up to 32); the YUV layouts take the
// chroma of pair p from ub[p], vb[p].
struct row_bytes {
    int n = 0;
    uint8_t y[32], u[16], v[16];
    uint8_t b[32], g[32], r[32];
};

// Lays one row out. A packed 4:2:2 row of odd width ends with a half pair:
// its chroma and the left pixel's luma, never the byte of the pixel right of
// the area. The board layouts (Y16, Y160, Y16A) write whole 16-pixel groups.
template <out O>
void write_row(uint8_t* dst, const row_bytes& s, const uint8_t* alpha)
{
    const int n = s.n;
    switch (O) {
    case out::bgr:
        for (int x = 0; x < n; ++x) {
            dst[3 * x] = s.b[x];
            dst[3 * x + 1] = s.g[x];
            dst[3 * x + 2] = s.r[x];
        }
        break;
    case out::bgr0:
    case out::bgra:
        for (int x = 0; x < n; ++x) {
            dst[4 * x] = s.b[x];
            dst[4 * x + 1] = s.g[x];
            dst[4 * x + 2] = s.r[x];
            dst[4 * x + 3] = O == out::bgra ? alpha[x] : 255;
        }
        break;
    case out::uyvy:
    case out::yuy2:
    case out::yvyu: {
        // Byte positions of U, left Y, V, right Y inside a pair.
        const int pu = O == out::uyvy ? 0 : (O == out::yuy2 ? 1 : 3);
        const int pv = O == out::uyvy ? 2 : (O == out::yuy2 ? 3 : 1);
        const int py = O == out::uyvy ? 1 : 0;
        for (int p = 0; 2 * p < n; ++p) {
            uint8_t* q = dst + 4 * p;
            q[pu] = s.u[p];
            q[pv] = s.v[p];
            q[py] = s.y[2 * p];
            if (2 * p + 1 < n)
                q[py + 2] = s.y[2 * p + 1];
        }
        break;
    }
    case out::ayuv:
    case out::zyuv:
        for (int x = 0; x < n; ++x) {
            dst[4 * x] = s.v[x / 2];
            dst[4 * x + 1] = s.u[x / 2];
            dst[4 * x + 2] = s.y[x];
            dst[4 * x + 3] = O == out::ayuv ? alpha[x] : 255;
        }
        break;
    case out::y16:
    case out::y160:
    case out::y16a: {
        const int groupBytes = O == out::y16 ? 32 : 48;
        const int chromaAt = O == out::y16 ? 16 : 32;
        for (int g = 0; 16 * g < n; ++g) {
            uint8_t* q = dst + groupBytes * g;
            for (int x = 0; x < 16; ++x)
                q[x] = s.y[16 * g + x];
            if (O != out::y16)
                for (int x = 0; x < 16; ++x)
                    q[16 + x] = O == out::y16a ? alpha[16 * g + x] : 255;
            for (int k = 0; k < 8; ++k) {
                q[chromaAt + k] = s.u[8 * g + k];
                q[chromaAt + 8 + k] = s.v[8 * g + k];
            }
        }
        break;
    }
    case out::y41p:
        // Groups of 8 pixels: U(a) Y0 V(a) Y1 U(b) Y2 V(b) Y3 Y4..Y7, a and b
        // the chroma columns sited on the group's pixels 0 and 4 (pairs 0 and 2).
        for (int g = 0; 8 * g < n; ++g) {
            uint8_t* q = dst + 12 * g;
            const uint8_t* y = s.y + 8 * g;
            const int a = 4 * g, b = 4 * g + 2;
            const uint8_t bytes[12] = {s.u[a], y[0], s.v[a], y[1], s.u[b], y[2], s.v[b], y[3], y[4], y[5], y[6], y[7]};
            std::copy(bytes, bytes + 12, q);
        }
        break;
    }
}

// DV 4:1:1: blocks Y0..Y3, Cr at 256, Cb at 320. One image row takes luma
// from `luma[0..n)` and one chroma segment of `segment` columns starting
// at cr/cb: pixel x lies between columns x/4 and x/4 + 1, weighted in
// quarters, the segment's last column repeated.
template <out O>
void dv411_row(row_bytes& s, const int16_t* luma[], int n, const int16_t* cr, const int16_t* cb, int segment)
{
    s.n = n;
    for (int x = 0; x < n; ++x) {
        const int yv = luma[x / 8][x % 8];
        const int k = x / 4, j = x % 4, k1 = std::min(k + 1, segment - 1);
        if constexpr (is_colour(O)) {
            const int y = clamp_colour(yv);
            const int cbt = (clamp_colour(cb[k]) * (4 - j) + clamp_colour(cb[k1]) * j) * 32;
            const int crt = (clamp_colour(cr[k]) * (4 - j) + clamp_colour(cr[k1]) * j) * 32;
            const bgr_px p = make_bgr(y, cbt, crt);
            s.b[x] = p.b;
            s.g[x] = p.g;
            s.r[x] = p.r;
        } else {
            s.y[x] = static_cast<uint8_t>(to_byte(yv + 128));
        }
    }
    if constexpr (!is_colour(O)) {
        // Pair p starts on pixel 2p: column k alone on even pairs, the mean of
        // the clamped bytes of k and k + 1 (halves up) on odd ones.
        for (int p = 0; 2 * p < n; ++p) {
            const int k = p / 2, k1 = std::min(k + 1, segment - 1);
            const int u0 = to_byte(cb[k] + 128), v0 = to_byte(cr[k] + 128);
            if (p % 2 == 0) {
                s.u[p] = static_cast<uint8_t>(u0);
                s.v[p] = static_cast<uint8_t>(v0);
            } else {
                s.u[p] = static_cast<uint8_t>((u0 + to_byte(cb[k1] + 128) + 1) >> 1);
                s.v[p] = static_cast<uint8_t>((v0 + to_byte(cr[k1] + 128) + 1) >> 1);
            }
        }
    }
}

template <out O>
void save_411_dv(const QV_SAVE_MCU* pSaveMCU)
{
    const int16_t* mcu = pSaveMCU->psMCU;
    for (int r = 0; r < 8; ++r) {
        const int16_t* luma[4] = {mcu + 8 * r, mcu + 64 + 8 * r, mcu + 128 + 8 * r, mcu + 192 + 8 * r};
        row_bytes s;
        dv411_row<O>(s, luma, 32, mcu + 256 + 8 * r, mcu + 320 + 8 * r, 8);
        write_row<O>(pSaveMCU->pbImage[0] + r * pSaveMCU->imageStep, s, nullptr);
    }
}

// The 16x16 edge macroblock: chroma columns 0..3 of row r serve image row r,
// columns 4..7 image row r + 8, each half its own segment.
template <out O>
void save_411_edge_dv(const QV_SAVE_MCU* pSaveMCU)
{
    const int16_t* mcu = pSaveMCU->psMCU;
    for (int n = 0; n < 16; ++n) {
        const int band = n / 8, r = n % 8;
        const int16_t* luma[2] = {mcu + 128 * band + 8 * r, mcu + 128 * band + 64 + 8 * r};
        row_bytes s;
        dv411_row<O>(s, luma, 16, mcu + 256 + 8 * r + 4 * band, mcu + 320 + 8 * r + 4 * band, 4);
        write_row<O>(pSaveMCU->pbImage[0] + n * pSaveMCU->imageStep, s, nullptr);
    }
}

// DV 4:2:0 chroma lines of output row R: line k = R >> 1 of field f = R & 1,
// interpolated between the field's lines above and below on odd k but the
// last. Returns the number of lines (1 or 2) and their block rows.
inline int dv420_lines(int R, int& a, int& b)
{
    const int f = R & 1, k = R >> 1;
    if (k % 2 == 0 || k == 7) {
        a = b = (k == 7 ? 6 : k) + f;
        return 1;
    }
    a = k - 1 + f;
    b = k + 1 + f;
    return 2;
}

template <out O>
void save_420_dv(const QV_SAVE_MCU* pSaveMCU)
{
    const int16_t* mcu = pSaveMCU->psMCU;
    const int16_t* cr = mcu + 256;
    const int16_t* cb = mcu + 320;
    for (int R = 0; R < 16; ++R) {
        const int band = R / 8, r = R % 8;
        int la, lb;
        const int lines = dv420_lines(R, la, lb);
        row_bytes s;
        s.n = 16;
        for (int x = 0; x < 16; ++x) {
            const int yv = mcu[128 * band + 64 * (x / 8) + 8 * r + x % 8];
            if constexpr (is_colour(O)) {
                // The pixel's 1, 2 or 4 samples, summed and scaled to 128 times
                // their mean: columns x/2 alone on even x and on x = 15.
                const int c0 = x / 2, c1 = (x % 2 == 1 && x < 15) ? c0 + 1 : c0;
                auto scaled = [&](const int16_t* c) {
                    int sum = clamp_colour(c[8 * la + c0]) + clamp_colour(c[8 * la + c1]);
                    if (lines == 2)
                        sum += clamp_colour(c[8 * lb + c0]) + clamp_colour(c[8 * lb + c1]);
                    return sum * (lines == 2 ? 32 : 64);
                };
                const bgr_px p = make_bgr(clamp_colour(yv), scaled(cb), scaled(cr));
                s.b[x] = p.b;
                s.g[x] = p.g;
                s.r[x] = p.r;
            } else {
                s.y[x] = static_cast<uint8_t>(to_byte(yv + 128));
            }
        }
        if constexpr (!is_colour(O)) {
            for (int i = 0; i < 8; ++i) {
                auto byte = [&](const int16_t* c) {
                    const int a = to_byte(c[8 * la + i] + 128);
                    return static_cast<uint8_t>(lines == 2 ? (a + to_byte(c[8 * lb + i] + 128) + 1) >> 1 : a);
                };
                s.u[i] = byte(cb);
                s.v[i] = byte(cr);
            }
        }
        write_row<O>(pSaveMCU->pbImage[0] + R * pSaveMCU->imageStep, s, nullptr);
    }
}

// DV12: the luma plane, then the chroma rows as they come, Cb and Cr
// interleaved, in a plane of its own at the same step.
inline void save_420_dv12_dv(const QV_SAVE_MCU* pSaveMCU)
{
    const int16_t* mcu = pSaveMCU->psMCU;
    for (int R = 0; R < 16; ++R) {
        uint8_t* row = pSaveMCU->pbImage[0] + R * pSaveMCU->imageStep;
        const int band = R / 8, r = R % 8;
        for (int x = 0; x < 16; ++x)
            row[x] = static_cast<uint8_t>(to_byte(mcu[128 * band + 64 * (x / 8) + 8 * r + x % 8] + 128));
    }
    for (int r = 0; r < 8; ++r) {
        uint8_t* row = pSaveMCU->pbImage[1] + r * pSaveMCU->imageStep;
        for (int i = 0; i < 8; ++i) {
            row[2 * i] = static_cast<uint8_t>(to_byte(mcu[320 + 8 * r + i] + 128));
            row[2 * i + 1] = static_cast<uint8_t>(to_byte(mcu[256 + 8 * r + i] + 128));
        }
    }
}

// The 16-pixel block layouts: where the blocks of one call lie, and whether
// samples are centred on zero (DV, motion JPEG) or 0..255 codes (MPEG-2).
enum class blocks { mjpg422, mjpg420, dv422, mpeg2_422 };

struct layout_of {
    int cbAt, crAt, maxRows;
    bool mpeg2;
};
constexpr layout_of layout(blocks L)
{
    switch (L) {
    case blocks::mjpg422: return {128, 192, 8, false};
    case blocks::mjpg420: return {256, 320, 16, false};
    case blocks::dv422: return {192, 128, 8, false};
    case blocks::mpeg2_422: return {256, 320, 8, true};
    }
    return {};
}

// One row of `width` pixels (1..16) from luma row `luma` (blocks 64 apart)
// and chroma rows cb, cr. Pixel 2k takes column k; pixel 2k + 1 the pair
// k, k + 1, except in the last pair, which repeats k; an odd width's last
// pixel takes its column alone. Board layouts always take 16 pixels.
template <out O, bool Mpeg2>
void block_row(row_bytes& s, const int16_t* luma, const int16_t* cb, const int16_t* cr, int width)
{
    s.n = width;
    const int lastPair = (width - 1) / 2;
    for (int x = 0; x < width; ++x) {
        const int yv = luma[64 * (x / 8) + x % 8];
        if constexpr (is_colour(O)) {
            // MPEG-2 codes are clamped to -128..383 and then centred.
            auto centre = [](int v) { return Mpeg2 ? clamp_colour(v - 128) : clamp_colour(v); };
            const int k = x / 2;
            const bool pairs = (x % 2 == 1) && k < lastPair;
            const int cbt = pairs ? (centre(cb[k]) + centre(cb[k + 1])) * 64 : centre(cb[k]) * 128;
            const int crt = pairs ? (centre(cr[k]) + centre(cr[k + 1])) * 64 : centre(cr[k]) * 128;
            const bgr_px p = make_bgr(centre(yv), cbt, crt);
            s.b[x] = p.b;
            s.g[x] = p.g;
            s.r[x] = p.r;
        } else {
            s.y[x] = static_cast<uint8_t>(to_byte(yv + (Mpeg2 ? 0 : 128)));
        }
    }
    if constexpr (!is_colour(O)) {
        for (int k = 0; 2 * k < width; ++k) {
            s.u[k] = static_cast<uint8_t>(to_byte(cb[k] + (Mpeg2 ? 0 : 128)));
            s.v[k] = static_cast<uint8_t>(to_byte(cr[k] + (Mpeg2 ? 0 : 128)));
        }
    }
}

constexpr bool is_board(out o) { return o == out::y16 || o == out::y160 || o == out::y16a; }

// Rows 0..height-1 and columns 0..width-1 of one call, both held to the
// MCU (the board layouts: always 16 columns). 4:2:0 repeats chroma row y/2.
template <out O, blocks L>
void save_blocks(const QV_SAVE_MCU* pSaveMCU, uint32_t width, uint32_t height)
{
    constexpr layout_of lay = layout(L);
    const int16_t* mcu = pSaveMCU->psMCU;
    const int w = is_board(O) ? 16 : static_cast<int>(std::min<uint32_t>(width, 16));
    const int h = static_cast<int>(std::min<uint32_t>(height, lay.maxRows));
    if (w == 0)
        return;
    for (int y = 0; y < h; ++y) {
        const int band = y / 8, r = y % 8;
        const int c = L == blocks::mjpg420 ? y / 2 : y;
        row_bytes s;
        block_row<O, lay.mpeg2>(s, mcu + 128 * band + 8 * r, mcu + lay.cbAt + 8 * c, mcu + lay.crAt + 8 * c, w);
        const uint8_t* alpha = pSaveMCU->pbAlpha ? pSaveMCU->pbAlpha + y * pSaveMCU->alphaStep : nullptr;
        write_row<O>(pSaveMCU->pbImage[0] + y * pSaveMCU->imageStep, s, alpha);
    }
}

// MPEG-2 4:2:0 into packed 4:2:2 in the order colorFormat names. Row 2j
// takes chroma row j, row 2j + 1 the mean of rows j and j + 1 (halves up),
// or row j again in the last pair; chroma row (height + 1) / 2 is never read.
template <out O>
void xyzy_rows(const QV_SAVE_MCU* pSaveMCU, int w, int h)
{
    const int16_t* luma = pSaveMCU->psMCU;
    const int16_t* cb = pSaveMCU->psMCUChroma;
    const int16_t* cr = pSaveMCU->psMCUChroma + 64;
    const int pairs = (h + 1) / 2;
    for (int y = 0; y < h; ++y) {
        const int j = y / 2;
        const bool mean = (y % 2 == 1) && j < pairs - 1;
        row_bytes s;
        s.n = w;
        for (int x = 0; x < w; ++x)
            s.y[x] = static_cast<uint8_t>(to_byte(luma[64 * (x / 8) + 8 * y + x % 8]));
        for (int k = 0; 2 * k < w; ++k) {
            const int u = mean ? (cb[8 * j + k] + cb[8 * j + 8 + k] + 1) >> 1 : cb[8 * j + k];
            const int v = mean ? (cr[8 * j + k] + cr[8 * j + 8 + k] + 1) >> 1 : cr[8 * j + k];
            s.u[k] = static_cast<uint8_t>(to_byte(u));
            s.v[k] = static_cast<uint8_t>(to_byte(v));
        }
        write_row<O>(pSaveMCU->pbImage[0] + y * pSaveMCU->imageStep, s, nullptr);
    }
}

inline void save_420_xyzy_mpeg2(const QV_SAVE_MCU* pSaveMCU)
{
    const int w = static_cast<int>(std::min<uint32_t>(pSaveMCU->width, 16));
    const int h = static_cast<int>(std::min<uint32_t>(pSaveMCU->height, 8));
    if (pSaveMCU->colorFormat == QV_FORMAT_UYVY)
        xyzy_rows<out::uyvy>(pSaveMCU, w, h);
    else if (pSaveMCU->colorFormat == QV_FORMAT_YVYU)
        xyzy_rows<out::yvyu>(pSaveMCU, w, h);
    else
        xyzy_rows<out::yuy2>(pSaveMCU, w, h);
}

} // namespace QuovantSoftware::codec::save_model
