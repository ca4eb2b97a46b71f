// Construction of chroma 4:2:0 and 4:2:2 (intra and inter) macroblocks: the members
// for the four variants and the C entry points over them.
#include "qv_h264_functions/cpp/qv_h264_construct.h"

using QuovantSoftware::TH264Construct;

// Each explicit instantiation makes the compiler emit that one member, for that one variant, in
// this object file; the rest of the class is not pulled in by it. The member's template body has
// to be visible through the header above, and the same instantiation must not be repeated in
// another source file, because the language allows one such definition per program.
template void TH264Construct<uint8_t, eH264Scaling::Flat>::IntraChroma420(const chroma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Flat>::IntraChroma420(const chroma_t*);
template void TH264Construct<uint8_t, eH264Scaling::Matrix>::IntraChroma420(const chroma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Matrix>::IntraChroma420(const chroma_t*);
// The inter members take the same chroma_t record as the intra ones, so the signature does not
// tell them apart; the choice rests on which entry point the caller picks.
template void TH264Construct<uint8_t, eH264Scaling::Flat>::InterChroma420(const chroma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Flat>::InterChroma420(const chroma_t*);
template void TH264Construct<uint8_t, eH264Scaling::Matrix>::InterChroma420(const chroma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Matrix>::InterChroma420(const chroma_t*);
// chroma_t is looked up inside the class named on the same line, so one spelling serves the 8-bit
// record in the uint8_t variants and the 16-bit record in the uint16_t ones.
template void TH264Construct<uint8_t, eH264Scaling::Flat>::IntraChroma422(const chroma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Flat>::IntraChroma422(const chroma_t*);
template void TH264Construct<uint8_t, eH264Scaling::Matrix>::IntraChroma422(const chroma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Matrix>::IntraChroma422(const chroma_t*);
template void TH264Construct<uint8_t, eH264Scaling::Flat>::InterChroma422(const chroma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Flat>::InterChroma422(const chroma_t*);
template void TH264Construct<uint8_t, eH264Scaling::Matrix>::InterChroma422(const chroma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Matrix>::InterChroma422(const chroma_t*);

// The member is called without an object, so it is static and is told about the macroblock through
// pParams alone. The pointer is handed on as received, with no copy, so the record has to stay
// valid until the call returns.
void qvConstructIntraChroma420_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Flat>::IntraChroma420(pParams);
}

void qvConstructIntraChroma420_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Flat>::IntraChroma420(pParams);
}

// Scale in the name selects eH264Scaling::Matrix at compile time. The record type is the same as
// for the entry point without Scale, so the compiler cannot catch a caller that mixes up the two.
void qvConstructIntraChroma420Scale_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Matrix>::IntraChroma420(pParams);
}

void qvConstructIntraChroma420Scale_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Matrix>::IntraChroma420(pParams);
}

void qvConstructInterChroma420_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Flat>::InterChroma420(pParams);
}

void qvConstructInterChroma420_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Flat>::InterChroma420(pParams);
}

void qvConstructInterChroma420Scale_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Matrix>::InterChroma420(pParams);
}

void qvConstructInterChroma420Scale_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Matrix>::InterChroma420(pParams);
}

// The 4:2:2 entry points accept the same record type as the 4:2:0 ones, and the format is not
// compared here. A 4:2:2 macroblock has 8x16 samples in each chroma plane against 8x8 in 4:2:0, so
// the caller must match the function to the stream.
void qvConstructIntraChroma422_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Flat>::IntraChroma422(pParams);
}

void qvConstructIntraChroma422_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Flat>::IntraChroma422(pParams);
}

void qvConstructIntraChroma422Scale_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Matrix>::IntraChroma422(pParams);
}

void qvConstructIntraChroma422Scale_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Matrix>::IntraChroma422(pParams);
}

void qvConstructInterChroma422_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Flat>::InterChroma422(pParams);
}

void qvConstructInterChroma422_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Flat>::InterChroma422(pParams);
}

void qvConstructInterChroma422Scale_H264_8u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Matrix>::InterChroma422(pParams);
}

void qvConstructInterChroma422Scale_H264_16u(const QV_CONSTRUCT_CHROMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Matrix>::InterChroma422(pParams);
}
