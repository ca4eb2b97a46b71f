// The resize routes by colour format and the plane workers. Every function
// takes the destination first, checks everything before the first pixel is
// written and works on copies where a descriptor must change.
#pragma once

#include "qv_services/qv_image_resize.h"

#include <cstdint>

eQvStatus qvResizeY444ImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeY444ImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeY444Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeY422ImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeY422ImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeY422Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeI420ImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeI420ImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeI420Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeYV12ImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeYV12ImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeYV12Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeIMC1ImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeIMC1ImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeIMC2ImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeIMC2ImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeIMC3ImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeIMC3ImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeIMC4ImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeIMC4ImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeY400ImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeY400ImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeY400Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeS400ImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeS400ImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeS420ImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeS420ImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeS422ImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeS422ImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeP420ImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeP420ImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeP422ImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeP422ImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeBGRImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeBGRImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeBGRAImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeBGRAImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeBGRAImage(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeNV12ImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeNV12ImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeNV12Image(const IMAGE* pDestination, const IMAGE* pSource);
// Packed 4:2:2. The three height entries are one function and take any of
// the three packed sources; another destination format goes to the packed to
// NV12 scaler. Sizes of 0 or of 65536 and up, and a one-row source whose
// height grows, answer -4.
eQvStatus qvResizeUYVYImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeUYVYImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeUYVYImage(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeYUY2ImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeYUY2ImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeYUY2Image(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeYVYUImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeYVYUImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeYVYUImage(const IMAGE* pDestination, const IMAGE* pSource);

namespace QuovantSoftware {
// Names by direction (In reduces, Out enlarges); each passes the call on to
// its family's dispatch pointer.
void qvResizePlaneImageWidthIn_8u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t planeIndex);
void qvResizePlaneImageWidthOut_8u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t planeIndex);
void qvResizePlaneImageHeightIn_8u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t imageWidth,
                                   uint32_t planeIndex);
void qvResizePlaneImageHeightOut_8u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t imageWidth,
                                    uint32_t planeIndex);
void qvResizePlaneImageWidthIn_16u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t planeIndex);
void qvResizePlaneImageWidthOut_16u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t planeIndex);
void qvResizePlaneImageHeightIn_16u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t imageWidth,
                                    uint32_t planeIndex);
void qvResizePlaneImageHeightOut_16u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t imageWidth,
                                     uint32_t planeIndex);

namespace image_scaling {
// Height only, any packed 4:2:2 source: null -2, not packed -3, unequal or
// odd widths -4; equal heights copy (or -8 into another format).
eQvStatus ScaleXYZYImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
// Packed 4:2:2 into a smaller NV12 image: the 2:1 width kernel at equal
// heights, else whole factors in both directions through the 16-bit buffer,
// else the area average of a narrower width at equal heights. Null -2,
// formats -3, odd sizes, sizes of 0 or 65536 and up, and every other size
// pair -4; -7 when the buffer cannot be had. Nothing is written on failure.
eQvStatus ScaleConvertXYZYImage(const IMAGE* pDestination, const IMAGE* pSource);
// Whole factors in both directions (totals up to 128), packed 4:2:2 into
// NV12: -4 for sizes that do not shrink by whole factors, -13 for other
// formats, -7 when the buffer cannot be had, before any pixel is written.
eQvStatus ScaleDownConvertImage(const IMAGE* pDestination, const IMAGE* pSource);
} // namespace image_scaling

} // namespace QuovantSoftware
