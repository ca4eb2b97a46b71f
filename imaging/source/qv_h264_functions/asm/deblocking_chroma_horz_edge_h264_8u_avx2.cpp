// Row deblocking_chroma_horz_edge_h264_8u_avx2_asm.
#include "qv_h264_deblocking_simd.h"

// Filters the chroma edges at rows 0 and 4 together, taking strengths from pBs bytes 0-3 and 8-11.
void deblocking_chroma_horz_edge_h264_8u_avx2_asm(uint8_t* pSrcDst, int64_t srcdstStep, const uint8_t* pAlpha, const uint8_t* pBeta, const uint8_t* pThresholds, const uint8_t* pBs)
{
    dbk::chroma_horizontal_420_8u(pSrcDst, srcdstStep, pAlpha, pBeta, pThresholds, pBs);
}
