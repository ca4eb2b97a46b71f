// Kernel wrappers of the board-block sources (Y16, Y16A read as Y16X or
// with its alpha, Y32 and Y32A by their first sample set, Y32A's second set
// as Y32X to BGRX) and of the packed 4:1:1 source Y41P. Each tests the
// source's width (and height) for what its family needs, then runs the
// family through its selector. Destination first; descriptors complete and
// of equal dimensions (the dispatchers see to both). QV_ERROR_BAD_SIZE_ALIGN
// with nothing written when the size does not fit, QV_STATUS_OK otherwise.
#pragma once

#include "qv_basic/qv_image_types.h"

namespace QuovantSoftware {

// Width a multiple of 16 (I420: and an even height).
eQvStatus qvConvertY16ToBGR_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY16ToBGRX_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY16ToUYVY_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY16ToYUY2_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY16ToYVYU_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY16ToY16X_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY16ToY422_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY16ToI420_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY16AToBGRA_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY16XToBGR_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY16XToUYVY_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY16XToYUY2_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY16XToYVYU_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY16XToY16_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY16XToY422_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY16XToI420_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY32ToBGR_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY32ToBGRX_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY32AToBGRA_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY32XToBGR_8u(const IMAGE* pDestination, const IMAGE* pSource);
// Reads the second sample set of the Y32A_2 image it is given, unmoved.
eQvStatus qvConvertY32XToBGRX_8u(const IMAGE* pDestination, const IMAGE* pSource);

// Width a multiple of 8 (Y16: of 16).
eQvStatus qvConvertY41PToBGR_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY41PToBGRX_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY41PToUYVY_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY41PToYUY2_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY41PToYVYU_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertY41PToY16_8u(const IMAGE* pDestination, const IMAGE* pSource);

} // namespace QuovantSoftware
