// Plane expansion, sse2 row: each byte into the high half of a word.
#include "qv_color_conversion/qv_expand/qv_expand_rows.h"

#include "qv_color_conversion/qv_expand/asm/qv_expand_ops.h"

#include <immintrin.h>

namespace {

// Widens 32 bytes a step into words holding v << 8, using unpacks against zero since SSE2 has no
// widening instruction for bytes. The entry point passes the struct to the shared row loop through
// expand, and expand_ops adds the smaller steps. Main advances neither pointer.
struct sse2_main {
    static constexpr uintptr_t kLoadAlignment = 16;

    template <bool AlignedLoads, bool Stream>
    static void main(unsigned char* d, const unsigned char* s)
    {
        const __m128i zero = _mm_setzero_si128();
        for (int half = 0; half < 2; ++half) {
            const auto* from = reinterpret_cast<const __m128i*>(s + 16 * half);
            // The aligned load faults unless s is on 16 bytes.
            const __m128i v = AlignedLoads ? _mm_load_si128(from) : _mm_loadu_si128(from);
            auto* to = reinterpret_cast<__m128i*>(d + 32 * half);
            // Zero comes first, so it lands in the low byte: 0x12 becomes bytes 00 12, the word
            // 0x1200. Swapped operands would give 0x0012.
            const __m128i lo = _mm_unpacklo_epi8(zero, v), hi = _mm_unpackhi_epi8(zero, v);
            if constexpr (Stream) {
                _mm_stream_si128(to, lo);
                _mm_stream_si128(to + 1, hi);
            } else {
                _mm_storeu_si128(to, lo);
                _mm_storeu_si128(to + 1, hi);
            }
        }
    }

    static void finish()
    {
        // Orders the weakly ordered streaming stores before later stores.
        _mm_sfence();
        _mm_empty();
    }
};

} // namespace

void qv_copy_plane_expand_8u16u_sse2_asm(void* pDestination, ptrdiff_t destinationPitch, const void* pSource,
                                    ptrdiff_t sourcePitch, uint32_t width, uint32_t height)
{
    qv_expand_rows::expand<sse2_main>(pDestination, destinationPitch, pSource, sourcePitch, width, height);
}
