// Y422 to BGRX, AVX-512 VBMI row. A Y422 row is the even row of a 4:2:0
// picture whose chroma rows are the Y422 ones (the same lanes, the same
// last pair), so the row is the I420 VBMI worker over every source row.
// GCC 12 takes the undefined first operand its own 512-bit intrinsics
// start from for an uninitialised read.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_rows.h"

#include "qv_color_conversion/qv_yuv420_to_bgr/asm/qv_i420_to_bgrx_ops.h"

void qv_convert_y422_to_bgrx_8u_avx512vbmi_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_i420_to_bgrx_rows;
    const bool stream = qv_bgrx_rows_stream(pDestination, pSource);
    const i420_row<method::avx512vbmi> r{qv_get_yuv_to_bgr_constants_avx2_asm(&pSource->format), stream};
    // Whole pairs only: a last odd pixel has no chroma column of its own.
    const uint32_t width = pDestination->format.dimension.width & ~1u;
    const uint32_t height = pDestination->format.dimension.height;
    const ptrdiff_t dStride = pDestination->planeStride[0];
    uint8_t* d = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    if (height != 0)
        d += static_cast<ptrdiff_t>(height - 1) * dStride;
    for (uint32_t i = 0; i < height; ++i, d -= dStride) {
        auto plane = [&](int p) {
            return static_cast<const uint8_t*>(pSource->pvPlane[p]) + static_cast<ptrdiff_t>(i) * pSource->planeStride[p];
        };
        uint8_t* out = d;
        const uint8_t *y = plane(0), *u = plane(1), *v = plane(2);
        r.row<false>(out, y, u, v, width, {});
    }
    _mm256_zeroupper();
    _mm_sfence();
}
