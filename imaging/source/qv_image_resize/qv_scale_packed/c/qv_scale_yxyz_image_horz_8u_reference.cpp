// The packed 4:2:2 area reducer of any ratio, also row 0 of the 1:1 to 3:1
// family. The layout comes from the destination's format: UYVY, or else
// YUY2 (YVYU only trades U and V, which weigh alike).
//
// Every step of the average is one single-precision operation; the unit is
// built without contraction, since a fused multiply-add would move results
// across the .5 boundary.
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_walk.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <cstdint>

using qv_resize_plane_detail::plane_row;

namespace {

inline uint8_t SaturateToByte(int v) { return static_cast<uint8_t>(v > 255 ? 255 : v); }

inline uint8_t scaled(int v, float inverseDstWeight)
{
    const float f = static_cast<float>(v) * inverseDstWeight;
    return SaturateToByte(static_cast<int>(f + 0.5f));
}

} // namespace

void qv_scale_yxyz_image_down_horz_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const bool uyvy = pDestination->format.colorFormat == QV_FORMAT_UYVY;
    const uint32_t lo = uyvy ? 1 : 0;
    const uint32_t co = uyvy ? 0 : 1;
    const uint32_t srcWeight = pDestination->format.dimension.width;
    const uint32_t dstWeight = pSource->format.dimension.width;
    const uint32_t rows = pDestination->format.dimension.height;
    if (srcWeight < 2 || dstWeight < 2)
        return;
    const float inverseDstWeight = 1.0f / static_cast<float>(dstWeight);
    const int w = static_cast<int>(srcWeight);
    const uint32_t pairs = srcWeight / 2;
    for (uint32_t r = 0; r < rows; ++r) {
        uint8_t* out = plane_row<uint8_t>(pDestination, 0, r);
        const uint8_t* in = plane_row<const uint8_t>(pSource, 0, r);
        // Luma: next sample index, accumulated weight, carry.
        uint32_t li = 0, lw = 0;
        int lc = 0;
        uint32_t ci = 0, cw = 0;
        int uc = 0, vc = 0;
        for (uint32_t q = 0; q < pairs; ++q) {
            for (uint32_t k = 0; k < 2; ++k) {
                int sum = lc;
                int s = 0;
                while (lw < dstWeight) {
                    s = in[2 * li++ + lo];
                    lw += srcWeight;
                    sum += w * s;
                }
                lw -= dstWeight;
                lc = s * static_cast<int>(lw);
                out[4 * q + 2 * k + lo] = scaled(sum - lc, inverseDstWeight);
            }
            int us = uc, vs = vc;
            int u = 0, v = 0;
            while (cw < dstWeight) {
                u = in[4 * ci + co];
                v = in[4 * ci + co + 2];
                ++ci;
                cw += srcWeight;
                us += w * u;
                vs += w * v;
            }
            cw -= dstWeight;
            uc = u * static_cast<int>(cw);
            vc = v * static_cast<int>(cw);
            out[4 * q + co] = scaled(us - uc, inverseDstWeight);
            out[4 * q + co + 2] = scaled(vs - vc, inverseDstWeight);
        }
    }
}

void qv_scale_yxyz_image_down_horz_1till3to1_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_scale_yxyz_image_down_horz_8u_reference(pDestination, pSource);
}
