// CABAC residual blocks: the significance map and the levels of 4x4 blocks (luma, Intra 16x16
// DC and AC, chroma AC) and of the chroma DC blocks of 4:2:0 and 4:2:2, for 16- and 32-bit
// coefficients. The caller has decoded the block's coded_block_flag as 1.
#pragma once

#include <cstdint>

#include "qv_h264_decoder/qv_h264_bit_stream_cabac.h"

namespace QuovantSoftware {

// ctxIdxBase: the row of ctxIdxOffset4x4 for the macroblock's frame or field coding. A 4x4
// block covers scan positions 16 - maxNumCoeff to 15 (maxNumCoeff 15 or 16), pScanMatrix maps
// a scan position to its raster index. Every coefficient of the block is written. A 16-bit
// destination keeps the low 16 bits of each level.
void qvDecodeBlock4x4Coefficients_CABAC(int16_t* pDestination, H264_BIT_STREAM_CABAC& bitStream,
                                        uint32_t maxNumCoeff, const uint32_t* ctxIdxBase, uint32_t ctxBlockCat,
                                        const uint8_t* pScanMatrix);
void qvDecodeBlock4x4Coefficients_CABAC(int32_t* pDestination, H264_BIT_STREAM_CABAC& bitStream,
                                        uint32_t maxNumCoeff, const uint32_t* ctxIdxBase, uint32_t ctxBlockCat,
                                        const uint8_t* pScanMatrix);
// The 2x2 (4:2:0) and 2-wide, 4-tall (4:2:2) chroma DC arrays of one plane, in raster order.
void qvDecodeChroma420DCCoefficients_CABAC(int16_t* pDestination, H264_BIT_STREAM_CABAC& bitStream,
                                           const uint32_t* ctxIdxBase);
void qvDecodeChroma420DCCoefficients_CABAC(int32_t* pDestination, H264_BIT_STREAM_CABAC& bitStream,
                                           const uint32_t* ctxIdxBase);
void qvDecodeChroma422DCCoefficients_CABAC(int16_t* pDestination, H264_BIT_STREAM_CABAC& bitStream,
                                           const uint32_t* ctxIdxBase);
void qvDecodeChroma422DCCoefficients_CABAC(int32_t* pDestination, H264_BIT_STREAM_CABAC& bitStream,
                                           const uint32_t* ctxIdxBase);

}  // namespace QuovantSoftware
