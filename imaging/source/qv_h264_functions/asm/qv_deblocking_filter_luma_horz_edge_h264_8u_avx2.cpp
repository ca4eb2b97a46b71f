// Row qv_deblocking_filter_luma_horz_edge_h264_8u_avx2_asm.
#include "qv_h264_deblocking_simd.h"

// Filters four horizontal luma edges in turn, both sides of each in one vector.
void qv_deblocking_filter_luma_horz_edge_h264_8u_avx2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams)
{
    dbk::luma_horizontal_8u_avx2(pParams);
}
