// The argument records of the block-codec kernels. Their field order and
// size are part of the contract with the codecs, which fill them field by
// field and keep them in their own per-thread state.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstddef>
#include <cstdint>

// One MCU to load from an image into blocks of 16-bit samples.
struct QV_LOAD_MCU {
    int16_t* psMCU[2];     // [0] receives the blocks, [1] the chroma rows of the MPEG-2 4:2:0 load
    const uint8_t* pbImage[4]; // [0] the area's top-left pixel
    ptrdiff_t imageStep;       // negative for bottom-up images
    uint32_t width;
    uint32_t height;
    uint8_t* pbAlpha;
    ptrdiff_t alphaStep;
    eColorFormat colorFormat;
    eColorSpace mcuColorSpace;
};

// One MCU to save from blocks of samples into an image.
struct QV_SAVE_MCU {
    uint8_t* pbImage[4];   // [0] the area's top-left pixel, [1] the DV12 chroma plane
    ptrdiff_t imageStep;
    const int16_t* psMCU;
    const int16_t* psMCUChroma;
    uint32_t width;
    uint32_t height;
    const uint8_t* pbAlpha;
    ptrdiff_t alphaStep;
    eColorFormat colorFormat;
    eColorSpace colorSpace;
};

// Bit-reader state; the valid bits are the low numBits of readyBits. Byte
// streams (JPEG, MPEG-2) use the pb names, 16-bit word streams (KSXD) the
// ps names of the same words; a codec keeps to one.
struct QV_DECODE_VLC_CONTEXT {
    union {
        const uint8_t* pbSource; // next unit not yet in the cache
        const uint16_t* psSource;
    };
    union {
        const uint8_t* pbSourceEnd; // first unit past the stream
        const uint16_t* psSourceEnd;
    };
    uint64_t readyBits;
    uint32_t numBits;
};

// Bit-writer state; pending bits sit at the top of readyBits, numBits
// counts the free ones (64 when nothing is pending). Names as above.
struct QV_ENCODE_VLC_CONTEXT {
    union {
        uint8_t* pbDestination; // next free unit
        uint16_t* psDestination;
    };
    union {
        uint8_t* pbDestinationBeginning; // start of the output, for the callers
        uint16_t* psDestinationBeginning;
    };
    uint64_t readyBits;
    uint32_t numBits;
};

struct QV_IDCT_MCU {
    int16_t* psMCU;
    const uint32_t* pNumLevels;
    uint32_t numBlocks;
    uint32_t bitDepthMinus8;
};

struct QV_QUANTIZE_PARAMETERS {
    const int16_t* psSource;
    int16_t* psDestination;    // may equal psSource
    const int16_t* psTable;
    uint32_t* pNumLevels;
    uint32_t qValue;
    uint32_t numBlocks;
};

struct QV_INVERSE_QUANTIZING_PARAMETERS {
    int16_t* psBlocks;
    const int16_t* psTable;
    const uint32_t* pNumLevels;
    uint32_t numBlocks;
};

static_assert(sizeof(eColorFormat) == 4 && sizeof(eColorSpace) == 2);

static_assert(offsetof(QV_LOAD_MCU, psMCU) == 0 && offsetof(QV_LOAD_MCU, pbImage) == 16 &&
              offsetof(QV_LOAD_MCU, imageStep) == 48 && offsetof(QV_LOAD_MCU, width) == 56 &&
              offsetof(QV_LOAD_MCU, height) == 60 && offsetof(QV_LOAD_MCU, pbAlpha) == 64 &&
              offsetof(QV_LOAD_MCU, alphaStep) == 72 && offsetof(QV_LOAD_MCU, colorFormat) == 80 &&
              offsetof(QV_LOAD_MCU, mcuColorSpace) == 84 && sizeof(QV_LOAD_MCU) == 88);
static_assert(offsetof(QV_SAVE_MCU, pbImage) == 0 && offsetof(QV_SAVE_MCU, imageStep) == 32 &&
              offsetof(QV_SAVE_MCU, psMCU) == 40 && offsetof(QV_SAVE_MCU, psMCUChroma) == 48 &&
              offsetof(QV_SAVE_MCU, width) == 56 && offsetof(QV_SAVE_MCU, height) == 60 &&
              offsetof(QV_SAVE_MCU, pbAlpha) == 64 && offsetof(QV_SAVE_MCU, alphaStep) == 72 &&
              offsetof(QV_SAVE_MCU, colorFormat) == 80 && offsetof(QV_SAVE_MCU, colorSpace) == 84 &&
              sizeof(QV_SAVE_MCU) == 88);
static_assert(offsetof(QV_DECODE_VLC_CONTEXT, pbSource) == 0 && offsetof(QV_DECODE_VLC_CONTEXT, psSource) == 0 &&
              offsetof(QV_DECODE_VLC_CONTEXT, pbSourceEnd) == 8 && offsetof(QV_DECODE_VLC_CONTEXT, psSourceEnd) == 8 &&
              offsetof(QV_DECODE_VLC_CONTEXT, readyBits) == 16 && offsetof(QV_DECODE_VLC_CONTEXT, numBits) == 24 &&
              sizeof(QV_DECODE_VLC_CONTEXT) == 32);
static_assert(offsetof(QV_ENCODE_VLC_CONTEXT, pbDestination) == 0 &&
              offsetof(QV_ENCODE_VLC_CONTEXT, psDestination) == 0 &&
              offsetof(QV_ENCODE_VLC_CONTEXT, pbDestinationBeginning) == 8 &&
              offsetof(QV_ENCODE_VLC_CONTEXT, psDestinationBeginning) == 8 &&
              offsetof(QV_ENCODE_VLC_CONTEXT, readyBits) == 16 && offsetof(QV_ENCODE_VLC_CONTEXT, numBits) == 24 &&
              sizeof(QV_ENCODE_VLC_CONTEXT) == 32);
static_assert(offsetof(QV_IDCT_MCU, psMCU) == 0 && offsetof(QV_IDCT_MCU, pNumLevels) == 8 &&
              offsetof(QV_IDCT_MCU, numBlocks) == 16 && offsetof(QV_IDCT_MCU, bitDepthMinus8) == 20 &&
              sizeof(QV_IDCT_MCU) == 24);
static_assert(offsetof(QV_QUANTIZE_PARAMETERS, psSource) == 0 && offsetof(QV_QUANTIZE_PARAMETERS, psDestination) == 8 &&
              offsetof(QV_QUANTIZE_PARAMETERS, psTable) == 16 && offsetof(QV_QUANTIZE_PARAMETERS, pNumLevels) == 24 &&
              offsetof(QV_QUANTIZE_PARAMETERS, qValue) == 32 && offsetof(QV_QUANTIZE_PARAMETERS, numBlocks) == 36 &&
              sizeof(QV_QUANTIZE_PARAMETERS) == 40);
static_assert(offsetof(QV_INVERSE_QUANTIZING_PARAMETERS, psBlocks) == 0 &&
              offsetof(QV_INVERSE_QUANTIZING_PARAMETERS, psTable) == 8 &&
              offsetof(QV_INVERSE_QUANTIZING_PARAMETERS, pNumLevels) == 16 &&
              offsetof(QV_INVERSE_QUANTIZING_PARAMETERS, numBlocks) == 24 &&
              sizeof(QV_INVERSE_QUANTIZING_PARAMETERS) == 32);
