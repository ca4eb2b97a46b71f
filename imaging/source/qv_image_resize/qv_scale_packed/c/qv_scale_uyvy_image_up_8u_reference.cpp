// The two-dimensional packed enlargers: bilinear with source-aligned phases
// (destination column x at source x * nom / denom, row y at y / vertDenom),
// the last columns and rows repeating the last source sample.
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <cstddef>
#include <cstdint>

namespace {

// Enlarges packed 4:2:2 images by fixed ratios, blending four neighbouring source samples for each
// destination byte. The public entries fix the ratios as template arguments; the image loop walks
// rows and vertical weights, the row step splits a row into one luma and two chroma passes, and
// the component step does the blending. Weights are small integers that step along with the source
// pointer, so no position is ever divided out. The weighted sum is brought back to a byte with a
// 15-bit fixed-point reciprocal, which these constants define.
constexpr uint32_t INV_SCALE_BITS = 15;
constexpr uint32_t INV_ROUND = 1u << (INV_SCALE_BITS - 1);
constexpr uint32_t INV_SCALE = 1u << INV_SCALE_BITS;

} // namespace

namespace UYVY {

// Steps through one component with leftWeight held in 1..denom. For 3 to 8 it runs 8, 5, 2, 7, 4,
// 1, 6, 3 and then repeats, moving the source on after 2, 1 and 3, so eight outputs use three
// source samples.
template <uint32_t nom, uint32_t denom, uint32_t step>
void qv_scale_component_up_8u_reference(uint8_t* pDst, const uint8_t* pSrc, ptrdiff_t srcStride, uint32_t width,
                                        uint32_t aboveWeight, uint32_t belowWeight)
{
    // The four weights of a sample add up to scale: 4 for 1:2 both ways, 16 for 3:8 by 1:2, 9 for
    // 1:3 both ways. The caller must keep aboveWeight + belowWeight above zero, as scale is a
    // divisor.
    const uint32_t scale = denom * (aboveWeight + belowWeight);
    const uint32_t invScale = (INV_SCALE + scale / 2) / scale;
    // Past these columns the right neighbour would lie beyond the row.
    const uint32_t numRegularCols = width > denom / nom ? width - denom / nom : 0;
    uint32_t leftWeight = denom;
    for (uint32_t x = 0; x < width; ++x, pDst += step) {
        // A step of 0 makes both horizontal neighbours the same sample; as their weights still add
        // up to denom, the edge sample comes out unchanged.
        const uint32_t srcStep = x < numRegularCols ? step : 0;
        const uint32_t rightWeight = denom - leftWeight;
        const uint8_t* a = pSrc;
        const uint8_t* b = pSrc + srcStride;
        const uint32_t sum = aboveWeight * (leftWeight * a[0] + rightWeight * a[srcStep]) +
                             belowWeight * (leftWeight * b[0] + rightWeight * b[srcStep]);
        *pDst = static_cast<uint8_t>((invScale * sum + INV_ROUND) >> INV_SCALE_BITS);
        // The next position crosses into the next source sample once leftWeight would fall to 0 or
        // below. Adding denom - nom is the same subtraction of nom with one whole sample put back.
        if (leftWeight <= nom) {
            pSrc += step;
            leftWeight += denom - nom;
        } else {
            leftWeight -= nom;
        }
    }
}

template <uint32_t nom, uint32_t denom>
void qv_scale_row_up_8u_reference(uint8_t* pDst, const uint8_t* pSrc, ptrdiff_t srcStride, eColorFormat colorFormat,
                                  uint32_t width, uint32_t aboveWeight, uint32_t belowWeight)
{
    // The layout comes from the destination alone, so the source must have the same one. Chroma
    // bytes are scaled in place at offsets 0 and 2 or 1 and 3, which keeps the order of U and V
    // whichever comes first.
    const uint32_t lumaOffset = colorFormat == QV_FORMAT_UYVY ? 1 : 0;
    const uint32_t chromaOffset = colorFormat == QV_FORMAT_UYVY ? 0 : 1;
    qv_scale_component_up_8u_reference<nom, denom, 2>(pDst + lumaOffset, pSrc + lumaOffset, srcStride, width,
                                                      aboveWeight, belowWeight);
    // Each chroma component recurs every four bytes and has half as many samples as luma, but the
    // ratio is the same, so the same nom and denom apply.
    qv_scale_component_up_8u_reference<nom, denom, 4>(pDst + chromaOffset, pSrc + chromaOffset, srcStride,
                                                      width / 2, aboveWeight, belowWeight);
    qv_scale_component_up_8u_reference<nom, denom, 4>(pDst + chromaOffset + 2, pSrc + chromaOffset + 2, srcStride,
                                                      width / 2, aboveWeight, belowWeight);
}

template <uint32_t horzNom, uint32_t horzDenom, uint32_t vertNom, uint32_t vertDenom>
void qv_scale_image_up_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    // The row loop lowers aboveWeight by exactly one per row, which fits only a vertical step of 1
    // / vertDenom.
    static_assert(vertNom == 1, "rows advance one source row per vertDenom destination rows");
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    const eColorFormat colorFormat = pDestination->format.colorFormat;
    uint8_t* dst = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    const uint8_t* src = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    uint32_t aboveWeight = vertDenom;
    const uint32_t numRegularRows = height > vertDenom ? height - vertDenom : 0;
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t belowWeight = vertDenom - aboveWeight;
        // In the last vertDenom rows the row below would lie past the image, so a stride of 0
        // blends the last source row with itself. With height 6 and vertDenom 3 these are rows 3
        // to 5, all on source row 1.
        const ptrdiff_t stride = y < numRegularRows ? pSource->planeStride[0] : 0;
        qv_scale_row_up_8u_reference<horzNom, horzDenom>(dst, src, stride, colorFormat, width, aboveWeight,
                                                         belowWeight);
        if (aboveWeight == 1) {
            src += pSource->planeStride[0];
            aboveWeight = vertDenom;
        } else {
            --aboveWeight;
        }
        dst += pDestination->planeStride[0];
    }
}

// The header only declares this template, so these explicit instantiations give other units the
// two-byte-step versions to link against.
template void qv_scale_component_up_8u_reference<1, 2, 2>(uint8_t*, const uint8_t*, ptrdiff_t, uint32_t, uint32_t,
                                                          uint32_t);
template void qv_scale_component_up_8u_reference<3, 8, 2>(uint8_t*, const uint8_t*, ptrdiff_t, uint32_t, uint32_t,
                                                          uint32_t);
template void qv_scale_component_up_8u_reference<1, 3, 2>(uint8_t*, const uint8_t*, ptrdiff_t, uint32_t, uint32_t,
                                                          uint32_t);

} // namespace UYVY

void qv_scale_yxyz_image_up_1to2_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    UYVY::qv_scale_image_up_8u_reference<1, 2, 1, 2>(pDestination, pSource);
}

void qv_scale_yxyz_image_up_horz_3to8_vert_1to2_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    UYVY::qv_scale_image_up_8u_reference<3, 8, 1, 2>(pDestination, pSource);
}

// Here 32768 / 9 rounds to 3641, a hair too large, yet even a full sum of 2295 gives 255. The
// excess stays under 0.01 of a level, too little to carry any ninth over the rounding point.
void qv_scale_yxyz_image_up_1to3_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    UYVY::qv_scale_image_up_8u_reference<1, 3, 1, 3>(pDestination, pSource);
}
