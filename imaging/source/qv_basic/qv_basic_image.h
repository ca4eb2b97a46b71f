// Functions that set up, complete, size, cut and split IMAGE descriptors.
// None keeps state; all are re-entrant and report through eQvStatus.
#pragma once

#include "qv_basic/qv_color_format_tables.h"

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
