// Packed 4:2:2 into NV12 at equal heights: the 2:1 pair average and the
// area average of any narrower width. Chroma of an NV12 row averages the
// two source rows it covers. Built without contraction: the float steps
// decide the bytes.
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_walk.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <cstdint>

using qv_resize_plane_detail::plane_row;

namespace {

// Byte of the luma of each two-byte pixel and of U and V in a pair.
struct PairBytes {
    uint32_t lIdx, uIdx, vIdx;
};

// Any format other than UYVY and YVYU is read as YUY2.
PairBytes pair_bytes(eColorFormat f)
{
    switch (f) {
    case QV_FORMAT_UYVY: return {1, 0, 2};
    case QV_FORMAT_YVYU: return {0, 3, 1};
    default: return {0, 1, 3};
    }
}

// Rounds halves up by adding 0.5 and truncating, which is right only for v of zero or more; the
// callers pass sums of non-negative weighted samples.
inline uint8_t scaled(int v, float inverse)
{
    const float f = static_cast<float>(v) * inverse;
    const int r = static_cast<int>(f + 0.5f);
    return static_cast<uint8_t>(r > 255 ? 255 : r);
}

} // namespace

// Never reads the source width: each output pixel takes the next two source pixels, so the source
// must be at least twice as wide as the destination.
void qv_scale_xyzy_to_nv12_down_horz_2to1_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const PairBytes b = pair_bytes(pSource->format.colorFormat);
    const uint32_t dstW = pDestination->format.dimension.width;
    const uint32_t dstH = pDestination->format.dimension.height;
    for (uint32_t y = 0; y < dstH; y += 2) {
        const uint8_t* s0 = plane_row<const uint8_t>(pSource, 0, y);
        // An odd last row stands in for its missing partner, so the chroma sum still has four
        // terms and the shift by two stays right.
        const uint8_t* s1 = y + 1 < dstH ? plane_row<const uint8_t>(pSource, 0, y + 1) : s0;
        for (uint32_t r = 0; r < 2 && y + r < dstH; ++r) {
            const uint8_t* s = r ? s1 : s0;
            uint8_t* l = plane_row<uint8_t>(pDestination, 0, y + r);
            for (uint32_t x = 0; x < dstW; ++x)
                l[x] = static_cast<uint8_t>((s[4 * x + b.lIdx] + s[4 * x + 2 + b.lIdx] + 1) >> 1);
        }
        uint8_t* c = plane_row<uint8_t>(pDestination, 1, y / 2);
        for (uint32_t p = 0; p < dstW / 2; ++p) {
            const uint8_t* a = s0 + 8 * p;
            const uint8_t* d = s1 + 8 * p;
            c[2 * p] = static_cast<uint8_t>((a[b.uIdx] + a[4 + b.uIdx] + d[b.uIdx] + d[4 + b.uIdx] + 2) >> 2);
            c[2 * p + 1] = static_cast<uint8_t>((a[b.vIdx] + a[4 + b.vIdx] + d[b.vIdx] + d[4 + b.vIdx] + 2) >> 2);
        }
    }
}

// Gives each source sample the weight dstW and each output a span of the source width. From 3
// pixels a, b, c to 2, the weights are 2 and the span 3: the first output is (2a + b) / 3 and the
// second (b + 2c) / 3.
void qv_scale_xyzy_to_nv12_down_horz_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const PairBytes b = pair_bytes(pSource->format.colorFormat);
    const uint32_t dstW = pDestination->format.dimension.width;
    const uint32_t dstH = pDestination->format.dimension.height;
    const int32_t srcWeight = static_cast<int32_t>(dstW);
    const int32_t dstWeight = static_cast<int32_t>(pSource->format.dimension.width);
    if (srcWeight == 0 || dstWeight == 0)
        return;
    const float inverseDstWeight = 1.0f / static_cast<float>(dstWeight);
    // Chroma sums hold samples of two rows, so the reciprocal is halved.
    const float inverseDstWeightC = 0.5f / static_cast<float>(dstWeight);
    for (uint32_t y = 0; y < dstH; ++y) {
        const uint8_t* s = plane_row<const uint8_t>(pSource, 0, y);
        uint8_t* l = plane_row<uint8_t>(pDestination, 0, y);
        int32_t t = 0, c = 0;
        uint32_t i = 0;
        for (uint32_t x = 0; x < dstW; ++x) {
            int32_t sum = c;
            int32_t v = 0;
            // Reads samples until the span is filled. The destination must not be wider than the
            // source: only then is t below dstWeight on entry, so that at least one sample is read
            // and v is valid for the carry.
            while (t < dstWeight) {
                v = s[2 * i++ + b.lIdx];
                t += srcWeight;
                sum += srcWeight * v;
            }
            // What t keeps past the span is the part of the last sample that belongs to the next
            // output; it is taken off this sum and opens the next one.
            t -= dstWeight;
            c = t * v;
            l[x] = scaled(sum - c, inverseDstWeight);
        }
        // Chroma is made once per two rows, on the even one, and only when the row below it exists
        // to be read.
        if ((y & 1) != 0 || y + 1 >= dstH)
            continue;
        const uint8_t* s1 = plane_row<const uint8_t>(pSource, 0, y + 1);
        uint8_t* out = plane_row<uint8_t>(pDestination, 1, y / 2);
        int32_t ct = 0, cu = 0, cv = 0;
        uint32_t p = 0;
        // The same walk counted in pairs: both widths halve, so their ratio and the luma weights
        // still hold.
        for (uint32_t q = 0; q < dstW / 2; ++q) {
            int32_t su = cu, sv = cv;
            int32_t u = 0, v = 0;
            while (ct < dstWeight) {
                u = s[4 * p + b.uIdx] + s1[4 * p + b.uIdx];
                v = s[4 * p + b.vIdx] + s1[4 * p + b.vIdx];
                ++p;
                ct += srcWeight;
                su += srcWeight * u;
                sv += srcWeight * v;
            }
            ct -= dstWeight;
            cu = ct * u;
            cv = ct * v;
            out[2 * q] = scaled(su - cu, inverseDstWeightC);
            out[2 * q + 1] = scaled(sv - cv, inverseDstWeightC);
        }
    }
}
