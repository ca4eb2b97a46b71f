// Kernel wrappers of the packed 4:2:2 sources (UYVY, YUY2, YVYU): each
// tests the source's width (and height) for what its family needs, then runs
// the family through its selector. Destination first; descriptors complete
// and of equal dimensions (the dispatchers see to both). QV_ERROR_BAD_SIZE_ALIGN
// with nothing written when the size does not fit, QV_STATUS_OK otherwise.
//
// The reordering wrappers give a destination whose colorSpace is GRAYSCALE
// its luma in the destination's order and every chroma byte 128. The XYZY
// wrappers read the packing order from the source's format code (and the
// grey one also from the destination's).
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstdint>

namespace QuovantSoftware {

// Even width.
eQvStatus qvConvertUYVYToBGR_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertUYVYToBGRX_8u(const IMAGE* pDestination, const IMAGE* pSource); // alpha 255
eQvStatus qvConvertUYVYToBGRA_8u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
eQvStatus qvConvertUYVYToYUY2_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertUYVYToYVYU_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertUYVYToY422_8u(const IMAGE* pDestination, const IMAGE* pSource);
// Width a multiple of 16.
eQvStatus qvConvertUYVYToY16_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertUYVYToY16X_8u(const IMAGE* pDestination, const IMAGE* pSource); // alpha 255
// Even width and height.
eQvStatus qvConvertUYVYToNV12_8u(const IMAGE* pDestination, const IMAGE* pSource);

eQvStatus qvConvertYUY2ToBGR_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertYUY2ToBGRX_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertYUY2ToBGRA_8u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
eQvStatus qvConvertYUY2ToYVYU_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertYUY2ToY422_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertYUY2ToY16_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertYUY2ToY16X_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertYUY2ToNV12_8u(const IMAGE* pDestination, const IMAGE* pSource);

eQvStatus qvConvertYVYUToBGR_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertYVYUToBGRX_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertYVYUToBGRA_8u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
eQvStatus qvConvertYVYUToUYVY_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertYVYUToY16_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertYVYUToY16X_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertYVYUToNV12_8u(const IMAGE* pDestination, const IMAGE* pSource);

// Any of the three orders. I420: even width and height; the rest: even width.
eQvStatus qvConvertXYZYToI420_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertXYZYToY400_8u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertXYZYToY21X_8u16u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertXYZYToQV10_8u16u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertXYZYToV210_8u16u(const IMAGE* pDestination, const IMAGE* pSource);
// QV10 into Y210 or Y216 (every sample v << 6); an odd width -5.
eQvStatus qvConvertQV10ToY21X_16u(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvConvertXYZYToXYZYGrayscale_8u(const IMAGE* pDestination, const IMAGE* pSource);

} // namespace QuovantSoftware
