// QV10 TO V210, SSSE3 row: two blocks a step with streaming stores when the
// row is 16-byte aligned, then single blocks; a block's 16-byte load is taken
// only while two more pixels follow it, so the last whole block and the
// partial one go the scalar way and nothing past the row is read.
#include "qv_color_conversion/qv_qv10_to_16bit/qv_qv10_to_16bit_rows.h"

#include "qv_color_conversion/qv_qv10_to_16bit/asm/qv_v210_ops.h"
#include "qv_color_conversion/qv_qv10_to_16bit/qv_v210_blocks.h"

#include <cstddef>

void qv_convert_qv10_to_v210_16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using qv_v210_rows::block_words;
    const uint32_t width = pDestination->format.dimension.width;
    for (uint32_t y = 0; y < pDestination->format.dimension.height; ++y) {
        const auto* in = static_cast<const uint8_t*>(pSource->pvPlane[0]) + ptrdiff_t{y} * pSource->planeStride[0];
        auto* out = static_cast<uint8_t*>(pDestination->pvPlane[0]) + ptrdiff_t{y} * pDestination->planeStride[0];
        uint32_t b = 0;
        if ((reinterpret_cast<uintptr_t>(out) & 15) == 0)
            for (; 6 * (b + 2) + 2 <= width; b += 2) {
                _mm_prefetch(reinterpret_cast<const char*>(in + 15 * b + 256), _MM_HINT_NTA);
                const __m128i w0 = block_words(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 15 * b)));
                const __m128i w1 = block_words(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 15 * b + 15)));
                _mm_stream_si128(reinterpret_cast<__m128i*>(out + 16 * b), w0);
                _mm_stream_si128(reinterpret_cast<__m128i*>(out + 16 * b + 16), w1);
            }
        for (; 6 * (b + 1) + 2 <= width; ++b)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * b),
                             block_words(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 15 * b))));
        qv_v210::finish_row(out, in, b, width);
    }
    _mm_sfence();
}
