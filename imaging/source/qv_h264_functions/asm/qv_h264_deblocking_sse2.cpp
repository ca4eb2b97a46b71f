// The SSE2 rows of the H.264 loop filter, luma and chroma edges, both sample depths.
// One unit holds an instruction set's rows: its name gives them their compiler options.

#include "qv_h264_deblocking_simd.h"

// Gives the H.264 deblocking filter its SSE2 entry points, each forwarding its parameter record
// unchanged to a dbk routine, with no state or checks of its own. The edge direction, chroma
// format and MBAFF case select the routine, while the sample depth fixes the record type. Where a
// routine takes a lane type, 8-bit samples go with Lanes16 and 16-bit samples with Lanes32.
void qv_deblocking_filter_luma_horz_edge_h264_8u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams)
{
    dbk::luma_horizontal<dbk::Lanes16>(pParams);
}

void qv_deblocking_filter_luma_horz_edge_h264_16u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams)
{
    dbk::luma_horizontal<dbk::Lanes32>(pParams);
}

void qv_deblocking_filter_luma_vert_edge_h264_8u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams)
{
    // Unlike the horizontal edge, the two depths use separate templates here, so a change to one
    // does not reach the other.
    dbk::luma_vertical_8u<dbk::Lanes16>(pParams);
}

void qv_deblocking_filter_luma_vert_edge_h264_16u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams)
{
    dbk::luma_vertical_16u<dbk::Lanes32>(pParams);
}

void qv_deblocking_filter_luma_mbaff_vert_edge_h264_8u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams)
{
    dbk::luma_mbaff_8u(pParams);
}

void qv_deblocking_filter_luma_mbaff_vert_edge_h264_16u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams)
{
    dbk::luma_mbaff_16u(pParams);
}

void deblocking_chroma420_vert_edge_h264_8u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams)
{
    dbk::chroma420_vertical_8u(pParams);
}

void deblocking_chroma422_vert_edge_h264_8u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams)
{
    dbk::chroma422_vertical_8u(pParams);
}

void deblocking_chroma420_vert_edge_h264_16u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams)
{
    // The 8 matches the height of a macroblock's 4:2:0 chroma plane, which is halved in both
    // directions.
    dbk::chroma_vertical_16u<8>(pParams);
}

void deblocking_chroma422_vert_edge_h264_16u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams)
{
    // 4:2:2 halves chroma only in width, so the same template runs with 16.
    dbk::chroma_vertical_16u<16>(pParams);
}

void deblocking_chroma422_horz_edge_h264_16u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams)
{
    dbk::chroma422_horizontal_16u(pParams);
}

void deblocking_chroma422_mbaff_vert_edge_h264_8u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams)
{
    dbk::chroma422_mbaff(pParams);
}

void deblocking_chroma422_mbaff_vert_edge_h264_16u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams)
{
    // Same call as the 8-bit entry: the type of pParams alone selects the depth.
    dbk::chroma422_mbaff(pParams);
}
