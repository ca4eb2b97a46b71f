// Conversion of the boards' Y16 and Y16A block images into 32-bit BGRA.
#pragma once

#include <cstdint>

namespace qvcvi {

// Block images hold 16 pixels of one row per block: Y16 in 32 bytes {Y[16],
// U[8], V[8]}, Y16A in 48 bytes {Y[16], A[16], U[8], V[8]}; U[k] and V[k]
// belong to pixels 2k and 2k + 1. The arithmetic is BT.601 studio range in
// double precision.
//
// Both conversions write a bottom-up BGRA image: source row r goes to
// destination row height - 1 - r. The width is a multiple of 16 (a partial
// last block is not converted); the source holds width / 16 blocks per row at
// srcPitch, the destination 4 x width bytes per row at dstPitch. Pointers
// are not checked.
class CYUVConverter {
public:
    virtual ~CYUVConverter() = default;

    // Every alpha byte 255.
    void ConvertY16ToBGRA(void* dst, void* src, uint32_t width, uint32_t height, int32_t dstPitch, int32_t srcPitch);
    // Alpha from the block's alpha samples.
    void ConvertY16AToBGRA(void* dst, void* src, uint32_t width, uint32_t height, int32_t dstPitch, int32_t srcPitch);
};

// The block conversions behind CYUVConverter, for any block layout that
// keeps 16 luma samples at offset 0 and 8 U then 8 V samples at chromaOffset.
class CYUVConverterImpl {
public:
    static void ConvertYUVCombToBGR0(void* dst, int32_t chromaOffset, int32_t blockSize, void* src, uint32_t width,
                                     uint32_t height, int32_t dstPitch, int32_t srcPitch);
    static void ConvertYUVCombToBGRA(void* dst, int32_t alphaOffset, int32_t chromaOffset, int32_t blockSize,
                                     void* src, uint32_t width, uint32_t height, int32_t dstPitch, int32_t srcPitch);
};

}  // namespace qvcvi
