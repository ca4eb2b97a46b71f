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
} // namespace QuovantSoftware
