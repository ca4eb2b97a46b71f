// Construction entry points of luma 8x8 (intra and inter) macroblocks.
#include "qv_h264_functions/cpp/qv_h264_construct.h"

using namespace qv_h264_construct_detail;

void qvConstructIntraLuma8x8_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    intra_luma_8x8<Construct8U>(pParams);
}

void qvConstructIntraLuma8x8_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    intra_luma_8x8<Construct16U>(pParams);
}

void qvConstructIntraLuma8x8Scale_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    intra_luma_8x8<ConstructScale8U>(pParams);
}

void qvConstructIntraLuma8x8Scale_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    intra_luma_8x8<ConstructScale16U>(pParams);
}

void qvConstructInterLuma8x8_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    inter_luma_8x8<Construct8U>(pParams);
}

void qvConstructInterLuma8x8_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    inter_luma_8x8<Construct16U>(pParams);
}

void qvConstructInterLuma8x8Scale_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    inter_luma_8x8<ConstructScale8U>(pParams);
}

void qvConstructInterLuma8x8Scale_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    inter_luma_8x8<ConstructScale16U>(pParams);
}
