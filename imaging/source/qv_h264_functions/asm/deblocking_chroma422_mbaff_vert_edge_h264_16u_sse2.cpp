// Row deblocking_chroma422_mbaff_vert_edge_h264_16u_sse2_asm.
#include "qv_h264_deblocking_simd.h"

// Filters the left 4:2:2 chroma edge over eight rows, unless alpha is 0.
void deblocking_chroma422_mbaff_vert_edge_h264_16u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams)
{
    dbk::chroma422_mbaff(pParams);
}
