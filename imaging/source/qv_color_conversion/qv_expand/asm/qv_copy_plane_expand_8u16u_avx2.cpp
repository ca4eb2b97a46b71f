// Plane expansion, avx2 row: each byte into the high half of a word.
#include "qv_color_conversion/qv_expand/qv_expand_rows.h"

#include "qv_color_conversion/qv_expand/asm/qv_expand_ops.h"

#include <immintrin.h>

namespace {

// Widens 32 bytes a step into words holding v << 8, in two halves of 16. The entry point hands
// this struct to the shared row loop through expand, and expand_ops adds the smaller steps. Main
// leaves both pointers where they were.
struct avx2_main {
    static constexpr uintptr_t kLoadAlignment = 32;

    template <bool AlignedLoads, bool Stream>
    static void main(unsigned char* d, const unsigned char* s)
    {
        for (int half = 0; half < 2; ++half) {
            const auto* from = reinterpret_cast<const __m128i*>(s + 16 * half);
            const __m128i v = AlignedLoads ? _mm_load_si128(from) : _mm_loadu_si128(from);
            // Byte 0x12 widens to 0x0012 and shifts to 0x1200.
            const __m256i w = _mm256_slli_epi16(_mm256_cvtepu8_epi16(v), 8);
            auto* to = reinterpret_cast<__m256i*>(d + 32 * half);
            // The streaming store faults unless to is 32-byte aligned.
            if constexpr (Stream)
                _mm256_stream_si256(to, w);
            else
                _mm256_storeu_si256(to, w);
        }
    }

    static void finish()
    {
        // Streaming stores are weakly ordered, so the fence puts them before later stores.
        _mm_sfence();
        _mm256_zeroupper();
    }
};

} // namespace

void qv_copy_plane_expand_8u16u_avx2_asm(void* pDestination, ptrdiff_t destinationPitch, const void* pSource,
                                    ptrdiff_t sourcePitch, uint32_t width, uint32_t height)
{
    qv_expand_rows::expand<avx2_main>(pDestination, destinationPitch, pSource, sourcePitch, width, height);
}
