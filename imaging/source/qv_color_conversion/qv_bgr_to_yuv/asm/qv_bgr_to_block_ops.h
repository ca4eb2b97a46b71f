// The BGR, BGRX and BGRA to board block (Y16, Y16A) instruction-set rows,
// written once on the lane arithmetic of the packed rows: one block of 16
// pixels a step, the row classified by its start addresses. Internal
// linkage, see qv_bgr_to_packed_ops.h.
#pragma once

#include "qv_bgr_to_packed_ops.h"

namespace {

// What a Y16A block's alpha field receives: no field (Y16), 255, or the
// source alpha in pixel order.
enum class Field { none, opaque, source };

template <Isa Level, size_t Bytes, Field F>
struct block_kernel {
    static_assert(Level != Isa::avx2 && (Bytes == 4 || F != Field::source));
    static constexpr size_t kBlockBytes = F == Field::none ? 32 : 48;

    rows128 k;

    explicit block_kernel(const IMAGE* pDestination)
        : k(qv_get_bgr_to_yuv_constants_sse2_asm(&pDestination->format), qv_bgr_to_yuv_block::kSse2)
    {
    }

    template <bool AlignedLoads, Store S>
    void block(uint8_t* d, const uint8_t* s) const
    {
        _mm_prefetch(reinterpret_cast<const char*>(s + 256), _MM_HINT_NTA);
        bgr8 a, b;
        if constexpr (Bytes == 4) {
            a = widen(k, split4<Level>(k, load16<AlignedLoads>(s)), split4<Level>(k, load16<AlignedLoads>(s + 16)));
            b = widen(k, split4<Level>(k, load16<AlignedLoads>(s + 32)),
                      split4<Level>(k, load16<AlignedLoads>(s + 48)));
        } else {
            packed_kernel<Level, 3, Order::uyvy>::template sixteen3_of<AlignedLoads>(k, s, a, b);
        }
        __m128i y, uv;
        compute16<Level, block_kernel>(k, a, b, y, uv);
        store16<S>(d, y);
        if constexpr (F == Field::none) {
            store16<S>(d + 16, uv);
        } else {
            if constexpr (F == Field::opaque)
                store16<S>(d + 16, _mm_set1_epi8(-1));
            else
                store16<S>(d + 16, _mm_packus_epi16(_mm_srli_epi16(a.ra, 8), _mm_srli_epi16(b.ra, 8)));
            store16<S>(d + 32, uv);
        }
    }

    template <bool AlignedLoads, Store S>
    void blocks(uint8_t* d, const uint8_t* s, uint32_t count) const
    {
        for (uint32_t j = 0; j < count; ++j, d += kBlockBytes, s += 16 * Bytes)
            block<AlignedLoads, S>(d, s);
    }

    static void convert(const IMAGE* pDestination, const IMAGE* pSource)
    {
        const block_kernel kernel(pDestination);
        const uint32_t count = pDestination->format.dimension.width / 16;
        const uint32_t height = pDestination->format.dimension.height;
        if (count != 0 && height != 0) {
            // Source row y fills destination row h - 1 - y, each on its own:
            // walked so that the source ascends in memory (see the packed
            // walk).
            ptrdiff_t dstStride = pDestination->planeStride[0], srcStride = pSource->planeStride[0];
            const ptrdiff_t last = static_cast<ptrdiff_t>(height - 1);
            auto* d = static_cast<uint8_t*>(pDestination->pvPlane[0]) + last * dstStride;
            auto* s = static_cast<const uint8_t*>(pSource->pvPlane[0]);
            if (srcStride < 0) {
                d = static_cast<uint8_t*>(pDestination->pvPlane[0]);
                s += last * srcStride;
                dstStride = -dstStride, srcStride = -srcStride;
            }
            for (uint32_t y = 0; y < height; ++y, d -= dstStride, s += srcStride) {
                // A block is 32 or 48 bytes: an aligned row start keeps every block aligned.
                if (!on(d, 16))
                    kernel.template blocks<false, Store::unaligned>(d, s, count);
                else if (!on(s, 16))
                    kernel.template blocks<false, Store::stream>(d, s, count);
                else
                    kernel.template blocks<true, Store::stream>(d, s, count);
            }
        }
        _mm_empty();
        _mm_sfence();
    }
};

} // namespace
