// The AVX2 rows of the H.264 loop filter, luma and chroma edges, both sample depths.
// One unit holds an instruction set's rows: its name gives them their compiler options.

#include "qv_h264_deblocking_simd.h"

void qv_deblocking_filter_luma_horz_edge_h264_8u_avx2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams)
{
    dbk::luma_horizontal_8u_avx2(pParams);
}

void qv_deblocking_filter_luma_horz_edge_h264_16u_avx2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams)
{
    dbk::luma_horizontal<dbk::Lanes32x8>(pParams);
}

void qv_deblocking_filter_luma_vert_edge_h264_8u_avx2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams)
{
    dbk::luma_vertical_8u_bytes(pParams);
}

void qv_deblocking_filter_luma_vert_edge_h264_16u_avx2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams)
{
    dbk::luma_vertical_16u<dbk::Lanes32x8>(pParams);
}

void deblocking_chroma_horz_edge_h264_8u_avx2_asm(uint8_t* pSrcDst, int64_t srcdstStep, const uint8_t* pAlpha, const uint8_t* pBeta, const uint8_t* pThresholds, const uint8_t* pBs)
{
    dbk::chroma_horizontal_420_8u(pSrcDst, srcdstStep, pAlpha, pBeta, pThresholds, pBs);
}

void deblocking_chroma420_vert_edge_h264_8u_avx2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams)
{
    dbk::chroma420_vertical_8u(pParams);
}

void deblocking_chroma422_vert_edge_h264_8u_avx2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams)
{
    dbk::chroma422_vertical_8u(pParams);
}
