// Width references of the UYVY and YUY2 layouts: the four fixed ratios,
// which work on whole groups of pixel pairs and read nothing outside them,
// and the end-aligned linear enlarger of any ratio.
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_walk.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <cstddef>
#include <cstdint>

using qv_resize_plane_detail::plane_row;

namespace {

// Byte offsets of luma Y[i] (2i + luma) and chroma U[j], V[j] (4j + chroma,
// 4j + chroma + 2) in a row.
template <bool kUyvy>
struct Layout {
    // UYVY bytes run U0 Y0 V0 Y1, which puts V0 at 2 and Y1 at 3; YUY2 runs Y0 U0 Y1 V0, which
    // puts them at 3 and 2.
    static constexpr uint32_t luma = kUyvy ? 1 : 0;
    static constexpr uint32_t chroma = kUyvy ? 0 : 1;
};

// Weights 2/3 and 1/3, rounded to nearest.
constexpr uint32_t T(uint32_t a, uint32_t b) { return (2 * (2 * a + b) + 3) / 6; }

// A group maps In source pixels to Out destination pixels: Y' from Y, C'
// from C (U and V alike).
struct Group8to6 {
    // Four samples become three by covered area, with weights 3/4 and 1/4, then 1/2 and 1/2, then
    // 1/4 and 3/4. Samples 10, 20, 30, 40 give 13, 25, 38. Luma does this twice per group, chroma
    // once, as a group has half as many U or V samples as pixels.
    static constexpr uint32_t in = 8, out = 6;
    static void luma(uint8_t* o, const uint32_t* y)
    {
        o[0] = static_cast<uint8_t>((3 * y[0] + y[1] + 2) >> 2);
        o[1] = static_cast<uint8_t>((y[1] + y[2] + 1) >> 1);
        o[2] = static_cast<uint8_t>((y[2] + 3 * y[3] + 2) >> 2);
        o[3] = static_cast<uint8_t>((3 * y[4] + y[5] + 2) >> 2);
        o[4] = static_cast<uint8_t>((y[5] + y[6] + 1) >> 1);
        o[5] = static_cast<uint8_t>((y[6] + 3 * y[7] + 2) >> 2);
    }
    static void chroma(uint8_t* o, const uint32_t* c)
    {
        o[0] = static_cast<uint8_t>((3 * c[0] + c[1] + 2) >> 2);
        o[1] = static_cast<uint8_t>((c[1] + c[2] + 1) >> 1);
        o[2] = static_cast<uint8_t>((c[2] + 3 * c[3] + 2) >> 2);
    }
};

// Three samples become two, the middle one shared at weight 1/3 by both. T weighs its first
// argument double, so the outer sample has to come first: 30, 60, 90 give 40 and 80.
struct Group6to4 {
    static constexpr uint32_t in = 6, out = 4;
    static void luma(uint8_t* o, const uint32_t* y)
    {
        o[0] = static_cast<uint8_t>(T(y[0], y[1]));
        o[1] = static_cast<uint8_t>(T(y[2], y[1]));
        o[2] = static_cast<uint8_t>(T(y[3], y[4]));
        o[3] = static_cast<uint8_t>(T(y[5], y[4]));
    }
    static void chroma(uint8_t* o, const uint32_t* c)
    {
        o[0] = static_cast<uint8_t>(T(c[0], c[1]));
        o[1] = static_cast<uint8_t>(T(c[2], c[1]));
    }
};

// Three samples become four with both ends copied. The inner two lean on the middle sample, which
// is therefore T's first argument here: 30, 60, 90 give 30, 50, 70, 90.
struct Group6to8 {
    static constexpr uint32_t in = 6, out = 8;
    static void luma(uint8_t* o, const uint32_t* y)
    {
        o[0] = static_cast<uint8_t>(y[0]);
        o[1] = static_cast<uint8_t>(T(y[1], y[0]));
        o[2] = static_cast<uint8_t>(T(y[1], y[2]));
        o[3] = static_cast<uint8_t>(y[2]);
        o[4] = static_cast<uint8_t>(y[3]);
        o[5] = static_cast<uint8_t>(T(y[4], y[3]));
        o[6] = static_cast<uint8_t>(T(y[4], y[5]));
        o[7] = static_cast<uint8_t>(y[5]);
    }
    static void chroma(uint8_t* o, const uint32_t* c)
    {
        o[0] = static_cast<uint8_t>(c[0]);
        o[1] = static_cast<uint8_t>(T(c[1], c[0]));
        o[2] = static_cast<uint8_t>(T(c[1], c[2]));
        o[3] = static_cast<uint8_t>(c[2]);
    }
};

// Two samples become three: both are kept and their average, halves rounded up, goes between, so
// 10 and 13 give 10, 12, 13. Luma's two runs stay separate; y[1] and y[2] are not blended.
struct Group4to6 {
    static constexpr uint32_t in = 4, out = 6;
    static void luma(uint8_t* o, const uint32_t* y)
    {
        o[0] = static_cast<uint8_t>(y[0]);
        o[1] = static_cast<uint8_t>((y[0] + y[1] + 1) >> 1);
        o[2] = static_cast<uint8_t>(y[1]);
        o[3] = static_cast<uint8_t>(y[2]);
        o[4] = static_cast<uint8_t>((y[2] + y[3] + 1) >> 1);
        o[5] = static_cast<uint8_t>(y[3]);
    }
    static void chroma(uint8_t* o, const uint32_t* c)
    {
        o[0] = static_cast<uint8_t>(c[0]);
        o[1] = static_cast<uint8_t>((c[0] + c[1] + 1) >> 1);
        o[2] = static_cast<uint8_t>(c[1]);
    }
};

// Groups while the group's first destination pixel lies inside the row (the
// route makes the width a whole number of groups).
template <bool kUyvy, class G>
void fixed_ratio(const IMAGE* pDestination, const IMAGE* pSource)
{
    using L = Layout<kUyvy>;
    const uint32_t dstW = pDestination->format.dimension.width;
    const uint32_t rows = pSource->format.dimension.height;
    for (uint32_t r = 0; r < rows; ++r) {
        uint8_t* out = plane_row<uint8_t>(pDestination, 0, r);
        const uint8_t* in = plane_row<const uint8_t>(pSource, 0, r);
        // The pointers advance two bytes per pixel, so for 8 to 6 a group takes 16 source bytes
        // and writes 12. The source width is not consulted: a source row must hold G::in pixels
        // for each group of the destination.
        for (uint32_t g = 0; g < dstW; g += G::out, out += 2 * G::out, in += 2 * G::in) {
            uint32_t y[G::in], u[G::in / 2], v[G::in / 2];
            uint8_t yo[G::out], uo[G::out / 2], vo[G::out / 2];
            for (uint32_t i = 0; i < G::in; ++i)
                y[i] = in[2 * i + L::luma];
            for (uint32_t j = 0; j < G::in / 2; ++j) {
                u[j] = in[4 * j + L::chroma];
                v[j] = in[4 * j + L::chroma + 2];
            }
            G::luma(yo, y);
            G::chroma(uo, u);
            G::chroma(vo, v);
            for (uint32_t i = 0; i < G::out; ++i)
                out[2 * i + L::luma] = yo[i];
            for (uint32_t j = 0; j < G::out / 2; ++j) {
                out[4 * j + L::chroma] = uo[j];
                out[4 * j + L::chroma + 2] = vo[j];
            }
        }
    }
}

// One stream of the end-aligned linear walk: n source samples onto m.
struct Walk {
    // Sample i of the output lies at source position i * (n - 1) / (m - 1), tracked in integers so
    // that no error builds up along the row. remainWeight out of dstWeight is the share of source
    // sample left, the rest belongs to left + 1. While n is at most m, remainWeight stays within 1
    // ... dstWeight.
    uint32_t dstWeight, srcWeight;
    float inverseDstWeight;
    uint32_t remainWeight = 0;
    uint32_t left = 0;

    Walk(uint32_t n, uint32_t m)
        : dstWeight(m - 1), srcWeight(n - 1), inverseDstWeight(32768.0f / static_cast<float>(m - 1))
    {
    }
    void start()
    {
        remainWeight = dstWeight;
        left = 0;
    }
    bool copy() const { return remainWeight == dstWeight; }
    // The share as a 15-bit fraction, where 32768 is one. The single-precision product decides the
    // rounding, so changing the order of the float steps can change output bytes.
    int weight() const
    {
        const float scaled = static_cast<float>(remainWeight) * inverseDstWeight;
        return static_cast<int>(scaled + 0.5f);
    }
    // For n = 3 and m = 5 the weights are 2 and 4: remainWeight runs 4, 2, 4, 2, 4 while left runs
    // 0, 0, 1, 1, 2. The last output is thus a plain copy of the last source sample and needs no
    // right neighbour.
    void advance()
    {
        if (srcWeight < remainWeight) {
            remainWeight -= srcWeight;
        } else {
            remainWeight += dstWeight - srcWeight;
            ++left;
        }
    }
};

// The difference may be negative and the shift then rounds down: l = 10, r = 20, w = 16384 gives
// 20 - 5 = 15.
inline uint8_t lerp(int l, int r, int w) { return static_cast<uint8_t>(r + (((l - r) * w + 16384) >> 15)); }

template <bool kUyvy>
void up_horz(const IMAGE* pDestination, const IMAGE* pSource)
{
    using L = Layout<kUyvy>;
    const uint32_t dstW = pDestination->format.dimension.width;
    const uint32_t srcW = pSource->format.dimension.width;
    const uint32_t rows = pSource->format.dimension.height;
    // Smaller widths leave the destination untouched; the unsigned n - 1 and m - 1 of the walks
    // could otherwise wrap or be a zero divisor.
    if (dstW < 2 || srcW < 2)
        return;
    Walk luma(srcW, dstW);
    // At a destination width of 2 this m is 1; the only pair is then a copy and weight() is not
    // called.
    Walk chroma(srcW / 2, dstW / 2);
    const uint32_t pairs = (dstW - 1) / 2 + 1;
    for (uint32_t r = 0; r < rows; ++r) {
        uint8_t* out = plane_row<uint8_t>(pDestination, 0, r);
        const uint8_t* in = plane_row<const uint8_t>(pSource, 0, r);
        // Both walks are shared by all rows and have to be rewound for each.
        luma.start();
        chroma.start();
        for (uint32_t q = 0; q < pairs; ++q) {
            for (uint32_t k = 0; k < 2; ++k) {
                // The next luma sample is two bytes on; the next U or V is four bytes on.
                const uint8_t* s = in + 2 * luma.left + L::luma;
                out[4 * q + 2 * k + L::luma] = luma.copy() ? s[0] : lerp(s[0], s[2], luma.weight());
                luma.advance();
            }
            const uint8_t* c = in + 4 * chroma.left + L::chroma;
            uint8_t* o = out + 4 * q + L::chroma;
            if (chroma.copy()) {
                o[0] = c[0];
                o[2] = c[2];
            } else {
                // U and V sit at the same position, so one weight and one advance serve both.
                const int w = chroma.weight();
                o[0] = lerp(c[0], c[4], w);
                o[2] = lerp(c[2], c[6], w);
            }
            chroma.advance();
        }
    }
}

} // namespace

// Layout and group are template arguments, so each name below gets its own loop with constant
// offsets and group sizes.
#define QV_PACKED_FIXED(name, uyvy, group)                                                                     \
    void name(const IMAGE* pDestination, const IMAGE* pSource) { fixed_ratio<uyvy, group>(pDestination, pSource); }

QV_PACKED_FIXED(qv_scale_uyvy_image_down_horz_8to6_8u_reference, true, Group8to6)
QV_PACKED_FIXED(qv_scale_yuy2_image_down_horz_8to6_8u_reference, false, Group8to6)
QV_PACKED_FIXED(qv_scale_uyvy_image_down_horz_6to4_8u_reference, true, Group6to4)
QV_PACKED_FIXED(qv_scale_yuy2_image_down_horz_6to4_8u_reference, false, Group6to4)
QV_PACKED_FIXED(qv_scale_uyvy_image_up_horz_6to8_8u_reference, true, Group6to8)
QV_PACKED_FIXED(qv_scale_yuy2_image_up_horz_6to8_8u_reference, false, Group6to8)
QV_PACKED_FIXED(qv_scale_uyvy_image_up_horz_4to6_8u_reference, true, Group4to6)
QV_PACKED_FIXED(qv_scale_yuy2_image_up_horz_4to6_8u_reference, false, Group4to6)

void qv_scale_uyvy_image_up_horz_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    up_horz<true>(pDestination, pSource);
}

void qv_scale_yuy2_image_up_horz_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    up_horz<false>(pDestination, pSource);
}
