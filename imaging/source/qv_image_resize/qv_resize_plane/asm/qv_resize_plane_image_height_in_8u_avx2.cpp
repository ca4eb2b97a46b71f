// The 8-bit height reducer, AVX2 row: 32 columns a vector, two a block of
// 64 with streaming stores.
#include "qv_image_resize/qv_resize_plane/asm/qv_resize_height_in_walk.h"

#include <immintrin.h>

#include <cstdint>

namespace {

using qv_height_in_walk::column;
using qv_height_in_walk::RowWeights;

// Shrinks a plane's height by area averaging. The walk picks the source rows and weights for each
// destination row, and columns32 sums 32 columns in 16-bit lanes and normalises them, with column
// giving the same values singly at the row's ends.
__m256i columns32(const RowWeights& w, uint32_t j)
{
    auto widen = [](const uint8_t* p, __m256i& lo, __m256i& hi) {
        lo = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        hi = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)));
    };
    __m256i lo = _mm256_setzero_si256(), hi = _mm256_setzero_si256();
    if (w.first) {
        __m256i a, b;
        widen(w.first + j, a, b);
        const __m256i m = _mm256_set1_epi16(static_cast<short>(w.firstMul));
        lo = _mm256_mulhi_epu16(a, m);
        hi = _mm256_mulhi_epu16(b, m);
    }
    const uint8_t* p = w.whole;
    for (uint32_t k = 0; k < w.wholeRows; ++k, p += w.stride) {
        __m256i a, b;
        widen(p + j, a, b);
        lo = _mm256_adds_epu16(lo, a);
        hi = _mm256_adds_epu16(hi, b);
    }
    if (w.last) {
        __m256i a, b;
        widen(w.last + j, a, b);
        // The cast keeps the bit pattern and the multiply reads it unsigned, so a half weight of
        // 32768 works.
        const __m256i m = _mm256_set1_epi16(static_cast<short>(w.lastMul));
        lo = _mm256_adds_epu16(lo, _mm256_mulhi_epu16(a, m));
        hi = _mm256_adds_epu16(hi, _mm256_mulhi_epu16(b, m));
    }
    // The rounding multiply is signed; sums stay within 128 x 255 = 32640, so they fit. For 3 rows
    // into 2, normalize is 21845: values 200 and 100 sum to 200 + 50 = 250 and give 167.
    const __m256i n = _mm256_set1_epi16(static_cast<short>(w.normalize));
    const __m256i packed = _mm256_packus_epi16(_mm256_mulhrs_epi16(lo, n), _mm256_mulhrs_epi16(hi, n));
    return _mm256_permute4x64_epi64(packed, 0xd8); // the pack works per 128-bit lane
}

} // namespace

QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_in_8u_avx2_asm)
{
    const bool done = qv_height_in_walk::walk(pDestination, pSource, planeIndex, [&](uint8_t* dst, const RowWeights& w) {
        uint32_t j = 0;
        // The aligned stores below fault on an address that isn't a multiple of 32.
        while (j < imageWidth && (reinterpret_cast<uintptr_t>(dst + j) & 31) != 0)
            dst[j] = column(w, j), ++j;
        for (; j + 64 <= imageWidth; j += 64) {
            if (w.last)
                _mm_prefetch(reinterpret_cast<const char*>(w.last + j + 256), _MM_HINT_T1);
            _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + j), columns32(w, j));
            _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + j + 32), columns32(w, j + 32));
        }
        for (; j + 32 <= imageWidth; j += 32)
            _mm256_store_si256(reinterpret_cast<__m256i*>(dst + j), columns32(w, j));
        for (; j < imageWidth; ++j)
            dst[j] = column(w, j);
    });
    // The walk refused before calling the row function, so the reference does the whole plane.
    if (!done)
        qv_resize_plane_image_height_in_8u_reference(pDestination, pSource, imageWidth, planeIndex);
    // Streaming stores are weakly ordered; the fence puts them ahead of later stores.
    _mm_sfence();
    _mm256_zeroupper();
}
