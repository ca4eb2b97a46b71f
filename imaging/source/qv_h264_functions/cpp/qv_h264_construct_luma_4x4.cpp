// Construction entry points of luma 4x4 (intra and inter) macroblocks.
#include "qv_h264_functions/cpp/qv_h264_construct.h"

using namespace qv_h264_construct_detail;

void qvConstructIntraLuma4x4_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    intra_luma_4x4<Construct8U>(pParams);
}

void qvConstructIntraLuma4x4_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    intra_luma_4x4<Construct16U>(pParams);
}

void qvConstructIntraLuma4x4Scale_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    intra_luma_4x4<ConstructScale8U>(pParams);
}

void qvConstructIntraLuma4x4Scale_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    intra_luma_4x4<ConstructScale16U>(pParams);
}

void qvConstructInterLuma4x4_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    inter_luma_4x4<Construct8U>(pParams);
}

void qvConstructInterLuma4x4_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    inter_luma_4x4<Construct16U>(pParams);
}

void qvConstructInterLuma4x4Scale_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    inter_luma_4x4<ConstructScale8U>(pParams);
}

void qvConstructInterLuma4x4Scale_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    inter_luma_4x4<ConstructScale16U>(pParams);
}
