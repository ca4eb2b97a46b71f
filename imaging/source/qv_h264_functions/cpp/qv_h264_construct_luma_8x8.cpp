// Construction of luma 8x8 (intra and inter) macroblocks: the members for the four
// variants and the C entry points over them.
#include "qv_h264_functions/cpp/qv_h264_construct.h"

using QuovantSoftware::TH264Construct;

// Only the 8x8 members are emitted by these lines. luma_t resolves within each named class, which
// is how the uint8_t lines accept the 8-bit record and the uint16_t lines the 16-bit one.
template void TH264Construct<uint8_t, eH264Scaling::Flat>::IntraLuma8x8(const luma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Flat>::IntraLuma8x8(const luma_t*);
template void TH264Construct<uint8_t, eH264Scaling::Matrix>::IntraLuma8x8(const luma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Matrix>::IntraLuma8x8(const luma_t*);
template void TH264Construct<uint8_t, eH264Scaling::Flat>::InterLuma8x8(const luma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Flat>::InterLuma8x8(const luma_t*);
template void TH264Construct<uint8_t, eH264Scaling::Matrix>::InterLuma8x8(const luma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Matrix>::InterLuma8x8(const luma_t*);

// The record type is the one the 4x4 and 16x16 luma entry points take too, so the type does not
// show the transform size; the caller states it by choosing this function.
void qvConstructIntraLuma8x8_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Flat>::IntraLuma8x8(pParams);
}

void qvConstructIntraLuma8x8_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Flat>::IntraLuma8x8(pParams);
}

void qvConstructIntraLuma8x8Scale_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Matrix>::IntraLuma8x8(pParams);
}

void qvConstructIntraLuma8x8Scale_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Matrix>::IntraLuma8x8(pParams);
}

// Differs from the intra entry point only in the member it calls; the record goes on unchanged.
void qvConstructInterLuma8x8_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Flat>::InterLuma8x8(pParams);
}

void qvConstructInterLuma8x8_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Flat>::InterLuma8x8(pParams);
}

void qvConstructInterLuma8x8Scale_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Matrix>::InterLuma8x8(pParams);
}

// The two suffixes act independently: 16u fixes the sample type and the record type, and Scale
// fixes the scaling mode, which gives uint16_t with Matrix here.
void qvConstructInterLuma8x8Scale_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Matrix>::InterLuma8x8(pParams);
}
