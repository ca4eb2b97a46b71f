// Width references: the area reducer (any ratio and 1:1 to 3:1, which is
// the same arithmetic) and the end-aligned linear enlarger.
//
// Each step of the area average is one single-precision operation; the
// unit is built without contraction, since a fused multiply-add would move
// results across the .5 boundary.
#include "qv_image_resize/c/qv_resize_plane_walk.h"
#include "qv_image_resize/qv_resize_plane_rows.h"

#include <cstdint>

using qv_resize_plane_detail::plane_row;

namespace {

// Acc is the accumulator: 32-bit for 8-bit samples; 64-bit for 16-bit
// ones, whose sums of D × p pass 2^31 once S + D reaches 32768.
template <class T, class Acc, uint32_t kMax>
void scale_down_horz(const IMAGE* pDestination, const IMAGE* pSource, uint32_t planeIndex)
{
    const qvSize d = pDestination->format.Dimension(planeIndex);
    const qvSize s = pSource->format.Dimension(planeIndex);
    const uint32_t srcWeight = d.width;
    const uint32_t dstWeight = s.width;
    if (srcWeight == 0 || dstWeight == 0)
        return;
    const float reciprocal = 1.0f / static_cast<float>(dstWeight);
    for (uint32_t row = 0; row < d.height; ++row) {
        T* out = plane_row<T>(pDestination, planeIndex, row);
        const T* in = plane_row<const T>(pSource, planeIndex, row);
        uint32_t sum = 0;
        Acc acc = 0;
        for (uint32_t j = 0; j < srcWeight; ++j) {
            Acc p = 0;
            while (sum < dstWeight) {
                p = *in++;
                acc += static_cast<Acc>(srcWeight) * p;
                sum += srcWeight;
            }
            const Acc excess = sum - dstWeight;
            const float scaled = static_cast<float>(acc - excess * p) * reciprocal;
            const float rounded = scaled + 0.5f;
            const uint32_t value = static_cast<uint32_t>(rounded);
            out[j] = static_cast<T>(value > kMax ? kMax : value);
            acc = excess * p;
            sum = static_cast<uint32_t>(excess);
        }
    }
}

template <class T>
void width_out(T* out, const T* in, uint32_t S, uint32_t D, float f)
{
    const uint32_t last = D - 1;
    uint32_t remainWeight = last;
    uint32_t x = 0;
    for (uint32_t j = 0; j < D; ++j) {
        if (remainWeight == last) {
            out[j] = in[x];
        } else {
            const float weight = static_cast<float>(remainWeight) * f;
            const int64_t k = static_cast<int64_t>(weight + 0.5f);
            const int64_t s0 = in[x];
            const int64_t s1 = in[x + 1];
            out[j] = static_cast<T>(s1 + (((s0 - s1) * k + 16384) >> 15));
        }
        if (S - 1 >= remainWeight) {
            remainWeight += D - S;
            ++x;
        } else {
            remainWeight -= S - 1;
        }
    }
}

template <class T>
void width_out_plane(const IMAGE* pDestination, const IMAGE* pSource, uint32_t planeIndex, qvSize d, qvSize s)
{
    if (d.width < 2 || s.width == 0)
        return;
    const float f = 32768.0f / static_cast<float>(d.width - 1);
    for (uint32_t row = 0; row < d.height; ++row)
        width_out(plane_row<T>(pDestination, planeIndex, row), plane_row<const T>(pSource, planeIndex, row),
                  s.width, d.width, f);
}

} // namespace

QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_8u_reference)
{
    scale_down_horz<uint8_t, int32_t, 255>(pDestination, pSource, planeIndex);
}

QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_1till3to1_8u_reference)
{
    scale_down_horz<uint8_t, int32_t, 255>(pDestination, pSource, planeIndex);
}

QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_16u_reference)
{
    scale_down_horz<uint16_t, int64_t, 65535>(pDestination, pSource, planeIndex);
}

QV_RESIZE_WIDTH_ROW(qv_resize_plane_image_width_out_8u_reference)
{
    // This family alone takes the plane's size as passed: the routes halve
    // the descriptors for the chroma planes.
    width_out_plane<uint8_t>(pDestination, pSource, planeIndex, pDestination->format.dimension,
                             pSource->format.dimension);
}

QV_RESIZE_WIDTH_ROW(qv_resize_plane_image_width_out_16u_reference)
{
    width_out_plane<uint16_t>(pDestination, pSource, planeIndex, pDestination->format.Dimension(planeIndex),
                              pSource->format.Dimension(planeIndex));
}
