// QV10 TO P010/P016, SSSE3 row: both rows of a pair in one pass, the chroma
// of the two rows averaged and masked for the destination's precision.
#include "qv_color_conversion/qv_qv10_to_16bit/qv_qv10_to_16bit_rows.h"

#include "qv_color_conversion/qv_qv10_to_16bit/asm/qv_qv10_unpack_ops.h"

namespace {

template <uint16_t Mask>
void rows(const IMAGE* d, const IMAGE* s)
{
    using namespace qv_qv10_unpack_rows;
    stream_rows<unpack_ops<2, Mask>>({row_of(s, 0, 0), row_of(s, 0, 1), out_of(d, 0, 0), out_of(d, 0, 1), out_of(d, 1, 0),
                                      2 * s->planeStride[0], 2 * d->planeStride[0], d->planeStride[1]},
                                     d->format.dimension.width, d->format.dimension.height / 2);
}

} // namespace

void qv_convert_qv10_to_p01x_16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (pDestination->format.colorFormat == QV_FORMAT_P016)
        rows<0xFFE0>(pDestination, pSource);
    else
        rows<0xFFC0>(pDestination, pSource);
}
