// What the two AVX2 descale rows of the whole-factor down-conversion share:
// 32 destination pixels a step of both luma rows and of the chroma row, the
// sums parted by the shuffle of the buffer's even and odd words and brought
// into pixel order across the 128-bit lanes, the store path chosen from the
// pointers, a fence. Each unit includes it under its own flags with its own
// arithmetic (`Scale`: sixteen 16-bit sums, luma or two rows' chroma, to
// sixteen 16-bit results); everything sits in an unnamed namespace.
#pragma once

#include "qv_image_resize/qv_scale_packed/asm/qv_scale_buffer_shuffles.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {
namespace qv_descale_avx2 {

inline bool on32(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 31) == 0; }

// 32 bytes of buffer (four pairs) as luma words (lane 0, pixel order) and
// chroma words (lane 1, U V U V ...).
inline __m256i parted(const uint8_t* p, __m256i part)
{
    const __m256i s = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), part);
    return _mm256_permute4x64_epi64(s, _MM_SHUFFLE(3, 1, 2, 0));
}

// Sixteen results of pixels 0-15 and sixteen of 16-31 into 32 bytes in order.
inline __m256i bytes(__m256i a, __m256i b)
{
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), _MM_SHUFFLE(3, 1, 2, 0));
}

template <class Scale, class Pair>
void descale(IMAGE* pDestination, IMAGE* pSource, const Scale& scale, const Pair& pair)
{
    const __m256i part = _mm256_broadcastsi128_si256(_mm_load_si128(
        reinterpret_cast<const __m128i*>(QuovantSoftware::image_scaling::convert_buffer::ShuffleConst[0].v)));
    const uint32_t dstW = pDestination->format.Dimension(0).width;
    const ptrdiff_t ls = pDestination->planeStride[0];
    const auto* r0 = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    const uint8_t* r1 = r0 + pSource->planeStride[0];
    auto* l0 = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    uint8_t* l1 = l0 + ls;
    auto* c = static_cast<uint8_t*>(pDestination->pvPlane[1]);
    uint32_t x = 0;
    bool stream = on32(l0) && on32(c) && ls % 32 == 0;
    if (!stream && (reinterpret_cast<uintptr_t>(l0) & 1) == 0 && (reinterpret_cast<uintptr_t>(c) & 1) == 0 &&
        ls % 32 == 0 && dstW >= 32) {
        for (; !on32(l0 + x) && x + 1 < dstW; x += 2)
            pair(r0, r1, l0, l1, c, x);
        stream = on32(c + x);
    }
    for (; x + 32 <= dstW; x += 32) {
        const uint8_t* a = r0 + 4 * size_t{x};
        const uint8_t* b = r1 + 4 * size_t{x};
        __m256i pa[4], pb[4];
        for (int i = 0; i < 4; ++i) {
            pa[i] = parted(a + 32 * i, part);
            pb[i] = parted(b + 32 * i, part);
        }
        auto luma = [&](const __m256i* p, int i) { return _mm256_permute2x128_si256(p[i], p[i + 1], 0x20); };
        auto chroma = [&](int i) {
            return _mm256_adds_epu16(_mm256_permute2x128_si256(pa[i], pa[i + 1], 0x31),
                                     _mm256_permute2x128_si256(pb[i], pb[i + 1], 0x31));
        };
        const __m256i ya = bytes(scale(luma(pa, 0), false), scale(luma(pa, 2), false));
        const __m256i yb = bytes(scale(luma(pb, 0), false), scale(luma(pb, 2), false));
        const __m256i uv = bytes(scale(chroma(0), true), scale(chroma(2), true));
        if (stream) {
            _mm256_stream_si256(reinterpret_cast<__m256i*>(l0 + x), ya);
            _mm256_stream_si256(reinterpret_cast<__m256i*>(l1 + x), yb);
            _mm256_stream_si256(reinterpret_cast<__m256i*>(c + x), uv);
        } else {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(l0 + x), ya);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(l1 + x), yb);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(c + x), uv);
        }
    }
    for (; x + 1 < dstW; x += 2)
        pair(r0, r1, l0, l1, c, x);
    _mm_sfence();
    _mm256_zeroupper();
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + 2 * pSource->planeStride[0];
    pDestination->pvPlane[0] = l0 + 2 * ls;
    pDestination->pvPlane[1] = c + pDestination->planeStride[1];
}

} // namespace qv_descale_avx2
} // namespace
