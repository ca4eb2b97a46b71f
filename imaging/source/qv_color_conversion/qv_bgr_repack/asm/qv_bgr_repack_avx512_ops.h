// The AVX-512 VBMI repacking rows' shared parts: byte-permute indices, the
// masks of a partial step, the store kind and the walk over the rows. Used
// only by units built for AVX-512 VBMI; everything sits in an unnamed
// namespace.
#pragma once

#include "qv_basic/qv_image_types.h"
#include "qv_color_conversion/base/qv_store_choice.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

// A 64-byte permute index: out[j] = f(j), with bit 6 choosing the second
// source of a two-source permute.
template <class F>
__m512i index_of(F f)
{
    // A plain array: a library template used here would be instantiated
    // with this unit's instruction set and could be picked by the linker for
    // callers on any processor.
    alignas(64) uint8_t b[64] = {};
    for (size_t j = 0; j < 64; ++j)
        b[j] = f(j);
    return _mm512_load_si512(b);
}

// The low n bytes (n <= 64).
inline __mmask64 first_bytes(size_t n)
{
    return n >= 64 ? ~__mmask64{0} : (__mmask64{1} << n) - 1;
}

template <bool Stream>
void store64(uint8_t* d, __m512i v)
{
    if constexpr (Stream)
        _mm512_stream_si512(reinterpret_cast<__m512i*>(d), v);
    else
        _mm512_storeu_si512(d, v);
}

inline bool on64(const uint8_t* p)
{
    return (reinterpret_cast<uintptr_t>(p) & 63) == 0;
}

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
