// Kernel wrappers of the 8-bit planar and semi-planar sources (I420, NV12,
// DV12, Y422, Y444, Y400). Destination first; descriptors complete and of
// equal dimensions (the dispatchers see to both). Each tests the source's
// width (and height) for what its kernels need and answers
// QV_ERROR_BAD_SIZE_ALIGN with nothing written; otherwise QV_STATUS_OK, or
// for the composites the first non-zero status of a step. A 0x0 image is
// answered QV_STATUS_OK with no memory touched.
//
// I420 to S420 widens every plane by the destination's bitDepthMinus8 (its
// bitDepthChromaMinus8 is not consulted); I420 to S422 widens chroma by the
// destination's bitDepthChromaMinus8.
#pragma once

#include "qv_basic/qv_image_types.h"

namespace QuovantSoftware {

// Even width and height.
eQvStatus qvConvertI420ToBGR_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertI420ToBGRX_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertI420ToUYVY_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertI420ToYUY2_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertI420ToNV12_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertI420ToP01X_8u16u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertI420ToS420_8u16u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertI420ToS422_8u16u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertI420ToY422_8u(const IMAGE* pDestination, const IMAGE* pSource);
// Width a multiple of 16, even height.
eQvStatus qvConvertI420ToY16_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertI420ToY16X_8u(const IMAGE* pDestination, const IMAGE* pSource);

// Even width and height.
eQvStatus qvConvertNV12ToBGR_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertNV12ToBGRX_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertNV12ToUYVY_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertNV12ToYUY2_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertNV12ToYVYU_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertNV12ToI420_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertNV12ToP01X_8u16u(const IMAGE* pDestination, const IMAGE* pSource);
// Width a multiple of 16, even height.
eQvStatus qvConvertNV12ToY16_8u(const IMAGE* pDestination, const IMAGE* pSource);

// Width a multiple of 16, even height.
eQvStatus qvConvertDV12ToBGR_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertDV12ToBGRX_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertDV12ToUYVY_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertDV12ToYUY2_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertDV12ToYVYU_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertDV12ToY16_8u(const IMAGE* pDestination, const IMAGE* pSource);

// Even width (I420 also an even height; Y16 and Y16X a multiple of 16).
eQvStatus qvConvertY422ToBGR_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY422ToBGRX_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY422ToUYVY_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY422ToYUY2_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY422ToY16_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY422ToY16X_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY422ToI420_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY422ToY400_8u(const IMAGE* pDestination, const IMAGE* pSource);

// Any size.
eQvStatus qvConvertY444ToBGR_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY444ToBGRX_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY444ToY400_8u(const IMAGE* pDestination, const IMAGE* pSource);

// BGR, S400 and Y444 any size; UYVY and YUY2 an even width; I420 an even
// width and height. The chroma of I420 and Y444 is filled with 128, row by
// row; the first non-zero fill status is returned.
eQvStatus qvConvertY400ToBGR_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY400ToUYVY_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY400ToYUY2_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY400ToS400_8u16u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY400ToI420_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY400ToY444_8u(const IMAGE* pDestination, const IMAGE* pSource);

} // namespace QuovantSoftware
