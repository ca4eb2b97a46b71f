// CAVLC residual blocks: the multi-level code tables, the cache operations the
// block kernels work with, and the three block decoders for 16- and 32-bit
// coefficients.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "qv_h264_decoder/headers/qv_h264_bit_stream.h"

namespace QuovantSoftware {

// One row of a lookup level: the bits the code takes from where the level began
// peeking (0: the code goes on in the next level) and the decoded value.
struct H264_CAVLC_TABLE_ELEMENT {
    uint8_t length;
    uint8_t value;
};
static_assert(sizeof(H264_CAVLC_TABLE_ELEMENT) == 2);

// One level of a chain: it peeks addrLength bits; a row of length 0 consumes
// extraBits (the zeros every longer code starts with) and hands on to the next
// header of the array.
struct H264_CAVLC_TABLE_HEADER {
    uint32_t addrLength;
    uint32_t extraBits;
    const H264_CAVLC_TABLE_ELEMENT* pTable;
};
static_assert(sizeof(H264_CAVLC_TABLE_HEADER) == 16);

// coeff_token chains (value TotalCoeff * 4 + TrailingOnes), by nC / 2 for 0 <=
// nC < 8; entries 2 and 3 share one chain.
extern const std::array<H264_CAVLC_TABLE_ELEMENT, 256> qvH264LumaTrOnesDecodeTable0;
extern const std::array<H264_CAVLC_TABLE_ELEMENT, 256> qvH264LumaTrOnesDecodeTable1;
extern const std::array<H264_CAVLC_TABLE_ELEMENT, 32> qvH264LumaTrOnesDecodeTable2;
extern const std::array<H264_CAVLC_TABLE_ELEMENT, 256> qvH264LumaTrOnesDecodeTable3;
extern const std::array<H264_CAVLC_TABLE_ELEMENT, 256> qvH264LumaTrOnesDecodeTable4;
extern const std::array<H264_CAVLC_TABLE_ELEMENT, 256> qvH264LumaTrOnesDecodeTable5;
extern const std::array<H264_CAVLC_TABLE_ELEMENT, 32> qvH264LumaTrOnesDecodeTable6;
extern const H264_CAVLC_TABLE_HEADER qvH264LumaTrOnesDecodeTableHeader0[3];
extern const H264_CAVLC_TABLE_HEADER qvH264LumaTrOnesDecodeTableHeader1[2];
extern const H264_CAVLC_TABLE_HEADER qvH264LumaTrOnesDecodeTableHeader2[2];
extern const H264_CAVLC_TABLE_HEADER* const qvH264LumaTrOnesDecodeTables[4];

// Chroma DC coeff_token chains: entry 0 nC = -1 (4:2:0), entry 1 nC = -2
// (4:2:2).
extern const std::array<H264_CAVLC_TABLE_ELEMENT, 8> qvH264Chroma420TrOnesDecodeTable0;
extern const std::array<H264_CAVLC_TABLE_ELEMENT, 32> qvH264Chroma420TrOnesDecodeTable1;
extern const std::array<H264_CAVLC_TABLE_ELEMENT, 128> qvH264Chroma422TrOnesDecodeTable0;
extern const std::array<H264_CAVLC_TABLE_ELEMENT, 64> qvH264Chroma422TrOnesDecodeTable1;
extern const H264_CAVLC_TABLE_HEADER qvH264Chroma420TrOnesDecodeTableHeader[2];
extern const H264_CAVLC_TABLE_HEADER qvH264Chroma422TrOnesDecodeTableHeader[2];
extern const H264_CAVLC_TABLE_HEADER* const qvH264ChromaTrOnesDecodeTables[2];

// One lookup level among others in a shared array: its rows begin at first and
// it peeks the window's top 64 - shift bits.
struct H264_CAVLC_FLAT_LEVEL {
    uint16_t first;
    uint8_t shift;
};

// total_zeros of 4x4 blocks in one lookup: TotalCoeff tc reads
// qvH264LumaTotalZerosRows[first + (window >> shift)] of level tc - 1, 9 bits
// for TotalCoeff 1, 6 or fewer for the others.
inline constexpr size_t kH264LumaTotalZerosRowCount = 1038;
extern const std::array<H264_CAVLC_FLAT_LEVEL, 15> qvH264LumaTotalZerosLevels;
extern const std::array<H264_CAVLC_TABLE_ELEMENT, kH264LumaTotalZerosRowCount> qvH264LumaTotalZerosRows;

// total_zeros of chroma DC blocks by [TotalCoeff - 1][next 3 or 5 bits], and
// run_before by [min(zerosLeft, 9) - 1][next 6 bits]: under zerosLeft above 6,
// six zeros (the start of runs 10 to 14) hold the escape, length 0; the run is
// then 4 + the zeros before the next 1, which it consumes with the 1.
inline constexpr uint8_t kH264RunBeforeEscape = 15;
extern const std::array<std::array<H264_CAVLC_TABLE_ELEMENT, 8>, 3> qvH264Chroma420TotalZerosDecodeTable;
extern const std::array<std::array<H264_CAVLC_TABLE_ELEMENT, 32>, 7> qvH264Chroma422TotalZerosDecodeTable;
extern const std::array<std::array<H264_CAVLC_TABLE_ELEMENT, 64>, 9> qvH264RunBeforeTable;

// 4:2:2 chroma DC scan position to its index in the 2-wide, 4-tall DC array.
inline constexpr uint8_t Block2x4ScanMatrix[8] = {0, 2, 1, 4, 6, 3, 5, 7};

// ---------------------------------------------------------------------------------------------
// Cache operations of the block kernels. None tests the end of the data: the
// slice buffer's padding (and LoadBigEndian32's guard beyond it) lets refills
// run on.
// ---------------------------------------------------------------------------------------------

// At least 32 bits cached afterwards.
inline void CacheBits(H264_BIT_STREAM& bs) {
    if (bs.numBits <= 31) {
        bs.bits = (bs.bits << 32) | PeekNextBits(bs);
        bs.pbCur += 4;
        bs.numBits += 32;
    }
}

// The value of the code at the reader's position in the chain starting at
// pTable; consumes the code. Needs as many bits cached as the chain's longest
// code (16 for coeff_token, 9 for total_zeros) and never refills. Every level
// peeks at least one bit and the cache holds at least the longest code, so the
// peek shifts the cached bits to the top and back down instead of masking
// them: one load fewer on the way to the row.
inline uint32_t qvH264DecodeTableValue(H264_BIT_STREAM& bs, const H264_CAVLC_TABLE_HEADER* pTable) {
    for (;;) {
        const uint64_t top = bs.bits << (64 - bs.numBits);
        const H264_CAVLC_TABLE_ELEMENT row = pTable->pTable[uint32_t(top >> (64 - pTable->addrLength))];
        if (row.length != 0) {
            bs.numBits -= row.length;
            return row.value;
        }
        bs.numBits -= pTable->extraBits;
        ++pTable;
    }
}

// The 8x8 scans (row 0 zig-zag, row 1 field) cut into the four interleaved 4x4 parts of an 8x8
// block under CAVLC: entry 16 * k + i is the raster index (8 * row + column) of the 8x8 scan
// position 4 * i + k, so run k is the scan of part k.
inline constexpr uint8_t Block8x8ScanMatrixCAVLC[2][64] = {
    {
        0,  9,  17, 18, 12, 40, 27, 7,  35, 57, 29, 30, 58, 38, 53, 47,  //
        1,  2,  24, 11, 19, 48, 20, 14, 42, 50, 22, 37, 59, 31, 60, 55,  //
        8,  3,  32, 4,  26, 41, 13, 21, 49, 43, 15, 44, 52, 39, 61, 62,  //
        16, 10, 25, 5,  33, 34, 6,  28, 56, 36, 23, 51, 45, 46, 54, 63,
    },
    {
        0,  9,  2,  56, 18, 26, 34, 27, 35, 28, 36, 29, 45, 7,  54, 39,  //
        8,  24, 25, 33, 41, 11, 42, 12, 43, 13, 44, 14, 53, 15, 62, 47,  //
        16, 32, 40, 10, 49, 4,  50, 5,  51, 6,  52, 22, 61, 38, 23, 55,  //
        1,  17, 48, 3,  57, 19, 58, 20, 59, 21, 60, 37, 30, 46, 31, 63,
    }};

// ---------------------------------------------------------------------------------------------
// Block decoders. Each returns TotalCoeff and writes nothing when it is 0; an
// impossible coeff_token reads as an empty block, total_zeros and run_before
// are clamped. A zero run with no 1 among the cached bits and a level_prefix
// above 28 raise the bitstream error (throw 0).
// ---------------------------------------------------------------------------------------------

// One 4x4 block (or a 16-coefficient part of an 8x8 block): maxNumCoeff 15 or
// 16, nC 0..16, pScanMatrix[k] the destination index of scan position k;
// eraseDestination clears the 16 coefficients before the levels are placed.
uint32_t qvDecodeBlock4x4Coefficients_CAVLC(int16_t* pDestination, H264_BIT_STREAM& bitStream, uint32_t maxNumCoeff,
                                            uint32_t decodeContext, const uint8_t* pScanMatrix,
                                            uint32_t eraseDestination);
uint32_t qvDecodeBlock4x4Coefficients_CAVLC(int32_t* pDestination, H264_BIT_STREAM& bitStream, uint32_t maxNumCoeff,
                                            uint32_t decodeContext, const uint8_t* pScanMatrix,
                                            uint32_t eraseDestination);

// Chroma DC of 4:2:0 (4 coefficients of the 2x2 array in raster order, all
// written).
uint32_t qvDecodeChroma420DCCoefficients_CAVLC(int16_t* pDestination, H264_BIT_STREAM& bitStream);
uint32_t qvDecodeChroma420DCCoefficients_CAVLC(int32_t* pDestination, H264_BIT_STREAM& bitStream);

// Chroma DC of 4:2:2 (8 coefficients of the 2-wide, 4-tall array in raster
// order, all written).
uint32_t qvDecodeChroma422DCCoefficients_CAVLC(int16_t* pDestination, H264_BIT_STREAM& bitStream);
uint32_t qvDecodeChroma422DCCoefficients_CAVLC(int32_t* pDestination, H264_BIT_STREAM& bitStream);

}  // namespace QuovantSoftware
