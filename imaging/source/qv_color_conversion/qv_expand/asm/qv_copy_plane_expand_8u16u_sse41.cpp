// Plane expansion, sse41 row: each byte into the high half of a word.
#include "qv_color_conversion/qv_expand/qv_expand_rows.h"

#include "qv_color_conversion/qv_expand/asm/qv_expand_ops.h"

#include <immintrin.h>

namespace {

// Widens 32 bytes a step into words holding v << 8, in four quarters of 8. The entry point passes
// the struct to the shared row loop through expand, and expand_ops adds the smaller steps. Main
// advances neither pointer.
struct sse41_main {
    static constexpr uintptr_t kLoadAlignment = 16;

    template <bool AlignedLoads, bool Stream>
    static void main(unsigned char* d, const unsigned char* s)
    {
        for (int quarter = 0; quarter < 4; ++quarter) {
            // Eight bytes fill one register once widened; this load has no alignment demand,
            // whatever AlignedLoads says.
            const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 8 * quarter));
            const __m128i w = _mm_slli_epi16(_mm_cvtepu8_epi16(v), 8);
            auto* to = reinterpret_cast<__m128i*>(d + 16 * quarter);
            // Streaming needs to on 16 bytes.
            if constexpr (Stream)
                _mm_stream_si128(to, w);
            else
                _mm_storeu_si128(to, w);
        }
    }

    static void finish()
    {
        _mm_sfence();
        _mm_empty();
    }
};

} // namespace

void qv_copy_plane_expand_8u16u_sse41_asm(void* pDestination, ptrdiff_t destinationPitch, const void* pSource,
                                    ptrdiff_t sourcePitch, uint32_t width, uint32_t height)
{
    qv_expand_rows::expand<sse41_main>(pDestination, destinationPitch, pSource, sourcePitch, width, height);
}
