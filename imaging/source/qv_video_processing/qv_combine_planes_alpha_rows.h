// The alpha combining family: its signature and rows. A row mixes width
// bytes of height rows, each image stepping by its own stride; alphaFwd is
// at most 256 (the front end refuses more).
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv_combine_planes_alpha_8u_namespace {
using function_t = void (*)(uint8_t* pDst, ptrdiff_t dstStride, const uint8_t* pSrcFwd, ptrdiff_t fwdStride,
                            const uint8_t* pSrcBck, ptrdiff_t bckStride, size_t width, uint32_t height,
                            uint32_t alphaFwd);
} // namespace qv_combine_planes_alpha_8u_namespace

#define QV_COMBINE_ROW(name)                                                                                   \
    void name(uint8_t* pDst, ptrdiff_t dstStride, const uint8_t* pSrcFwd, ptrdiff_t fwdStride,                  \
              const uint8_t* pSrcBck, ptrdiff_t bckStride, size_t width, uint32_t height, uint32_t alphaFwd)

QV_COMBINE_ROW(qv_combine_planes_alpha_8u_reference);
QV_COMBINE_ROW(qv_combine_planes_alpha_8u_sse2_asm);
QV_COMBINE_ROW(qv_combine_planes_alpha_8u_avx2_asm);
