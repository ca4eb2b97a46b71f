// The 8-bit height reducer, AVX-512BW/VL row: 32 columns a vector in 16-bit
// lanes, the head before the first 64-byte boundary and the tail as masked
// vectors, whole 64-byte blocks with streaming stores.
#include "qv_image_resize/qv_resize_plane/asm/qv_resize_height_in_walk.h"

#include <immintrin.h>

#include <cstdint>

namespace {

using qv_height_in_walk::RowWeights;

// count (1..32) columns from j; the loads read only those columns.
__m256i columns32(const RowWeights& w, uint32_t j, uint32_t count)
{
    const __mmask32 mask = count >= 32 ? ~__mmask32{0} : ((__mmask32{1} << count) - 1);
    auto widen = [mask](const uint8_t* p) { return _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(mask, p)); };
    __m512i sum = _mm512_setzero_si512();
    if (w.first)
        sum = _mm512_mulhi_epu16(widen(w.first + j), _mm512_set1_epi16(static_cast<short>(w.firstMul)));
    const uint8_t* p = w.whole;
    for (uint32_t k = 0; k < w.wholeRows; ++k, p += w.stride)
        sum = _mm512_adds_epu16(sum, widen(p + j));
    if (w.last)
        sum = _mm512_adds_epu16(
            sum, _mm512_mulhi_epu16(widen(w.last + j), _mm512_set1_epi16(static_cast<short>(w.lastMul))));
    const __m512i v = _mm512_mulhrs_epi16(sum, _mm512_set1_epi16(static_cast<short>(w.normalize)));
    return _mm512_cvtusepi16_epi8(v); // values are 0..32767: saturation to 255 as the pack does
}

} // namespace

QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_in_8u_avx512bwvl_asm)
{
    const bool done = qv_height_in_walk::walk(pDestination, pSource, planeIndex, [&](uint8_t* dst, const RowWeights& w) {
        uint32_t j = 0;
        auto masked = [&](uint32_t count) {
            const __mmask32 mask = count >= 32 ? ~__mmask32{0} : ((__mmask32{1} << count) - 1);
            _mm256_mask_storeu_epi8(dst + j, mask, columns32(w, j, count));
            j += count;
        };
        const uint32_t head = static_cast<uint32_t>((64 - (reinterpret_cast<uintptr_t>(dst) & 63)) & 63);
        uint32_t lead = head < imageWidth ? head : imageWidth;
        while (lead > 0) {
            const uint32_t n = lead > 32 ? 32 : lead;
            masked(n);
            lead -= n;
        }
        for (; j + 64 <= imageWidth; j += 64) {
            if (w.last)
                _mm_prefetch(reinterpret_cast<const char*>(w.last + j + 256), _MM_HINT_T1);
            _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + j), columns32(w, j, 32));
            _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + j + 32), columns32(w, j + 32, 32));
        }
        while (j < imageWidth)
            masked(imageWidth - j > 32 ? 32 : imageWidth - j);
    });
    if (!done)
        qv_resize_plane_image_height_in_8u_reference(pDestination, pSource, imageWidth, planeIndex);
    _mm_sfence();
    _mm256_zeroupper();
}
