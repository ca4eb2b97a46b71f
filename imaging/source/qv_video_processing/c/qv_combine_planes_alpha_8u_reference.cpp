// Alpha combining, reference row: the weighted mean of every byte, rounded
// half up; correct in place, since each byte is read before it is written.
#include "qv_video_processing/qv_combine_planes_alpha_rows.h"

QV_COMBINE_ROW(qv_combine_planes_alpha_8u_reference)
{
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* d = pDst + static_cast<ptrdiff_t>(y) * dstStride;
        const uint8_t* f = pSrcFwd + static_cast<ptrdiff_t>(y) * fwdStride;
        const uint8_t* b = pSrcBck + static_cast<ptrdiff_t>(y) * bckStride;
        for (size_t x = 0; x < width; ++x)
            d[x] = static_cast<uint8_t>((f[x] * alphaFwd + b[x] * (256u - alphaFwd) + 128u) >> 8);
    }
}
