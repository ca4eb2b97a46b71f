// The NV12 <-> I420 chroma rows: every chroma row of the image as pairs of
// bytes (U, V interleaved) and two planes of single bytes, the rest of a
// row past the vector steps one pair at a time (AVX2) or under byte masks
// (AVX-512). Nothing past a row is read or written. Internal linkage:
// every unit compiles its own copy for its own instruction set.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

inline uint8_t* chroma_row(const IMAGE* image, size_t plane, uint32_t k)
{
    return static_cast<uint8_t*>(image->pvPlane[plane]) + ptrdiff_t{k} * image->planeStride[plane];
}

// Row(uv, u, v, pairs) for each of the height / 2 chroma rows; the NV12 side
// is plane 1 of nv12, the I420 side planes 1 and 2 of i420.
template <class Row>
void chroma_rows(const IMAGE* pDestination, const IMAGE* nv12, const IMAGE* i420, Row row)
{
    const uint32_t pairs = pDestination->format.dimension.width / 2;
    const uint32_t rows = pDestination->format.dimension.height / 2;
    for (uint32_t k = 0; k < rows && pairs != 0; ++k)
        row(chroma_row(nv12, 1, k), chroma_row(i420, 1, k), chroma_row(i420, 2, k), pairs);
}

} // namespace
