// QV10 TO V210, AVX2 row: two blocks a step, one per 128-bit lane, streamed
// when the row is 32-byte aligned; the tail as in the SSSE3 row.
#include "qv_color_conversion/qv_qv10_to_16bit/qv_qv10_to_16bit_rows.h"

#include "qv_color_conversion/qv_qv10_to_16bit/asm/qv_v210_ops.h"
#include "qv_color_conversion/qv_qv10_to_16bit/qv_v210_blocks.h"

#include <cstddef>

// Repacks each row on its own, from the widest step to the narrowest: pairs of 15-byte blocks
// through block_words2, single blocks through block_words, and the rest through
// qv_v210::finish_row. The block index b is carried through all three, so each stage starts where
// the one before stopped. At width 26 the pair loop runs at b 0 and 2, and finish_row gets b 4
// with two pixels left.
void qv_convert_qv10_to_v210_16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using qv_v210_rows::block_words;
    using qv_v210_rows::block_words2;
    const uint32_t width = pDestination->format.dimension.width;
    for (uint32_t y = 0; y < pDestination->format.dimension.height; ++y) {
        const auto* in = static_cast<const uint8_t*>(pSource->pvPlane[0]) + ptrdiff_t{y} * pSource->planeStride[0];
        auto* out = static_cast<uint8_t*>(pDestination->pvPlane[0]) + ptrdiff_t{y} * pDestination->planeStride[0];
        // Tested per row, since a stride that is not a multiple of 32 changes the alignment from
        // row to row, and _mm256_stream_si256 faults on an unaligned address.
        const bool stream = (reinterpret_cast<uintptr_t>(out) & 31) == 0;
        uint32_t b = 0;
        for (; 6 * (b + 2) + 2 <= width; b += 2) {
            _mm_prefetch(reinterpret_cast<const char*>(in + 15 * b + 256), _MM_HINT_NTA);
            const __m256i q = _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 15 * b + 15)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 15 * b)));
            const __m256i w = block_words2(q);
            if (stream)
                _mm256_stream_si256(reinterpret_cast<__m256i*>(out + 16 * b), w);
            else
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16 * b), w);
        }
        for (; 6 * (b + 1) + 2 <= width; ++b)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * b),
                             block_words(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 15 * b))));
        qv_v210::finish_row(out, in, b, width);
    }
    // Streamed stores are weakly ordered; the fence makes them visible before any store that
    // follows the call.
    _mm_sfence();
    _mm256_zeroupper();
}
