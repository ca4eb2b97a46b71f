// Construction of luma 4x4 (intra and inter) macroblocks: the members for the four
// variants and the C entry points over them.
#include "qv_h264_functions/cpp/qv_h264_construct.h"

using QuovantSoftware::TH264Construct;

// Sample type and scaling mode are template arguments, so each pairing gets its own compiled body
// and no run-time switch is needed here. Each pairing is instantiated once for intra and once for
// inter.
template void TH264Construct<uint8_t, eH264Scaling::Flat>::IntraLuma4x4(const luma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Flat>::IntraLuma4x4(const luma_t*);
template void TH264Construct<uint8_t, eH264Scaling::Matrix>::IntraLuma4x4(const luma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Matrix>::IntraLuma4x4(const luma_t*);
template void TH264Construct<uint8_t, eH264Scaling::Flat>::InterLuma4x4(const luma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Flat>::InterLuma4x4(const luma_t*);
template void TH264Construct<uint8_t, eH264Scaling::Matrix>::InterLuma4x4(const luma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Matrix>::InterLuma4x4(const luma_t*);

// Hands the record straight to a static member, so no state is kept here between calls and the
// caller keeps ownership of what pParams points to.
void qvConstructIntraLuma4x4_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Flat>::IntraLuma4x4(pParams);
}

void qvConstructIntraLuma4x4_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Flat>::IntraLuma4x4(pParams);
}

// Takes the Matrix body, while the record type stays that of the Flat entry point.
void qvConstructIntraLuma4x4Scale_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Matrix>::IntraLuma4x4(pParams);
}

void qvConstructIntraLuma4x4Scale_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Matrix>::IntraLuma4x4(pParams);
}

// Intra and inter share the luma record type, so passing an intra record here would still compile;
// the caller must pick by the macroblock's prediction type.
void qvConstructInterLuma4x4_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Flat>::InterLuma4x4(pParams);
}

void qvConstructInterLuma4x4_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Flat>::InterLuma4x4(pParams);
}

void qvConstructInterLuma4x4Scale_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Matrix>::InterLuma4x4(pParams);
}

void qvConstructInterLuma4x4Scale_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Matrix>::InterLuma4x4(pParams);
}
