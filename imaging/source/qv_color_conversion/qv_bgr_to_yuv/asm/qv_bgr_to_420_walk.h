// The row-pair walk every SIMD row of BGR(X) to 4:2:0 shares; the kernel's
// step does the arithmetic. Included into an unnamed namespace's users only,
// so each unit keeps its own copy for its own instruction set.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The reference's mapping: source row pair j into destination luma rows
// h - 1 - 2j and h - 2 - 2j and chroma row h / 2 - 1 - j; an odd last row or
// column is left as it was. Kernel::step takes Kernel::kStep pixels of each
// row; a tail shorter than a step goes through a zero-padded copy.
template <class Kernel, size_t Bytes, bool Interleaved>
inline void walk_bgr_to_420(const Kernel& k, const IMAGE* pDestination, const IMAGE* pSource)
{
    constexpr size_t kStep = Kernel::kStep;
    const uint32_t blockRows = pDestination->format.dimension.height / 2;
    const size_t pixels = size_t{pDestination->format.dimension.width / 2} * 2;
    if (pixels == 0 || blockRows == 0)
        return;
    const ptrdiff_t srcStride = pSource->planeStride[0];
    const ptrdiff_t yStride = pDestination->planeStride[0];
    const ptrdiff_t uStride = pDestination->planeStride[1];
    const ptrdiff_t vStride = Interleaved ? 0 : pDestination->planeStride[2];
    const uint8_t* src = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    uint8_t* yPlane = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    uint8_t* uPlane = static_cast<uint8_t*>(pDestination->pvPlane[1]);
    uint8_t* vPlane = Interleaved ? nullptr : static_cast<uint8_t*>(pDestination->pvPlane[2]);
    const size_t whole = pixels / kStep * kStep;
    const size_t chromaPerStep = Interleaved ? kStep : kStep / 2;
    // Row pairs are independent: walk them the way the source's memory
    // ascends (a top-down picture seen bottom-up has a negative stride),
    // which the hardware prefetchers follow best.
    const bool upwards = srcStride < 0;
    for (uint32_t i = 0; i < blockRows; ++i) {
        const ptrdiff_t j = upwards ? blockRows - 1 - i : i;
        const ptrdiff_t flipped = static_cast<ptrdiff_t>(blockRows) - 1 - j;
        const uint8_t* top = src + 2 * j * srcStride;
        const uint8_t* bottom = top + srcStride;
        uint8_t* yTop = yPlane + (2 * flipped + 1) * yStride;
        uint8_t* yBottom = yTop - yStride;
        uint8_t* uRow = uPlane + flipped * uStride;
        uint8_t* vRow = Interleaved ? nullptr : vPlane + flipped * vStride;
        size_t x = 0, c = 0;
        for (; x < whole; x += kStep, c += chromaPerStep)
            k.step(top + Bytes * x, bottom + Bytes * x, yTop + x, yBottom + x, uRow + c,
                   Interleaved ? nullptr : vRow + c);
        if (x < pixels) {
            const size_t n = pixels - x;
            alignas(64) uint8_t inTop[Bytes * kStep] = {}, inBottom[Bytes * kStep] = {};
            alignas(64) uint8_t outTop[kStep], outBottom[kStep], outU[kStep], outV[kStep / 2];
            std::memcpy(inTop, top + Bytes * x, Bytes * n);
            std::memcpy(inBottom, bottom + Bytes * x, Bytes * n);
            k.step(inTop, inBottom, outTop, outBottom, outU, outV);
            std::memcpy(yTop + x, outTop, n);
            std::memcpy(yBottom + x, outBottom, n);
            if constexpr (Interleaved) {
                std::memcpy(uRow + c, outU, n);
            } else {
                std::memcpy(uRow + c, outU, n / 2);
                std::memcpy(vRow + c, outV, n / 2);
            }
        }
    }
}

} // namespace
