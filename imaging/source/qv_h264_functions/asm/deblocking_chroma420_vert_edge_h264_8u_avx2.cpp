// Row deblocking_chroma420_vert_edge_h264_8u_avx2_asm.
#include "qv_h264_deblocking_simd.h"

// Filters both vertical 4:2:0 chroma edges together in one byte vector.
void deblocking_chroma420_vert_edge_h264_8u_avx2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams)
{
    dbk::chroma420_vertical_8u(pParams);
}
