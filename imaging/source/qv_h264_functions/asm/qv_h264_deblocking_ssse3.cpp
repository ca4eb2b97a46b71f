// The SSSE3 rows of the H.264 loop filter, luma and chroma edges, both sample depths.
// One unit holds an instruction set's rows: its name gives them their compiler options.

#include "qv_h264_deblocking_simd.h"

void qv_deblocking_filter_luma_horz_edge_h264_8u_sse3s_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams)
{
    dbk::luma_horizontal<dbk::Lanes16>(pParams);
}

void qv_deblocking_filter_luma_horz_edge_h264_16u_sse3s_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams)
{
    dbk::luma_horizontal<dbk::Lanes32>(pParams);
}

void deblocking_chroma_horz_edge_h264_8u_sse3s_asm(uint8_t* pSrcDst, int64_t srcdstStep, const uint8_t* pAlpha, const uint8_t* pBeta, const uint8_t* pThresholds, const uint8_t* pBs)
{
    dbk::chroma_horizontal_420_8u(pSrcDst, srcdstStep, pAlpha, pBeta, pThresholds, pBs);
}
