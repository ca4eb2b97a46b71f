// The row walk of the 8-bit height reducer's vector rows: which source rows
// one destination row reads and with which Q16 weights, as the reference
// walks them, and one column in the reference arithmetic.
#pragma once

#include "qv_image_resize/qv_resize_plane/qv_resize_plane_rows.h"

#include <cstddef>
#include <cstdint>

namespace {
namespace qv_height_in_walk {

struct RowWeights {
    const uint8_t* first; // the partly used row, or null
    const uint8_t* whole; // the first whole row
    uint32_t wholeRows;
    const uint8_t* last;  // the row where the walk stopped, or null
    ptrdiff_t stride;
    uint32_t firstMul, lastMul, normalize;
};

inline uint8_t column(const RowWeights& w, uint32_t j)
{
    uint32_t sum = w.first ? (w.firstMul * w.first[j]) >> 16 : 0;
    const uint8_t* p = w.whole;
    for (uint32_t k = 0; k < w.wholeRows; ++k, p += w.stride)
        sum += p[j];
    if (w.last)
        sum += (w.lastMul * w.last[j]) >> 16;
    const uint32_t v = (w.normalize * sum + 16384) >> 15;
    return static_cast<uint8_t>(v > 255 ? 255 : v);
}

// Calls row(dst, weights) for every destination row; false when the ratio
// is past the 16-bit column sums (S > 128 × D) and the reference must run.
template <class Row>
bool walk(const IMAGE* pDestination, const IMAGE* pSource, uint32_t planeIndex, Row&& row)
{
    const uint32_t D = pDestination->format.dimension.height;
    const uint32_t S = pSource->format.dimension.height;
    if (D == 0 || S == 0)
        return true;
    if (S > 128 * D)
        return false;
    const auto* src = static_cast<const uint8_t*>(pSource->pvPlane[planeIndex]);
    const ptrdiff_t sStride = pSource->planeStride[planeIndex];
    auto* dst = static_cast<uint8_t*>(pDestination->pvPlane[planeIndex]);
    const ptrdiff_t dStride = pDestination->planeStride[planeIndex];
    const uint32_t normalizeMultiplyer = (D << 15) / S;
    uint32_t firstSampleWeight = 0;
    uint32_t r = 0;
    for (uint32_t i = 0; i < D; ++i, dst += dStride) {
        RowWeights w{};
        w.stride = sStride;
        w.normalize = normalizeMultiplyer;
        w.firstMul = (firstSampleWeight << 16) / D;
        w.lastMul = (((S - firstSampleWeight) % D) << 16) / D;
        uint32_t wholeFirst = r;
        uint32_t remainWeight = S;
        if (firstSampleWeight != 0) {
            w.first = src + static_cast<ptrdiff_t>(r) * sStride;
            wholeFirst = r + 1;
            remainWeight = S - firstSampleWeight;
        }
        w.wholeRows = remainWeight / D;
        remainWeight -= w.wholeRows * D;
        const uint32_t stop = wholeFirst + w.wholeRows;
        w.whole = src + static_cast<ptrdiff_t>(wholeFirst) * sStride;
        if (remainWeight != 0)
            w.last = src + static_cast<ptrdiff_t>(stop) * sStride;
        row(dst, w);
        r = stop;
        firstSampleWeight = remainWeight != 0 ? D - remainWeight : 0;
    }
    return true;
}

} // namespace qv_height_in_walk
} // namespace
