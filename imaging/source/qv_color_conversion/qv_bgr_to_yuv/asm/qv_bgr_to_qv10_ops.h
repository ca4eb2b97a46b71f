// The BGRX and BGRA to QV10 instruction-set rows, written once on the lane
// arithmetic of the packed rows: 10-bit results (shift by 3, clamped to the
// block's bounds times 4 with lower bound 0, which no 8-bit input reaches in
// any range), packed into 5-byte groups by multiplying each field onto its
// bit position inside two bytes and shuffling those bytes into place.
// 32-, 8- and 2-pixel steps, no head. Internal linkage, see
// qv_bgr_to_packed_ops.h.
#pragma once

#include "qv_bgr_to_packed_ops.h"

namespace {

// Turns 4-byte pixels into 10-bit 4:2:2, each pair of pixels giving one 5-byte group and, when
// Alpha is set, two bytes in plane 3. convert builds one kernel from the destination's format and
// hands it the rows, and row spends the pixels of each in steps of 32, then 8, then 2. The steps
// share three stages: weighted sums in 16-bit lanes, a clamp to the format's bounds, then packing
// by multiply and shuffle. The kernel is constant once built, so rows share no other state. Field
// multipliers and shuffle masks come from one table read with aligned loads, so its rows must stay
// 16-byte aligned.
inline __m128i table_row(unsigned r)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(qv_convert_bgrx_to_qv10_8u16u_asm_constants[r]));
}

// Copies one word of v into all eight lanes. The shuffle takes its selector as an immediate, hence
// a case per index; an index other than 0 or 2 selects word 3.
inline __m128i broadcast_word(__m128i v, int index)
{
    switch (index) {
    case 0: return _mm_shuffle_epi32(_mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 0, 0, 0)), 0);
    case 2: return _mm_shuffle_epi32(_mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 2, 2, 2)), 0);
    default: return _mm_shuffle_epi32(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), 0);
    }
}

template <Isa Level, bool Alpha>
struct qv10_kernel {
    // The packing rests on the byte shuffle, which SSE2 does not have.
    static_assert(Level != Isa::sse2);
#if !defined(__AVX2__)
    static_assert(Level != Isa::avx2, "AVX2 rows live in units built for AVX2");
#endif
    // Must stay declared before k: members are initialised in declaration order and k reads its
    // rows through this pointer. It is kept after construction because the 32-pixel AVX2 step
    // loads its 256-bit rows from it.
    const uint8_t* block;
    rows128 k;
    __m128i lower, lumaMax, chromaMax, pairMax;
    __m128i pairFields, fields, groupsC, groupsY, tailC, tailY, pairA, pairB;

    explicit qv10_kernel(const IMAGE* pDestination)
        : block(Level == Isa::avx2 ? qv_get_bgr_to_yuv_constants_avx2_asm(&pDestination->format)
                                   : qv_get_bgr_to_yuv_constants_sse2_asm(&pDestination->format)),
          k(block, Level == Isa::avx2 ? qv_bgr_to_yuv_block::kAvx2 : qv_bgr_to_yuv_block::kSse2)
    {
        // The offsets must belong to the same block layout that the constructor selected. Word 0
        // is the lower bound, word 2 the luma maximum and word 3 the chroma maximum, as 8-bit
        // values.
        const __m128i bounds =
            at16(block, Level == Isa::avx2 ? qv_bgr_to_yuv_block::kAvx2.bounds : qv_bgr_to_yuv_block::kSse2.bounds);
        lower = broadcast_word(bounds, 0);
        // Times 4 takes an 8-bit bound to the 10-bit scale: 235 would become 940.
        lumaMax = _mm_slli_epi16(broadcast_word(bounds, 2), 2);
        chromaMax = _mm_slli_epi16(broadcast_word(bounds, 3), 2);
        // Lanes Y0, U, V, Y1 take the luma, chroma, chroma, luma bounds.
        pairMax = _mm_slli_epi16(_mm_shufflelo_epi16(bounds, _MM_SHUFFLE(2, 3, 3, 2)), 2);
        pairFields = table_row(0);
        fields = table_row(1);
        groupsC = table_row(2);
        groupsY = table_row(3);
        tailC = table_row(4);
        tailY = table_row(5);
        pairA = table_row(6);
        pairB = table_row(7);
    }

    // Shifting by 3 rather than the 5 of the 8-bit rows leaves the result four times as large: a
    // lane of 4096 gives 512 here and 128 there. The shift is arithmetic and the comparisons
    // signed, so a negative sum stays negative and is raised to lower instead of turning into a
    // huge value.
    __m128i clamp(__m128i q, __m128i upper) const
    {
        return _mm_min_epi16(_mm_max_epi16(_mm_srai_epi16(q, 3), lower), upper);
    }

    // Eight pixels' 10-bit Y words and four pairs' U and V words (low
    // halves) to their four groups: 16 bytes and the 4 after them.
    void pack8(__m128i y, __m128i u, __m128i v, __m128i& head, __m128i& tail) const
    {
        // A 10-bit field at bit offset 0, 2, 4 or 6 still fits one 16-bit word, and the low half
        // of the product is exact: 1023 * 64 = 65472.
        const __m128i ym = _mm_mullo_epi16(_mm_slli_epi16(y, 2), fields); // Y0 * 4, Y1 * 64
        const __m128i cm = _mm_mullo_epi16(_mm_unpacklo_epi16(u, v), fields); // U, V * 16
        // Neighbouring fields share a byte of the group, and a shuffle can take only one source
        // byte per destination byte. Chroma and luma are therefore placed separately and merged
        // with OR, which needs zeros wherever the other one has bits.
        head = _mm_or_si128(_mm_shuffle_epi8(cm, groupsC), _mm_shuffle_epi8(ym, groupsY));
        tail = _mm_or_si128(_mm_shuffle_epi8(cm, tailC), _mm_shuffle_epi8(ym, tailY));
    }

    // Writes exactly 20 bytes, so the last groups of a row do not spill past its end.
    static void store20(uint8_t* d, __m128i head, __m128i tail)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), head);
        const int32_t t = _mm_cvtsi128_si32(tail);
        std::memcpy(d + 16, &t, 4);
    }

    // Each ra word has R in its low byte and the fourth byte in its high byte, so the shift leaves
    // 0 to 255 and the saturating pack changes nothing.
    static __m128i alphas(const bgr8& a, const bgr8& b)
    {
        return _mm_packus_epi16(_mm_srli_epi16(a.ra, 8), _mm_srli_epi16(b.ra, 8));
    }

    // Sixteen pixels from 64 source bytes to 40 group bytes (b: pixels 8-15).
    void sixteen(uint8_t* d, const uint8_t* s, uint8_t* alpha, uint32_t pixels) const
    {
        const bgr8 a = widen(k, split4<Level>(k, load16<false>(s)), split4<Level>(k, load16<false>(s + 16)));
        // With 8 pixels only 32 source bytes may be read, so a stands in for b. The upper results
        // are then duplicates, and only the first 20 group bytes and 8 alpha bytes are stored.
        const bgr8 b = pixels == 16 ? widen(k, split4<Level>(k, load16<false>(s + 32)),
                                            split4<Level>(k, load16<false>(s + 48)))
                                    : a;
        __m128i ya, yb, u, v;
        compute16_words<Level, qv10_kernel>(k, a, b, ya, yb, u, v);
        ya = clamp(ya, lumaMax);
        yb = clamp(yb, lumaMax);
        u = clamp(u, chromaMax);
        v = clamp(v, chromaMax);
        __m128i head, tail;
        pack8(ya, u, v, head, tail);
        store20(d, head, tail);
        if (pixels == 16) {
            // pack8 reads only the low four chroma words, so pairs 4-7 are moved down first.
            pack8(yb, _mm_unpackhi_epi64(u, u), _mm_unpackhi_epi64(v, v), head, tail);
            store20(d + 20, head, tail);
        }
        if constexpr (Alpha) {
            if (pixels == 16)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(alpha), alphas(a, b));
            else
                _mm_storel_epi64(reinterpret_cast<__m128i*>(alpha), alphas(a, a));
        }
    }

    // Computes one group from 8 source bytes with Y0, U, V and Y1 in lanes 0 to 3. The leading
    // input is blue for both lumas and U, but red for V.
    void pair(uint8_t* d, const uint8_t* s, uint8_t* alpha) const
    {
        const int b0 = s[0], g0 = s[1], r0 = s[2], b1 = s[4], g1 = s[5], r1 = s[6];
        // Values above 127 make the short negative, but the multiply reads the lanes as unsigned:
        // 255 enters as 65280. The pair sum reaches the same limit, 510 * 128 = 65280, so it fits
        // 16 bits too.
        const auto w = [](int c) { return static_cast<short>(c << 8); };
        const auto m = [](int c0, int c1) { return static_cast<short>((c0 + c1) << 7); };
        const __m128i first = _mm_setr_epi16(w(b0), m(b0, b1), m(r0, r1), w(b1), 0, 0, 0, 0);
        const __m128i second = _mm_setr_epi16(w(g0), m(g0, g1), m(g0, g1), w(g1), 0, 0, 0, 0);
        const __m128i third = _mm_setr_epi16(w(r0), m(r0, r1), m(b0, b1), w(r1), 0, 0, 0, 0);
        const __m128i rest = _mm_mullo_epi16(
            _mm_add_epi16(_mm_mulhi_epu16(second, k.second), _mm_mulhi_epu16(third, k.third)), k.sign);
        const __m128i q = _mm_add_epi16(_mm_add_epi16(_mm_mulhi_epu16(first, k.first), k.pairOffsets), rest);
        const __m128i x = _mm_mullo_epi16(clamp(q, pairMax), pairFields); // Y0 * 4, U, V * 16, Y1 * 64
        // Adjacent fields overlap in a byte, so two shuffles are merged here as well.
        const __m128i g = _mm_or_si128(_mm_shuffle_epi8(x, pairA), _mm_shuffle_epi8(x, pairB));
        // Two overlapping 4-byte stores write the group's five bytes.
        const int32_t lo = _mm_cvtsi128_si32(g), hi = _mm_cvtsi128_si32(_mm_srli_si128(g, 1));
        std::memcpy(d, &lo, 4);
        std::memcpy(d + 1, &hi, 4);
        if constexpr (Alpha) {
            alpha[0] = s[3];
            alpha[1] = s[7];
        }
    }

#if defined(__AVX2__)
    // 32 pixels: Y of pixels 0-15 and 16-31 and U, V of pairs 0-15, in
    // pixel order after the lane split's arrangement is undone.
    template <Store S>
    void thirty_two_avx2(uint8_t* d, const uint8_t* s, uint8_t* alpha) const
    {
        _mm_prefetch(reinterpret_cast<const char*>(s + 256), _MM_HINT_NTA);
        _mm_prefetch(reinterpret_cast<const char*>(s + 320), _MM_HINT_NTA);
        const rows256 k2(block);
        const bgr16x2 a = widen256(k2, load32<false>(s), load32<false>(s + 32));
        const bgr16x2 b = widen256(k2, load32<false>(s + 64), load32<false>(s + 96));
        auto luma_q = [&k2](const bgr16x2& p) {
            const __m256i y = _mm256_add_epi16(_mm256_mulhi_epu16(p.b, k2.by), _mm256_mulhi_epu16(p.g, k2.gy));
            return _mm256_add_epi16(_mm256_add_epi16(y, _mm256_mulhi_epu16(p.r, k2.ry)), k2.luma);
        };
        // Halving before the add keeps the sum within 16 bits: 100 and 101 enter as 25600 and
        // 25856, become 12800 and 12928, and add up to 25728 = 201 * 128.
        auto sums = [](__m256i x, __m256i z) { return _mm256_hadd_epi16(_mm256_srli_epi16(x, 1), _mm256_srli_epi16(z, 1)); };
        const __m256i sb = sums(a.b, b.b), sg = sums(a.g, b.g), sr = sums(a.r, b.r);
        __m256i u = _mm256_add_epi16(_mm256_mulhi_epu16(sb, k2.bu), k2.chroma);
        u = _mm256_sub_epi16(_mm256_sub_epi16(u, _mm256_mulhi_epu16(sg, k2.gu)), _mm256_mulhi_epu16(sr, k2.ru));
        __m256i v = _mm256_add_epi16(_mm256_mulhi_epu16(sr, k2.bu), k2.chroma);
        v = _mm256_sub_epi16(_mm256_sub_epi16(v, _mm256_mulhi_epu16(sg, k2.gv)), _mm256_mulhi_epu16(sb, k2.bv));
        // Luma quarters hold pixels 0-3, 8-11, 4-7, 12-15; chroma pairs sit
        // two to a 32-bit element, lane 1 holding the odd elements.
        const __m256i quarters = _mm256_cvtepu8_epi32(table_row(8));
        // The horizontal add works within lanes, so lane 0 holds pairs 0-1, 4-5, 8-9, 12-13 and
        // lane 1 holds 2-3, 6-7, 10-11, 14-15. Order is restored before packing because 20-byte
        // runs do not line up with 16-byte lanes.
        const __m256i elements = _mm256_cvtepu8_epi32(table_row(9));
        const __m256i ya = _mm256_permutevar8x32_epi32(luma_q(a), quarters);
        const __m256i yb = _mm256_permutevar8x32_epi32(luma_q(b), quarters);
        u = _mm256_permutevar8x32_epi32(u, elements);
        v = _mm256_permutevar8x32_epi32(v, elements);
        __m128i head[4], tail[4];
        const __m128i ys[4] = {_mm256_castsi256_si128(ya), _mm256_extracti128_si256(ya, 1), _mm256_castsi256_si128(yb),
                               _mm256_extracti128_si256(yb, 1)};
        const __m128i ulo = _mm256_castsi256_si128(u), uhi = _mm256_extracti128_si256(u, 1);
        const __m128i vlo = _mm256_castsi256_si128(v), vhi = _mm256_extracti128_si256(v, 1);
        // Entry c holds the U of pairs 4c to 4c + 3 in its low half, matching the eight lumas in
        // ys[c].
        const __m128i us[4] = {ulo, _mm_unpackhi_epi64(ulo, ulo), uhi, _mm_unpackhi_epi64(uhi, uhi)};
        const __m128i vs[4] = {vlo, _mm_unpackhi_epi64(vlo, vlo), vhi, _mm_unpackhi_epi64(vhi, vhi)};
        for (int c = 0; c < 4; ++c)
            pack8(clamp(ys[c], lumaMax), clamp(us[c], chromaMax), clamp(vs[c], chromaMax), head[c], tail[c]);
        // Four 20-byte runs joined into five 16-byte stores.
        store16<S>(d, head[0]);
        // Run c covers bytes 20c to 20c + 19, so head[1] starts at byte 20, that is 4 bytes into
        // this store. The ORs require bytes 4 to 15 of each tail to be zero, which the tail
        // shuffle rows have to provide.
        store16<S>(d + 16, _mm_or_si128(tail[0], _mm_slli_si128(head[1], 4)));
        // Bytes 32-35 end head[1], 36-39 are tail[1], and 40-47 begin head[2].
        store16<S>(d + 32, _mm_or_si128(_mm_or_si128(_mm_srli_si128(head[1], 12), _mm_slli_si128(tail[1], 4)),
                                        _mm_slli_si128(head[2], 8)));
        store16<S>(d + 48, _mm_or_si128(_mm_or_si128(_mm_srli_si128(head[2], 8), _mm_slli_si128(tail[2], 8)),
                                        _mm_slli_si128(head[3], 12)));
        store16<S>(d + 64, _mm_or_si128(_mm_srli_si128(head[3], 4), _mm_slli_si128(tail[3], 12)));
        if constexpr (Alpha) {
            // The pack works within lanes too, so its 4-pixel dwords are interleaved back into
            // pixel order.
            const __m256i as = _mm256_packus_epi16(_mm256_srli_epi16(a.ra, 8), _mm256_srli_epi16(b.ra, 8));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(alpha),
                                _mm256_permutevar8x32_epi32(as, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
        }
    }
#endif

    // Without Alpha, a is null and is neither advanced nor dereferenced.
    void row(uint8_t* d, const uint8_t* s, uint8_t* a, uint32_t n) const
    {
        auto step = [&](uint32_t pixels) {
            // Two pixels make 5 bytes, so steps of 32, 8 and 2 pixels advance d by 80, 20 and 5.
            d += pixels / 2 * 5;
            s += 4 * pixels;
            if constexpr (Alpha)
                a += pixels;
            n -= pixels;
        };
        if constexpr (Level == Isa::avx2) {
#if defined(__AVX2__)
            // One test per row is enough: 80 bytes a step is a multiple of 16, so d keeps its
            // alignment for the whole loop. Streaming stores fault on an unaligned address.
            if (on(d, 16))
                for (; n >= 32; step(32))
                    thirty_two_avx2<Store::stream>(d, s, a);
            else
                for (; n >= 32; step(32))
                    thirty_two_avx2<Store::unaligned>(d, s, a);
#endif
        } else {
            for (; n >= 32; step(32))
                for (int h = 0; h < 2; ++h) {
                    _mm_prefetch(reinterpret_cast<const char*>(s + 64 * h + 256), _MM_HINT_NTA);
                    sixteen(d + 40 * h, s + 64 * h, Alpha ? a + 16 * h : nullptr, 16);
                }
        }
        // At most three of these steps follow, and d may have any alignment after 20 bytes, so
        // sixteen uses unaligned stores.
        for (; n >= 8; step(8))
            sixteen(d, s, a, 8);
        // A group needs two pixels, so the loop ends when fewer than two are left.
        for (; n >= 2; step(2))
            pair(d, s, a);
    }

    static void convert(const IMAGE* pDestination, const IMAGE* pSource)
    {
        const qv10_kernel kernel(pDestination);
        const uint32_t width = pDestination->format.dimension.width;
        const uint32_t height = pDestination->format.dimension.height;
        if (width != 0 && height != 0) {
            // Source row y fills destination row h - 1 - y, each on its own:
            // walked so that the source ascends in memory, as a cold source
            // read row by row downwards leaves the hardware prefetcher
            // behind at every row's start (a top-down picture).
            ptrdiff_t dstStride = pDestination->planeStride[0], srcStride = pSource->planeStride[0];
            ptrdiff_t alphaStride = Alpha ? pDestination->planeStride[3] : 0;
            // Signed, so that its product with a negative stride is a negative offset.
            const ptrdiff_t last = static_cast<ptrdiff_t>(height - 1);
            auto* d = static_cast<uint8_t*>(pDestination->pvPlane[0]) + last * dstStride;
            auto* s = static_cast<const uint8_t*>(pSource->pvPlane[0]);
            uint8_t* a = Alpha ? static_cast<uint8_t*>(pDestination->pvPlane[3]) + last * alphaStride : nullptr;
            // Starts at the other end of both pictures: the last source row pairs with destination
            // row 0. The source, destination and alpha strides must be negated together, or rows
            // would no longer meet their mirrored partners.
            if (srcStride < 0) {
                d = static_cast<uint8_t*>(pDestination->pvPlane[0]);
                s += last * srcStride;
                a = Alpha ? static_cast<uint8_t*>(pDestination->pvPlane[3]) : nullptr;
                dstStride = -dstStride, srcStride = -srcStride, alphaStride = -alphaStride;
            }
            for (uint32_t y = 0; y < height; ++y, d -= dstStride, s += srcStride, a = Alpha ? a - alphaStride : a)
                kernel.row(d, s, a, width);
        }
        if constexpr (Level == Isa::avx2) {
#if defined(__AVX2__)
            // Clears the upper register halves so that later SSE code does not pay a transition
            // penalty.
            _mm256_zeroupper();
#endif
        }
        // Streaming stores are weakly ordered; the fence makes them visible before any store that
        // follows the conversion, such as a flag telling another thread that the picture is ready.
        _mm_sfence();
    }
};

} // namespace
