// The AVX2 packed 4:2:2 to planar Y422 row, written once: 32 pixels a step
// from two 32-byte loads. One byte shuffle per 16-byte lane splits 8 pixels
// into 8 luma, 4 U and 4 V bytes; the luma quad words of the two loads then
// meet in one vector, and their chroma double words are put in order by one
// permute (U in the low half, V in the high). A row's last pixels, fewer
// than a step, go one pair at a time as the reference goes, so the bytes
// written and the bytes left alone are the reference's. The templates sit
// in an unnamed namespace: each unit compiles its own copy.
#pragma once

#include "qv_color_conversion/qv_packed_422_layout.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {
namespace qv_packed_to_planar_rows {

template <qv_packed_422::order From>
void packed_to_y422_avx2(const IMAGE* pDestination, const IMAGE* pSource)
{
    static constexpr qv_packed_422::pattern kSplit = qv_packed_422::planar_pattern(From);
    const __m256i split = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kSplit.bytes)));
    const __m256i chromaOrder = _mm256_setr_epi32(0, 4, 2, 6, 1, 5, 3, 7);
    const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
    for (uint32_t row = 0; row < height; ++row) {
        auto at = [row](const IMAGE* image, int plane) {
            return static_cast<uint8_t*>(image->pvPlane[plane]) + ptrdiff_t{row} * image->planeStride[plane];
        };
        const uint8_t* in = at(pSource, 0);
        uint8_t* luma = at(pDestination, 0);
        uint8_t* cu = at(pDestination, 1);
        uint8_t* cv = at(pDestination, 2);
        uint32_t x = 0;
        for (; x + 32 <= width; x += 32, in += 64) {
            // Per lane: luma of 8 pixels, then their 4 U and 4 V bytes.
            const __m256i a = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)), split);
            const __m256i b = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32)), split);
            const __m256i y = _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(a, b), 0xD8);
            const __m256i uv = _mm256_permutevar8x32_epi32(_mm256_unpackhi_epi64(a, b), chromaOrder);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(luma + x), y);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cu + x / 2), _mm256_castsi256_si128(uv));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cv + x / 2), _mm256_extracti128_si256(uv, 1));
        }
        for (; x < width; x += 2, in += 4) {
            luma[x] = in[From.y0];
            luma[x + 1] = in[From.y1];
            cu[x / 2] = in[From.u];
            cv[x / 2] = in[From.v];
        }
    }
    _mm256_zeroupper();
}

} // namespace qv_packed_to_planar_rows
} // namespace
