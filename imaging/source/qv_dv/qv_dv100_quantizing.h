// The DVCPRO100 quantiser options and the quantisation of one macroblock
// with one of them: every block takes the first class of the option that
// keeps its AC magnitudes below 256, and the macroblock's coded size is
// remembered per option so that the segment search never measures twice.
#pragma once

#include "qv_dv/qv_dv_dif.h"

#include <cstddef>
#include <cstdint>

namespace QuovantSoftware {

// A quantiser number with the classes its blocks may take, and the step of
// each class (0 for a class the option does not allow).
struct DV100_QNO_OPTIONS {
    uint8_t qno;
    uint8_t classNumber; // the first class allowed
    uint16_t numClasses;
    uint8_t qSteps[4];
};

inline constexpr uint32_t DV100_MIN_QNO_INDEX = 0;
inline constexpr uint32_t DV100_MAX_QNO_INDEX = 30;
inline constexpr uint32_t DV100_NUM_QNO_OPTIONS = 31;
// A segment of five macroblocks of eight DC-only blocks, and one such macroblock.
inline constexpr uint32_t DVCPRO100_MIN_MCU_SIZE = 640;
inline constexpr uint32_t DVCPRO100_MIN_MB_SIZE = 128;
// The size of an option that cannot code the macroblock.
inline constexpr uint32_t DV_ERROR_SIZE = 4096;
// Quantised AC magnitudes stay below this.
inline constexpr uint32_t DV100_MAX_LEVEL = 256;

// From the coarsest (0) to the finest (30).
inline constexpr DV100_QNO_OPTIONS dv100QnoOptions[DV100_NUM_QNO_OPTIONS] = {
    {14, 2, 1, {0, 0, 112, 0}},     {15, 1, 1, {0, 104, 0, 0}},     {13, 2, 1, {0, 0, 96, 0}},
    {12, 2, 1, {0, 0, 88, 0}},      {11, 2, 1, {0, 0, 80, 0}},      {10, 2, 1, {0, 0, 72, 0}},
    {9, 2, 1, {0, 0, 64, 0}},       {14, 1, 2, {0, 56, 112, 0}},    {15, 0, 2, {52, 104, 0, 0}},
    {13, 1, 2, {0, 48, 96, 0}},     {12, 1, 2, {0, 44, 88, 0}},     {11, 1, 2, {0, 40, 80, 0}},
    {10, 1, 2, {0, 36, 72, 0}},     {9, 1, 2, {0, 32, 64, 0}},      {14, 0, 3, {28, 56, 112, 0}},
    {13, 0, 3, {24, 48, 96, 0}},    {12, 0, 3, {22, 44, 88, 0}},    {11, 0, 3, {20, 40, 80, 0}},
    {10, 0, 3, {18, 36, 72, 0}},    {9, 0, 3, {16, 32, 64, 0}},     {7, 1, 1, {0, 14, 0, 0}},
    {6, 1, 1, {0, 12, 0, 0}},       {5, 1, 1, {0, 10, 0, 0}},       {8, 0, 1, {8, 0, 0, 0}},
    {7, 0, 2, {7, 14, 0, 0}},       {6, 0, 2, {6, 12, 0, 0}},       {5, 0, 2, {5, 10, 0, 0}},
    {4, 0, 2, {4, 8, 0, 0}},        {3, 0, 3, {3, 6, 12, 0}},       {2, 0, 3, {2, 4, 8, 0}},
    {1, 0, 4, {1, 2, 4, 8}},
};

// One macroblock at one option: its size in bits (0 = not measured yet)
// and the classes its blocks took.
struct DV100_MB_QUANT_RESULT {
    uint32_t size;
    uint32_t dummy;
    uint8_t lumaClassNumbers[4];
    uint8_t chromaClassNumbers[4];
};

// Quantises the eight weighted blocks (Y0 Y1 Y2 Y3 Cr0 Cr1 Cb0 Cb1) of a
// macroblock with option qnoIdx into psDst and returns their coded size, or
// DV_ERROR_SIZE when a block refuses every class it may take. A result
// measured before only restores the header's option and classes; the
// destination then still holds the option in qnoIdxApplied.
uint32_t QuantizeAndEstimateMB(int16_t* psDst, DV100_MB_QUANT_RESULT& mbQResult, DV_MBLOCK_HEADER& mbHeader,
                               const int16_t* psSrc, size_t qnoIdx);

// Quantises the eight blocks again with the classes mbQResult holds for
// the header's option; the header's qnoIdxApplied follows.
void qvRequantizeMB_DV100(int16_t* psDst, const DV100_MB_QUANT_RESULT& mbQResult, DV_MBLOCK_HEADER& mbHeader,
                          const int16_t* psSrc);

} // namespace QuovantSoftware
