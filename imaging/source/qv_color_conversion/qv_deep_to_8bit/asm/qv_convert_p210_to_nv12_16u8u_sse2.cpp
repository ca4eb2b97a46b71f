// P210 TO NV12, SSE2 row: luma to its high bytes; each chroma row pair
// through the rounding average to one row.
#include "qv_color_conversion/qv_deep_to_8bit/qv_deep_to_8bit_rows.h"

#include "qv_color_conversion/qv_deep_to_8bit/asm/qv_deep_to_8bit_ops.h"

void qv_convert_p210_to_nv12_16u8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_deep_to_8bit_rows;
    const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
    const unsigned char* luma = plane_row(pSource, 0, 0);
    narrow_rows<narrow_ops<false>>(luma, luma, pSource->planeStride[0], out_row(pDestination, 0, 0),
                                   pDestination->planeStride[0], width, height);
    narrow_rows<narrow_ops<true>>(plane_row(pSource, 1, 0), plane_row(pSource, 1, 1), 2 * pSource->planeStride[1],
                                  out_row(pDestination, 1, 0), pDestination->planeStride[1], width, height / 2);
}
