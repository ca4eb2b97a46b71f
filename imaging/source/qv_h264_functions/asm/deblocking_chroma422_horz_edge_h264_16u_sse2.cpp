// Row deblocking_chroma422_horz_edge_h264_16u_sse2_asm.
#include "qv_h264_deblocking_simd.h"

// Filters four horizontal 4:2:2 chroma edges downwards, skipping those without strength.
void deblocking_chroma422_horz_edge_h264_16u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams)
{
    dbk::chroma422_horizontal_16u(pParams);
}
