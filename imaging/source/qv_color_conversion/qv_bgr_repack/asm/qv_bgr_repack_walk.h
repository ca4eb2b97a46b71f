// The walk of the AVX2 and AVX-512 repacking rows over an image's rows,
// with the call's store kind. Used only by units built for AVX2 or newer;
// everything sits in an unnamed namespace.
#pragma once

#include "qv_basic/qv_image_types.h"
#include "qv_color_conversion/base/qv_store_choice.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

// Every row of the image through row(d, s, width, stream), then the fence
// for the streaming stores. Rows are independent: they are walked the way
// the source's memory ascends, which the hardware prefetchers follow best;
// the store kind is the call's (qv_store_choice.h), BGRX rows streaming in
// either order.
template <class Row>
void repack_rows(const IMAGE* pDestination, const IMAGE* pSource, Row row, bool bgrxRows)
{
    const qvSize size = pDestination->format.Dimension(0);
    if (size.width != 0 && size.height != 0) {
        auto* d = static_cast<uint8_t*>(pDestination->pvPlane[0]);
        auto* s = static_cast<const uint8_t*>(pSource->pvPlane[0]);
        const bool upwards = pSource->planeStride[0] < 0;
        const ptrdiff_t dStride = pDestination->planeStride[0];
        const bool descending = upwards ? dStride > 0 : dStride < 0;
        const bool stream = bgrxRows ? qv_bgrx_rows_stream(pDestination, pSource)
                                     : qv_conversion_streams(pDestination, pSource, descending);
        for (uint32_t i = 0; i < size.height; ++i) {
            const uint32_t y = upwards ? size.height - 1 - i : i;
            row(d + ptrdiff_t{y} * dStride, s + ptrdiff_t{y} * pSource->planeStride[0], size.width, stream);
        }
    }
    _mm_sfence();
    _mm256_zeroupper();
}

} // namespace
