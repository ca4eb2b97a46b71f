// The AVX rows of the H.264 loop filter, luma and chroma edges, both sample depths.
// One unit holds an instruction set's rows: its name gives them their compiler options.

#include "qv_h264_deblocking_simd.h"

void qv_deblocking_filter_luma_horz_edge_h264_8u_avx_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams)
{
    dbk::luma_horizontal<dbk::Lanes16>(pParams);
}

void qv_deblocking_filter_luma_horz_edge_h264_16u_avx_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams)
{
    dbk::luma_horizontal<dbk::Lanes32>(pParams);
}
