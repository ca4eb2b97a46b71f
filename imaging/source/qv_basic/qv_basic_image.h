// Layout tables of the pixel formats and the functions that set up, complete,
// size, cut and split IMAGE descriptors. None keeps state; all are re-entrant.
#pragma once

#include "qv_basic/qv_image_types.h"

// How one colour format is laid out and aligned.
struct COLOR_FORMAT_INFO {
    eColorFormat colorFormat;
    uint8_t numberOfPlanes;              // planes the set-up functions fill
    uint8_t upSideDownFlag;              // 1: the first stored row is the bottom row
    uint8_t mulWidthForPitch;            // bits per pixel of plane 0
    uint8_t divSizeForPitch;             // bits per pixel over all planes
    uint8_t minPitchAlign;               // bytes
    uint8_t widthDivisor;
    uint8_t heightDivisor;
    uint8_t pitchDivisor;                // plane-0 pitch over chroma pitch
    uint8_t pitchDivisorForInterleaving; // non-zero: planes 1 and 2 share rows
    uint8_t widthAlignment;
    uint8_t heightAlignment;
    uint8_t bitsPerElement;
};
static_assert(sizeof(COLOR_FORMAT_INFO) == 16);
static_assert(offsetof(COLOR_FORMAT_INFO, numberOfPlanes) == 4);
static_assert(offsetof(COLOR_FORMAT_INFO, bitsPerElement) == 15);

// One all-zero row for QV_FORMAT_NONE, then one row per format in value
// order; Y416 and Y410 have none.
extern const COLOR_FORMAT_INFO ColorFormatInfo[42];

struct COLOR_FORMAT_PLANE_SCALE {
    uint32_t log2Horizontal;
    uint32_t log2Vertical;
};

// Per-plane subsampling, indexed by format value; a row whose format
// differs from its index describes nothing.
struct COLOR_FORMAT_DESCRIPTION {
    eColorFormat colorFormat;
    uint32_t numberOfPlanes;
    COLOR_FORMAT_PLANE_SCALE scale[3];
};
static_assert(sizeof(COLOR_FORMAT_DESCRIPTION) == 32);

extern const COLOR_FORMAT_DESCRIPTION ColorFormatDescriptions[QV_NUMBER_OF_COLOR_FORMATS];

// The layout row of the format, the all-zero row for QV_FORMAT_NONE, or null.
const COLOR_FORMAT_INFO* qvGetColorFormatDescription(const IMAGE_FORMAT* pImageFormat);

// Buffer sizes in bytes; 0 for a null format, a format without a row, or a
// size that does not fit in size_t.
size_t qvGetImageSizeAligned(const IMAGE_FORMAT* pImageFormat, size_t pitchAlignValue);
size_t qvGetImageSize(const IMAGE_FORMAT* pImageFormat);

// Queries answer 0 for a null image, a format without a row, QV_FORMAT_NONE
// or a plane the format does not have.
uint32_t qvGetImageBitCount(const IMAGE* pImage);
uint32_t qvGetImageNumberOfPlanes(const IMAGE* pImage);
size_t qvGetImagePlaneWidth(const IMAGE* pImage, uint32_t planeNumber);
uint32_t qvGetImagePlaneHeight(const IMAGE* pImage, uint32_t planeNumber);
ptrdiff_t qvGetImagePlaneBytePitch(const IMAGE* pImage, size_t planeIdx);

// Set-up inside one buffer. The format and dimension must be set; planes 0
// to 2 and their strides are written, plane 3 and the format never. Every
// check comes before the first write: a failure leaves the image as it was.
eQvStatus qvSetUpImageByPitch(IMAGE* pImage, void* pBuffer, ptrdiff_t imagePitch);
// QV_STATUS_BUFFER_ISNT_ENOUGH (planes set all the same) when bufferSize is
// below qvGetImageSize.
eQvStatus qvSetUpImageByPointer(IMAGE* pImage, void* pBuffer, size_t bufferSize);
eQvStatus qvSetUpImageBySize(IMAGE* pImage, void* pBuffer, size_t bufferSize);
// Checks only that its arguments are non-null; changes nothing.
eQvStatus qvSetUpImageByPitchs(IMAGE* pImage, void* const* pBuffer, const ptrdiff_t* piImagePitchs);

// Fills the missing pointers and strides of planes 1 and 2 from plane 0;
// what the caller set stays.
eQvStatus qvFixUpImage(IMAGE* pImage);

// Narrows the descriptor to a region: planes 0 to 2 move, the dimension
// becomes the region's size, plane 3 is left alone.
eQvStatus qvSetImageRegion(IMAGE* pImage, qvRegion roi);
eQvStatus qvSetImageRegion(IMAGE* pImage, qvPoint origin, qvSize size);

// A view of one field of a frame; the frame is not changed.
eQvStatus qvGetImageField(IMAGE* pField, const IMAGE* pFrame, eFieldPosition fieldPos);
