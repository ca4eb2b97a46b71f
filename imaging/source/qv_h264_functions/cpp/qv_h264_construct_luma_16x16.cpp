// Construction entry points of Intra 16x16 luma macroblocks.
#include "qv_h264_functions/cpp/qv_h264_construct.h"

using namespace qv_h264_construct_detail;

void qvConstructIntraLuma16x16_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    intra_luma_16x16<Construct8U>(pParams);
}

void qvConstructIntraLuma16x16_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    intra_luma_16x16<Construct16U>(pParams);
}

void qvConstructIntraLuma16x16Scale_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    intra_luma_16x16<ConstructScale8U>(pParams);
}

void qvConstructIntraLuma16x16Scale_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    intra_luma_16x16<ConstructScale16U>(pParams);
}
