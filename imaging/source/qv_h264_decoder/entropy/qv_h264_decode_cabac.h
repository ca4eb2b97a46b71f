// CABAC residual blocks: the significance map and the levels of 4x4 blocks (luma, Intra 16x16
// DC and AC, chroma AC), 8x8 luma blocks and the chroma DC blocks of 4:2:0 and 4:2:2, for 16-
// and 32-bit coefficients. The caller has decoded the block's coded_block_flag as 1 (8x8 blocks
// have none: their coded_block_pattern bit is set).
#pragma once

#include <cstdint>

#include "qv_h264_decoder/entropy/qv_h264_bit_stream_cabac.h"

namespace QuovantSoftware {

// The 8x8 inverse scans (clause 8.5.7): row 0 zig-zag, row 1 field; scan position to raster index
// 8 * row + column.
inline constexpr uint8_t Block8x8ScanMatrixCABAC[2][64] = {
    {
        0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
        41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
        30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
    },
    {
        0,  8,  16, 1,  9,  24, 32, 17, 2, 25, 40, 48, 56, 33, 10, 3,  18, 41, 49, 57, 26, 11,
        4,  19, 34, 42, 50, 58, 27, 12, 5, 20, 35, 43, 51, 59, 28, 13, 6,  21, 36, 44, 52, 60,
        29, 14, 22, 37, 45, 53, 61, 30, 7, 15, 38, 46, 54, 62, 23, 31, 39, 47, 55, 63,
    }};

// ctxIdxInc of significant_coeff_flag in 8x8 blocks by scan position (Table 9-43), row 0 frame,
// row 1 field coded macroblocks; entry 63 is never read.
inline constexpr uint8_t ctxIdxIncSignificantCoeffFlag[2][64] = {
    {
        0, 1, 2, 3,  4,  5,  5,  4, 4, 3,  3,  4, 4,  4,  5,  5,  4,  4,  4,  4, 3,  3,
        6, 7, 7, 7,  8,  9,  10, 9, 8, 7,  7,  6, 11, 12, 13, 11, 6,  7,  8,  9, 14, 10,
        9, 8, 6, 11, 12, 13, 11, 6, 9, 14, 10, 9, 11, 12, 13, 11, 14, 10, 12, 0,
    },
    {
        0,  1,  1,  2, 2,  3,  3,  4,  5,  6,  7, 7, 7,  8,  4,  5,  6,  9,  10, 10, 8,  11,
        12, 11, 9,  9, 10, 10, 8,  11, 12, 11, 9, 9, 10, 10, 8,  11, 12, 11, 9,  9,  10, 10,
        8,  13, 13, 9, 9,  10, 10, 8,  13, 13, 9, 9, 10, 10, 14, 14, 14, 14, 14, 0,
    }};

// ctxIdxBase: the row of ctxIdxOffset4x4 for the macroblock's frame or field coding. A 4x4
// block covers scan positions 16 - maxNumCoeff to 15 (maxNumCoeff 15 or 16), pScanMatrix maps
// a scan position to its raster index. Every coefficient of the block is written. A 16-bit
// destination keeps the low 16 bits of each level.
void qvDecodeBlock4x4Coefficients_CABAC(int16_t* pDestination, H264_BIT_STREAM_CABAC& bitStream, uint32_t maxNumCoeff,
                                        const uint32_t* ctxIdxBase, uint32_t ctxBlockCat, const uint8_t* pScanMatrix);
void qvDecodeBlock4x4Coefficients_CABAC(int32_t* pDestination, H264_BIT_STREAM_CABAC& bitStream, uint32_t maxNumCoeff,
                                        const uint32_t* ctxIdxBase, uint32_t ctxBlockCat, const uint8_t* pScanMatrix);
// One 8x8 luma block (64 coefficients): ctxIdxBase is the row of ctxIdxOffset8x8 and
// ctxIdxIncSignificant the row of ctxIdxIncSignificantCoeffFlag for the macroblock's frame or
// field coding.
void qvDecodeBlock8x8Coefficients_CABAC(int16_t* pDestination, H264_BIT_STREAM_CABAC& bitStream,
                                        const uint32_t* ctxIdxBase, const uint8_t* ctxIdxIncSignificant,
                                        const uint8_t* pScanMatrix);
void qvDecodeBlock8x8Coefficients_CABAC(int32_t* pDestination, H264_BIT_STREAM_CABAC& bitStream,
                                        const uint32_t* ctxIdxBase, const uint8_t* ctxIdxIncSignificant,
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

// ref_idx_l0 or ref_idx_l1 (unary, first bin with context 54 + ctxIdxInc, ctxIdxInc 0 to 3): 0
// to 31. A 32nd 1-bin, which no conforming stream holds, raises the bitstream error (throw int 0).
uint32_t qvDecodeReferenceIndex_CABAC(H264_BIT_STREAM_CABAC& bitStream, uint32_t ctxIdxInc);
// One component of mvd_l0 or mvd_l1 (UEG3, signed, uCoff 9): ctxIdxOffset MVD_LX_X_CXT or
// MVD_LX_Y_CXT, ctxIdxInc 0 to 2 for the first bin. A 12th 1-bin in the unary part of the suffix
// lies beyond every conforming difference and raises the bitstream error (throw int 0).
int32_t qvDecodeMotionVectorComponent_CABAC(H264_BIT_STREAM_CABAC& bitStream, uint32_t ctxIdxOffset,
                                            uint32_t ctxIdxInc);

} // namespace QuovantSoftware
