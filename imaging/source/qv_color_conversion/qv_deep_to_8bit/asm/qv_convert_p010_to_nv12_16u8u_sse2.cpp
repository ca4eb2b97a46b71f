// P010 TO NV12, SSE2 row: luma plane, then chroma plane, to their high bytes.
#include "qv_color_conversion/qv_deep_to_8bit/qv_deep_to_8bit_rows.h"

#include "qv_color_conversion/qv_deep_to_8bit/asm/qv_deep_to_8bit_ops.h"

// Narrows luma and chroma with one row kernel: an interleaved chroma row holds width words just as
// a luma row does, so only the row count halves. narrow_ops<false> loads nothing from its second
// row, so s fills both places.
void qv_convert_p010_to_nv12_16u8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_deep_to_8bit_rows;
    const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
    for (size_t plane = 0; plane < 2; ++plane) {
        const unsigned char* s = plane_row(pSource, plane, 0);
        narrow_rows<narrow_ops<false>>(s, s, pSource->planeStride[plane], out_row(pDestination, plane, 0),
                                       pDestination->planeStride[plane], width, plane == 0 ? height : height / 2);
    }
}
