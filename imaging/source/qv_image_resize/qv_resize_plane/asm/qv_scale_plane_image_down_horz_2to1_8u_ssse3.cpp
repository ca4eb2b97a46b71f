// Pair average, SSSE3 row: pair sums by a byte multiply-add with weight 1,
// then a rounding multiply by 16384, which is (a + b + 1) >> 1.
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_rows.h"

#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

// Averages 32 source bytes into 16; all 32 must be readable, at any alignment.
__m128i pairs16(const uint8_t* in)
{
    const __m128i ones = _mm_set1_epi8(1);
    const __m128i half = _mm_set1_epi16(16384);
    // The samples go first because maddubs reads its first operand as unsigned and its second as
    // signed; a pair sum is at most 510, so it can't saturate.
    const __m128i a = _mm_maddubs_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), ones);
    const __m128i b = _mm_maddubs_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16)), ones);
    // For the pair 10 and 13 the sum 23 gives (23 * 16384 + 16384) >> 15 = 12.
    return _mm_packus_epi16(_mm_mulhrs_epi16(a, half), _mm_mulhrs_epi16(b, half));
}

} // namespace

QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_2to1_8u_sse3s_asm)
{
    const qvSize d = pDestination->format.Dimension(planeIndex);
    auto* dRow = static_cast<uint8_t*>(pDestination->pvPlane[planeIndex]);
    const auto* sRow = static_cast<const uint8_t*>(pSource->pvPlane[planeIndex]);
    const ptrdiff_t dStride = pDestination->planeStride[planeIndex];
    const ptrdiff_t sStride = pSource->planeStride[planeIndex];
    for (uint32_t row = 0; row < d.height; ++row, dRow += dStride, sRow += sStride) {
        uint8_t* out = dRow;
        const uint8_t* in = sRow;
        auto one = [&](uint32_t x) { out[x] = static_cast<uint8_t>((in[2 * x] + in[2 * x + 1] + 1) >> 1); };
        uint32_t x = 0;
        if (d.width >= 64) {
            // Without a bound on x this relies on the width test above: at most 15 single steps
            // here, then at most 48 samples to the 64-byte boundary.
            while ((reinterpret_cast<uintptr_t>(out + x) & 15) != 0)
                one(x++);
            for (; (reinterpret_cast<uintptr_t>(out + x) & 63) != 0 && x + 16 <= d.width; x += 16)
                _mm_store_si128(reinterpret_cast<__m128i*>(out + x), pairs16(in + 2 * x));
            // Streaming stores fault on addresses that aren't 16-byte aligned, so the steps above
            // must come first.
            for (; x + 32 <= d.width; x += 32) {
                _mm_stream_si128(reinterpret_cast<__m128i*>(out + x), pairs16(in + 2 * x));
                _mm_stream_si128(reinterpret_cast<__m128i*>(out + x + 16), pairs16(in + 2 * x + 32));
            }
        }
        for (; x + 16 <= d.width; x += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), pairs16(in + 2 * x));
        for (; x < d.width; ++x)
            one(x);
    }
    // Streaming stores are weakly ordered; the fence puts them ahead of any later store.
    _mm_sfence();
}
