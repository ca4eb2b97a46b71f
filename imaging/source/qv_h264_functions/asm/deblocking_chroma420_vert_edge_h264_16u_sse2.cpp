// Row deblocking_chroma420_vert_edge_h264_16u_sse2_asm.
#include "qv_h264_deblocking_simd.h"

// Filters both vertical 4:2:0 chroma edges, eight rows, in 16-bit lanes.
void deblocking_chroma420_vert_edge_h264_16u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams)
{
    dbk::chroma_vertical_16u<8>(pParams);
}
