// Height references: the Q16 area reducer and the linear enlarger.
//
// The reducer's partial weights are cut to 16 fractional bits and its
// normalising multiplier is truncated, so results may sit a little below
// the exact mean (200 rows of 255 give 254); the vector rows reproduce
// exactly these bytes, so nothing here may be "corrected".
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_walk.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_rows.h"

#include <cstdint>

using qv_resize_plane_detail::plane_row;

namespace {

uint32_t max_value(const IMAGE* pDestination, uint32_t planeIndex, uint32_t sampleMax)
{
    const uint32_t depth =
        planeIndex == 0 ? pDestination->format.bitDepthMinus8 : pDestination->format.bitDepthChromaMinus8;
    const uint32_t bits = 8 + (depth > 8 ? 8 : depth);
    const uint32_t m = (1u << bits) - 1;
    return m < sampleMax ? m : sampleMax;
}

template <class T, uint32_t kSampleMax>
void height_in(const IMAGE* pDestination, const IMAGE* pSource, uint32_t imageWidth, uint32_t planeIndex)
{
    const uint32_t D = pDestination->format.dimension.height;
    const uint32_t S = pSource->format.dimension.height;
    if (D == 0 || S == 0)
        return;
    const uint32_t maxValue = max_value(pDestination, planeIndex, kSampleMax);
    const uint32_t normalizeMultiplyer = (D << 15) / S;
    uint32_t firstSampleWeight = 0;
    uint32_t r = 0;
    for (uint32_t i = 0; i < D; ++i) {
        const uint32_t firstSampleMultiplyer = (firstSampleWeight << 16) / D;
        const uint32_t lastSampleMultiplyer = (((S - firstSampleWeight) % D) << 16) / D;
        // The walk over the source rows is the same for every column.
        uint32_t wholeFirst = r;
        uint32_t remainWeight = S;
        if (firstSampleWeight != 0) {
            wholeFirst = r + 1;
            remainWeight = S - firstSampleWeight;
        }
        const uint32_t wholeRows = remainWeight / D;
        remainWeight -= wholeRows * D;
        const uint32_t stop = wholeFirst + wholeRows;
        T* out = plane_row<T>(pDestination, planeIndex, i);
        for (uint32_t j = 0; j < imageWidth; ++j) {
            uint32_t newSample = 0;
            if (firstSampleWeight != 0)
                newSample = (firstSampleMultiplyer * plane_row<const T>(pSource, planeIndex, r)[j]) >> 16;
            for (uint32_t k = wholeFirst; k < stop; ++k)
                newSample += plane_row<const T>(pSource, planeIndex, k)[j];
            if (remainWeight != 0)
                newSample += (lastSampleMultiplyer * plane_row<const T>(pSource, planeIndex, stop)[j]) >> 16;
            const uint32_t value = (normalizeMultiplyer * newSample + 16384) >> 15;
            out[j] = static_cast<T>(value < maxValue ? value : maxValue);
        }
        r = stop;
        firstSampleWeight = remainWeight != 0 ? D - remainWeight : 0;
    }
}

template <class T>
void height_out(const IMAGE* pDestination, const IMAGE* pSource, uint32_t imageWidth, uint32_t planeIndex)
{
    const uint32_t D = pDestination->format.dimension.height;
    const uint32_t S = pSource->format.dimension.height;
    // A one-row source (the chroma of a two-row 4:2:0 image) gives copies of
    // that row: the guard below never reads a second one.
    if (D < 2 || S == 0)
        return;
    const uint32_t dstWeight = D - 1;
    uint32_t upper = 0;
    uint32_t remainWeight = D - 1;
    for (uint32_t i = 0; i < D; ++i) {
        const uint32_t multiplyer = (remainWeight << 15) / dstWeight;
        T* out = plane_row<T>(pDestination, planeIndex, i);
        const T* up = plane_row<const T>(pSource, planeIndex, upper);
        // The lower row is read only where it weighs; past the last source
        // row the upper row stands alone with the full weight.
        const T* low = upper + 1 < S ? plane_row<const T>(pSource, planeIndex, upper + 1) : up;
        for (uint32_t j = 0; j < imageWidth; ++j) {
            const int64_t lower = low[j];
            const int64_t diff = static_cast<int64_t>(up[j]) - lower;
            out[j] = static_cast<T>(lower + ((static_cast<int64_t>(multiplyer) * diff + 16384) >> 15));
        }
        if (remainWeight >= S - 1) {
            remainWeight -= S - 1;
        } else {
            ++upper;
            remainWeight += D - S;
        }
    }
}

} // namespace

QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_in_8u_reference)
{
    height_in<uint8_t, 255>(pDestination, pSource, imageWidth, planeIndex);
}

QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_in_16u_reference)
{
    height_in<uint16_t, 65535>(pDestination, pSource, imageWidth, planeIndex);
}

QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_out_8u_reference)
{
    height_out<uint8_t>(pDestination, pSource, imageWidth, planeIndex);
}

QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_out_16u_reference)
{
    height_out<uint16_t>(pDestination, pSource, imageWidth, planeIndex);
}
