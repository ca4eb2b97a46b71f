// Construction entry points of chroma 4:2:0 and 4:2:2 (intra and inter) macroblocks.
#include "qv_h264_functions/cpp/qv_h264_construct.h"

using namespace qv_h264_construct_detail;

void qvConstructIntraChroma420_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams)
{
    intra_chroma<Construct8U, 2>(pParams);
}

void qvConstructIntraChroma420_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams)
{
    intra_chroma<Construct16U, 2>(pParams);
}

void qvConstructIntraChroma420Scale_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams)
{
    intra_chroma<ConstructScale8U, 2>(pParams);
}

void qvConstructIntraChroma420Scale_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams)
{
    intra_chroma<ConstructScale16U, 2>(pParams);
}

void qvConstructInterChroma420_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams)
{
    chroma_residual<Construct8U, 2>(pParams);
}

void qvConstructInterChroma420_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams)
{
    chroma_residual<Construct16U, 2>(pParams);
}

void qvConstructInterChroma420Scale_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams)
{
    chroma_residual<ConstructScale8U, 2>(pParams);
}

void qvConstructInterChroma420Scale_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams)
{
    chroma_residual<ConstructScale16U, 2>(pParams);
}

void qvConstructIntraChroma422_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams)
{
    intra_chroma<Construct8U, 4>(pParams);
}

void qvConstructIntraChroma422_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams)
{
    intra_chroma<Construct16U, 4>(pParams);
}

void qvConstructIntraChroma422Scale_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams)
{
    intra_chroma<ConstructScale8U, 4>(pParams);
}

void qvConstructIntraChroma422Scale_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams)
{
    intra_chroma<ConstructScale16U, 4>(pParams);
}

void qvConstructInterChroma422_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams)
{
    chroma_residual<Construct8U, 4>(pParams);
}

void qvConstructInterChroma422_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams)
{
    chroma_residual<Construct16U, 4>(pParams);
}

void qvConstructInterChroma422Scale_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams)
{
    chroma_residual<ConstructScale8U, 4>(pParams);
}

void qvConstructInterChroma422Scale_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams)
{
    chroma_residual<ConstructScale16U, 4>(pParams);
}
