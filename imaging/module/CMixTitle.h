// The title compressor: titles, straight BGRA and Y16A images into the
// title RLE stream, and titles into its 48-byte blocks without runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "CRGBConverter.h"

namespace qvcvi {

// The title RLE stream (format id 9, FourCC "Y16R"). Each row of the
// picture is cut into ceil(width / 16) blocks of 16 pixels from its left
// edge; the blocks of all rows, in the routine's row order and with no mark
// at a row's end, are stored as runs. A run is a signed 32-bit count in
// little-endian order: n > 0 is followed by n visible blocks of 48 bytes,
// n < 0 stands for -n transparent blocks. A count of 0 only appears in a
// first slot no block has reached. There is no header, total or end mark.
//
// A visible block is {luma[16] premultiplied by alpha; 255 - alpha[16];
// Cb[8] of pixel pairs premultiplied by the alpha of the even pixel; Cr[8]
// premultiplied by the alpha of the odd pixel}, BT.601 studio range. A
// block whose largest alpha is 0 or 1 is transparent.
//
// A width that is not a multiple of 16 keeps ceil(width / 16) blocks per
// row: the pixels of the last block past the width count as transparent
// (all bytes 0) and are never read, so no row is read beyond its width.
// Y16A rows always hold whole blocks (the format stores 16 pixels per
// block), so there the last block is read whole and only its alpha past
// the width is taken as 0.
//
// Output size: no routine knows the size of its output. Each block adds at
// most 52 bytes (a count and a visible block), so a stream over width x
// height pixels needs at most 52 x ceil(width / 16) x height bytes behind
// its first slot, 52 x ceil(width / 16) x height + 4 with it.
class CMixTitle : public CRGBConverter {
public:
    // Upper bound of the bytes one stream over width x height pixels takes,
    // its first slot included.
    static constexpr size_t MaxRLESize(size_t width, size_t height) { return 52 * ((width + 15) / 16) * height + 4; }

    // The three RLE operations share one protocol. *ppOutput is where the
    // next bytes go, *ppCount the count slot of the run in progress. To start
    // a stream, reserve a 32-bit slot holding 0, point *ppCount at it and
    // *ppOutput just behind it. On return both have moved on: *ppOutput is
    // past the last byte written, *ppCount at the slot of the last run, so a
    // following call appends to the same stream. Height 0 writes nothing.
    // Strides are bytes between the starts of successive rows. Pointers are
    // not checked.

    // A premultiplied BGRA title, rows in memory order from pSource.
    void CompressToMultiplyedRLEBuffer(void** ppOutput, void* pSource, unsigned width, unsigned height, int stride,
                                       int** ppCount);
    // A straight BGRA image, from its last stored row (pSource + (height - 1)
    // x stride) back to the first, so a bottom-up image goes top row first.
    void CompressBGRAToMultiplyedRLEBuffer(void** ppOutput, void* pSource, unsigned width, unsigned height, int stride,
                                           int** ppCount);
    // A Y16A image of 48-byte blocks, rows in memory order from pSource.
    void CompressY16AToMultiplyedRLEBuffer(void** ppOutput, void* pSource, unsigned width, unsigned height, int stride,
                                           int** ppCount);

    // The visible-block form of every block of a premultiplied title, no
    // counts: each destination row holds ceil(width / 16) blocks of 48 bytes
    // at dstStride; rows in memory order from both pointers. A negative Cb
    // or Cr is stored as 0. Width or height 0 writes nothing.
    void CompressBGRAToMultiplyedBuffer(void* pDestination, void* pSource, unsigned width, unsigned height,
                                        int dstStride, int srcStride);
};

// The routines behind CMixTitle, one reference routine each.
class CMixTitleImpl {
public:
    static void CompressBGRAmToMultiplyedRLEBuffer_GPR(void** ppOutput, const void* pSource, unsigned width,
                                                       unsigned height, int stride, int** ppCount);
    static void CompressBGRAToMultiplyedRLEBuffer_GPR(void** ppOutput, const void* pSource, unsigned width,
                                                      unsigned height, int stride, int** ppCount);
    static void CompressY16AToMultiplyedRLEBuffer_GPR(void** ppOutput, const void* pSource, unsigned width,
                                                      unsigned height, int stride, int** ppCount);
    static void CompressBGRAmToMultiplyedBuffer_GPR(void* pDestination, const void* pSource, unsigned width,
                                                    unsigned height, int dstStride, int srcStride);
};

}  // namespace qvcvi
