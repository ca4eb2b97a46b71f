// References of the 16-bit planar and semi-planar sources into Y210/Y216.
// Samples go through memcpy: a 16-bit plane may start at any byte.
#include "qv_color_conversion/qv_to_y21x/qv_to_y21x_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const uint8_t* row_of(const IMAGE* image, size_t plane, uint32_t y)
{
    return static_cast<const uint8_t*>(image->pvPlane[plane]) + ptrdiff_t{y} * image->planeStride[plane];
}

uint32_t word(const uint8_t* row, size_t i)
{
    uint16_t v;
    std::memcpy(&v, row + 2 * i, 2);
    return v;
}

void put(uint8_t* out, uint32_t v)
{
    const auto w = static_cast<uint16_t>(v);
    std::memcpy(out, &w, 2);
}

// Y210 keeps ten bits a sample, Y216 all sixteen.
uint32_t mask_of(const IMAGE* d)
{
    return d->format.colorFormat == QV_FORMAT_Y210 ? 0xFFC0u : 0xFFFFu;
}

// Shift that high-aligns a low-aligned sample. Depths past 16 bits are
// taken as 16 so that no shift ever goes negative.
uint32_t high_shift(uint8_t depthMinus8)
{
    return 8u - std::min<uint32_t>(depthMinus8, 8);
}

// The chroma of one output row: the pair's two high-aligned samples for
// every pair j, computed by the source's rule.
struct chroma_pair {
    uint32_t u, v;
};

// Writes one Y21X row from luma row y (already high-aligned by sL) and the
// chroma the caller hands over per pair.
template <class Chroma>
void write_row(const IMAGE* d, const IMAGE* s, uint32_t y, uint32_t sL, Chroma chroma)
{
    const uint32_t width = d->format.dimension.width, m = mask_of(d);
    const uint8_t* luma = row_of(s, 0, y);
    auto* out = static_cast<uint8_t*>(d->pvPlane[0]) + ptrdiff_t{y} * d->planeStride[0];
    for (uint32_t j = 0; j < width / 2; ++j, out += 8) {
        const chroma_pair c = chroma(j);
        put(out + 0, (word(luma, 2 * j) << sL) & m);
        put(out + 2, c.u & 0xFFFFu & m);
        put(out + 4, (word(luma, 2 * j + 1) << sL) & m);
        put(out + 6, c.v & 0xFFFFu & m);
    }
}

// The 4:2:0 row walk: pairs of rows take chroma row k and the mean of rows
// k and k+1 while a further chroma row follows; the last one or two rows
// take the last chroma row reached, so no chroma row past the image's is read.
template <class Own, class Mean>
void walk_420(const IMAGE* d, const IMAGE* s, uint32_t sL, Own own, Mean mean)
{
    const uint32_t height = d->format.dimension.height;
    uint32_t k = 0;
    for (; 2 * k + 2 < height; ++k) {
        write_row(d, s, 2 * k, sL, [&](uint32_t j) { return own(k, j); });
        write_row(d, s, 2 * k + 1, sL, [&](uint32_t j) { return mean(k, j); });
    }
    for (uint32_t y = 2 * k; y < height; ++y)
        write_row(d, s, y, sL, [&](uint32_t j) { return own(k, j); });
}

} // namespace

void qv_convert_p21x_to_y21x_16u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    for (uint32_t y = 0; y < pDestination->format.dimension.height; ++y) {
        const uint8_t* c = row_of(pSource, 1, y);
        write_row(pDestination, pSource, y, 0, [c](uint32_t j) { return chroma_pair{word(c, 2 * j), word(c, 2 * j + 1)}; });
    }
}

void qv_convert_p01x_to_y21x_16u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const auto own = [pSource](uint32_t k, uint32_t j) {
        const uint8_t* c = row_of(pSource, 1, k);
        return chroma_pair{word(c, 2 * j), word(c, 2 * j + 1)};
    };
    // The mean rounded half up.
    const auto mean = [pSource](uint32_t k, uint32_t j) {
        const uint8_t *a = row_of(pSource, 1, k), *b = row_of(pSource, 1, k + 1);
        return chroma_pair{(word(a, 2 * j) + word(b, 2 * j) + 1) >> 1, (word(a, 2 * j + 1) + word(b, 2 * j + 1) + 1) >> 1};
    };
    walk_420(pDestination, pSource, 0, own, mean);
}

void qv_convert_s422_to_y21x_16u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t sL = high_shift(pSource->format.bitDepthMinus8), sC = high_shift(pSource->format.bitDepthChromaMinus8);
    for (uint32_t y = 0; y < pDestination->format.dimension.height; ++y) {
        const uint8_t *u = row_of(pSource, 1, y), *v = row_of(pSource, 2, y);
        write_row(pDestination, pSource, y, sL,
                  [=](uint32_t j) { return chroma_pair{word(u, j) << sC, word(v, j) << sC}; });
    }
}

void qv_convert_s420_to_y21x_16u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t sL = high_shift(pSource->format.bitDepthMinus8), sC = high_shift(pSource->format.bitDepthChromaMinus8);
    const auto own = [pSource, sC](uint32_t k, uint32_t j) {
        return chroma_pair{word(row_of(pSource, 1, k), j) << sC, word(row_of(pSource, 2, k), j) << sC};
    };
    // The sum at the high-aligned scale keeps the mean's half bit; 16-bit
    // chroma has no room for it and is halved, truncating.
    const auto scaled_sum = [sC](uint32_t a, uint32_t b) { return sC == 0 ? (a + b) >> 1 : (a + b) << (sC - 1); };
    const auto mean = [pSource, scaled_sum](uint32_t k, uint32_t j) {
        const uint8_t *ua = row_of(pSource, 1, k), *ub = row_of(pSource, 1, k + 1);
        const uint8_t *va = row_of(pSource, 2, k), *vb = row_of(pSource, 2, k + 1);
        return chroma_pair{scaled_sum(word(ua, j), word(ub, j)), scaled_sum(word(va, j), word(vb, j))};
    };
    walk_420(pDestination, pSource, sL, own, mean);
}
