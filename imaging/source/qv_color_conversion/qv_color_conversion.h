// Entry points of the colour-conversion front end: whole-image and region
// conversion, and the per-source dispatchers they route to.
//
// Every function takes the destination first. Descriptors are never
// changed: completion, narrowing and relabelling happen on local copies,
// and kernels write through the caller's plane pointers. Statuses:
//   QV_ERROR_NULL_POINTER (-2)   a null image
//   QV_ERROR_BAD_FORMAT (-3)     a source format the function does not take,
//                                a destination it cannot produce, a format
//                                without layout record
//   QV_ERROR_BAD_SIZE (-4)       unequal dimensions or regions, a region
//                                outside its image
//   QV_ERROR_BAD_SIZE_ALIGN (-5) a size or region the kernel's alignment
//                                refuses
//   QV_ERROR_EXCEPTION_OCCURED (-6) an exception left a kernel; the
//                                processor state has been reset
// Nothing is written on -2 to -5 and nothing is ever allocated.
#pragma once

#include "qv_basic/qv_image_types.h"

// Converts the whole source into the destination's colour format; both of
// one dimension. A null source is refused here, everything else by the
// source's dispatcher.
eQvStatus qvConvertImage(const IMAGE* pDestination, const IMAGE* pSource);

// Converts roiSource of the source into roiDestination of the destination;
// the regions must be of one size. Every plane moves with its region, the
// alpha plane (plane 3) included.
eQvStatus qvConvertImageRegion(const IMAGE* pDestination, const IMAGE* pSource, qvRegion roiDestination,
                               qvRegion roiSource);

// Per-source dispatchers: the source must be of the dispatcher's format.
eQvStatus qvConvertBGRImage(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertBGRAImage(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY444Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertUYVYImage(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertYUY2Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertYVYUImage(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY16Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY16AImage(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY32Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY32_2Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY32AImage(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY32A_2Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY422Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertI420Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertYV12Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertNV12Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY41PImage(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertIMC1Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertIMC2Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertIMC3Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertIMC4Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY400Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertDV12Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertS420Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertS422Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertP420Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertP422Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY216Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY210Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertP216Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertP210Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertP016Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertP010Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertQV10Image(const IMAGE* pDestination, const IMAGE* pSource);

// Target-first dispatchers: the destination must be UYVY (Y16), the source
// chooses the action. Checks in this order: null -2, destination format -3,
// sizes -4, then the source copy is completed under its own format; a
// source the target is not made from -3. The destination goes on as
// received: a UYVY destination with an alpha plane takes BGRA's alpha, and
// one whose colour space is GRAYSCALE takes a UYVY or YUY2 source as luma
// with neutral chroma.
eQvStatus qvConvertToUYVYImage(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertToY16Image(const IMAGE* pDestination, const IMAGE* pSource);

// Copies between images of one colour format. Everything is taken from the
// source's format; the destination gives only its plane pointers and pitches.
// qvCopyImage: null -2, unequal dimensions -4, unequal formats -3, then the
// statuses of qvFixUpImage on both copies. qvCopyImageRegion: null -2,
// regions of unequal size -4, unequal formats -3, then those of
// qvSetImageRegion (-5 for an odd chroma origin). An exception gives -6.
eQvStatus qvCopyImage(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvCopyImageRegion(const IMAGE* pDestination, const IMAGE* pSource, qvRegion roiDestination,
                            qvRegion roiSource);

namespace QuovantSoftware {

// One plane of width bytes by height rows; pitches may be negative (row r at
// plane + r * pitch). An unpadded plane goes in one block, any other row by
// row with non-temporal stores.
void qvCopyPlane_8u(void* pDestination, ptrdiff_t destinationPitch, const void* pSource, ptrdiff_t sourcePitch,
                    uint32_t width, uint32_t height);

// Widens bytes to high-aligned 16-bit samples (v << 8); width in samples,
// pitches in bytes.
void qvCopyPlaneExpand_8u16u(void* pDestination, ptrdiff_t destinationPitch, const void* pSource,
                             ptrdiff_t sourcePitch, uint32_t width, uint32_t height);

// Copies planes 0 to n-1 of the source's format (never the alpha plane) of
// complete descriptors. QV_ERROR_BAD_FORMAT, with nothing written, for a
// source format without planes and for a destination that lacks a plane the
// copy needs (null pointer or pitch 0) or a source plane that is null.
eQvStatus qvCopyImage_8u(const IMAGE* pDestination, const IMAGE* pSource);

} // namespace QuovantSoftware
