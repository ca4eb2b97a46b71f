// Construction of Intra 16x16 luma macroblocks: the members for the four variants
// and the C entry points over them.
#include "qv_h264_functions/cpp/qv_h264_construct.h"

using QuovantSoftware::TH264Construct;

// These instantiations rely on the member body being visible through the header, and each may be
// defined in just one source file of the program.
template void TH264Construct<uint8_t, eH264Scaling::Flat>::IntraLuma16x16(const luma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Flat>::IntraLuma16x16(const luma_t*);
template void TH264Construct<uint8_t, eH264Scaling::Matrix>::IntraLuma16x16(const luma_t*);
template void TH264Construct<uint16_t, eH264Scaling::Matrix>::IntraLuma16x16(const luma_t*);

void qvConstructIntraLuma16x16_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Flat>::IntraLuma16x16(pParams);
}

void qvConstructIntraLuma16x16_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Flat>::IntraLuma16x16(pParams);
}

// Matrix instead of Flat is the sole difference from the entry point without Scale. Both take the
// same record type, so the caller has to choose by the scaling in use; nothing here inspects the
// record to decide.
void qvConstructIntraLuma16x16Scale_H264_8u(const QV_CONSTRUCT_LUMA_BLOCK_H264_8U* pParams)
{
    TH264Construct<uint8_t, eH264Scaling::Matrix>::IntraLuma16x16(pParams);
}

void qvConstructIntraLuma16x16Scale_H264_16u(const QV_CONSTRUCT_LUMA_BLOCK_H264_16U* pParams)
{
    TH264Construct<uint16_t, eH264Scaling::Matrix>::IntraLuma16x16(pParams);
}
