// QV10 TO P210/P216, SSSE3 row: luma and chroma words of 8 pixels a step
// from exactly their 20 source bytes.
#include "qv_color_conversion/qv_qv10_to_16bit/qv_qv10_to_16bit_rows.h"

#include "qv_color_conversion/qv_qv10_to_16bit/asm/qv_qv10_unpack_ops.h"

void qv_convert_qv10_to_p21x_16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_qv10_unpack_rows;
    const unsigned char* s = row_of(pSource, 0, 0);
    unsigned char* luma = out_of(pDestination, 0, 0);
    stream_rows<unpack_ops<1, 0xFFC0>>({s, s, luma, luma, out_of(pDestination, 1, 0), pSource->planeStride[0],
                                        pDestination->planeStride[0], pDestination->planeStride[1]},
                                       pDestination->format.dimension.width, pDestination->format.dimension.height);
}
