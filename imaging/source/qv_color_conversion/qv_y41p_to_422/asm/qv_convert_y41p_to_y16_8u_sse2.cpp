// Y41P to Y16, SSE2 row: chroma words of both groups gathered, shifted by
// one with the next block's first sample and averaged.
#include "qv_color_conversion/qv_y41p_to_422/qv_y41p_to_422_rows.h"

#include "qv_color_conversion/qv_y41p_to_422/asm/qv_y41p_ops.h"

void qv_convert_y41p_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_y41p_rows::to_y16(pDestination, pSource, &qv_y41p_rows::y16_block_sse2);
}
