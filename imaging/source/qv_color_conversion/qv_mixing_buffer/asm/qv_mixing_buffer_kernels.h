// The per-sample rules of the mixing-buffer rows for one register width V
// (__m128i, or __m256i in AVX2 units), on top of the row walk. Internal
// linkage, see qv_mixing_buffer_row_walk.h.
//
// 8-bit buffers: d + mulhrs((s - d) * 128, w), w = alpha + 1, packed with
// unsigned saturation; (x * 128 * w + 16384) >> 15 is ((x * w) + 128) >> 8
// exactly, so this is the reference's cross-fade (moves put black for d).
// Y216 buffers: image term s * w (8-bit) or mulhi(s, w << 8) (16-bit),
// buffer term mulhi(d, (255 - alpha) << 8) or black * (255 - alpha), added
// with unsigned saturation.
#pragma once

#include "qv_mixing_buffer_row_walk.h"

#include "qv_cpu_features/qv_cpu_type.h"

// Register types as template arguments lose their alignment attribute in
// the mangled name only; these templates never leave the unit.
#pragma GCC diagnostic ignored "-Wignored-attributes"

namespace {
namespace qv_mixing {

template <class V>
V tag_load(const uint8_t* p)
{
    return load(p, static_cast<V*>(nullptr));
}
template <class V>
V aligned_load(const uint8_t* p)
{
    if constexpr (sizeof(V) == 16)
        return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
#ifdef __AVX2__
    else
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
#endif
}
template <class V>
V tag_bytes8(const uint8_t* p)
{
    return bytes8(p, static_cast<V*>(nullptr));
}

// Registers of one width holding the family's constants.
template <class V>
struct consts {
    V pattern, w, black, inverse, inverseHigh, wideWeight, blackTerm;
    consts(const qv_mixing_buffer_layout::byte_order_block& block, uint32_t sourceFormat, uint32_t regionAlpha)
        : pattern(broadcast<V>(row_of(block, source_row(sourceFormat)))), w(broadcast<V>(weight(regionAlpha))),
          black(broadcast<V>(row_of(block, 3))), inverse(broadcast<V>(inverse_weight(regionAlpha))),
          inverseHigh(broadcast<V>(_mm_slli_epi16(inverse_weight(regionAlpha), 8))),
          wideWeight(broadcast<V>(_mm_slli_epi16(weight(regionAlpha), 8))),
          blackTerm(broadcast<V>(_mm_mullo_epi16(row_of(block, 3), inverse_weight(regionAlpha))))
    {
    }
};

// ---- 8-bit image into an 8-bit buffer: add (Move false) and move ----------

template <class R>
R fade(R d, R s, R w)
{
    return adds16(d, mulhrs(times128(sub16(s, d)), w));
}

// Streamed: the move's main steps store past the caches (see move_rows);
// a buffer about to be streamed over is not fetched ahead.
template <class V, bool Move, bool Streamed = Move>
struct xyzy_to_xyzy {
    static constexpr uint32_t kBufferPixelBytes = 2, kSourcePixelBytes = 2, kPrologueMinimum = 6;
    static constexpr bool kStream = Streamed, kPrefetchBuffer = !Streamed;
    consts<V> wide;
    consts<__m128i> narrow;

    xyzy_to_xyzy(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
        : wide(block_for(pDestination->format.colorFormat), pSource->format.colorFormat, regionAlpha),
          narrow(block_for(pDestination->format.colorFormat), pSource->format.colorFormat, regionAlpha)
    {
    }

    template <class R>
    static R block(R d, R s, const consts<R>& k)
    {
        const R slo = shuffle(s, k.pattern), shi = shuffle(high_half(s), k.pattern);
        if constexpr (Move)
            return pack(fade(k.black, slo, k.w), fade(k.black, shi, k.w));
        else
            return pack(fade(widen_lo(d), slo, k.w), fade(widen_hi(d), shi, k.w));
    }
    template <class R>
    static R buffer(const uint8_t* d)
    {
        if constexpr (Move)
            return zero(static_cast<R*>(nullptr));
        else
            return tag_load<R>(d);
    }

    // After the prologue the 32-byte rows read a source on 32 bytes with
    // aligned loads; the bytes are the same.
    template <bool Aligned, bool Stream>
    void main(const cursor& c) const
    {
        if constexpr (Aligned && sizeof(V) == 32) {
            if (on<32>(c.s)) {
                for (size_t i = 0; i < 64; i += sizeof(V))
                    store<Aligned, Stream>(c.d + i, block(buffer<V>(c.d + i), aligned_load<V>(c.s + i), wide));
                return;
            }
        }
        for (size_t i = 0; i < 64; i += sizeof(V))
            store<Aligned, Stream>(c.d + i, block(buffer<V>(c.d + i), tag_load<V>(c.s + i), wide));
    }
    template <bool Aligned, bool Stream>
    void mid(const cursor& c) const
    {
        store<Aligned, Stream>(c.d, block(buffer<__m128i>(c.d), tag_load<__m128i>(c.s), narrow));
    }
    void pair(const cursor& c) const
    {
        pair_through_copies<4, 4>(c, !Move, [this](__m128i d, const uint8_t* s, const uint8_t*) {
            return block(d, tag_load<__m128i>(s), narrow);
        });
    }
};

// The move of a UYVY or YUY2 source at region alpha 0..255, where the
// cross-fade is (s * w + B * (256 - w) + 128) >> 8 with w = alpha + 1 and
// the sum fits 16 unsigned bits: each byte is weighed in its own 16-bit
// lane as it lies, the even bytes masked and the odd ones shifted down,
// and each result is the high byte of its lane, so neither the widening
// shuffles nor the pack are needed. Swap: the source has the other of the
// two orders, which only exchanges the two bytes of every lane.
template <class V, bool Swap, bool Streamed>
struct xyzy_move_in_lanes {
    static constexpr uint32_t kBufferPixelBytes = 2, kSourcePixelBytes = 2, kPrologueMinimum = 6;
    static constexpr bool kStream = Streamed, kPrefetchBuffer = !Streamed;
    // w in every lane; black's share plus the rounding half for the
    // buffer's even and odd bytes.
    __m128i w, evenTerm, oddTerm;

    xyzy_move_in_lanes(const IMAGE* pDestination, uint32_t regionAlpha)
    {
        const int weight = static_cast<int>(regionAlpha) + 1;
        const bool uyvy = pDestination->format.colorFormat == QV_FORMAT_UYVY;
        const int evenBlack = uyvy ? 128 : 16, oddBlack = uyvy ? 16 : 128;
        w = _mm_set1_epi16(static_cast<short>(weight));
        evenTerm = _mm_set1_epi16(static_cast<short>(evenBlack * (256 - weight) + 128));
        oddTerm = _mm_set1_epi16(static_cast<short>(oddBlack * (256 - weight) + 128));
    }

    template <class R>
    R block(R s) const
    {
        const R lowBytes = broadcast<R>(_mm_set1_epi16(0x00FF)), wr = broadcast<R>(w);
        const R even = bits_and(s, lowBytes), odd = high_bytes_down(s);
        // Source even bytes land on the buffer's odd ones when swapped.
        const R fromEven = add16(mullo(even, wr), broadcast<R>(Swap ? oddTerm : evenTerm));
        const R fromOdd = add16(mullo(odd, wr), broadcast<R>(Swap ? evenTerm : oddTerm));
        if constexpr (Swap)
            return bits_or(and_not(lowBytes, fromEven), high_bytes_down(fromOdd));
        else
            return bits_or(high_bytes_down(fromEven), and_not(lowBytes, fromOdd));
    }

    template <bool Aligned, bool Stream>
    void main(const cursor& c) const
    {
#pragma GCC unroll 4
        for (size_t i = 0; i < 64; i += sizeof(V))
            store<Aligned, Stream>(c.d + i, block(tag_load<V>(c.s + i)));
    }
    template <bool Aligned, bool Stream>
    void mid(const cursor& c) const
    {
        store<Aligned, Stream>(c.d, block(tag_load<__m128i>(c.s)));
    }
    void pair(const cursor& c) const
    {
        pair_through_copies<4, 4>(c, false, [this](__m128i, const uint8_t* s, const uint8_t*) {
            return block(tag_load<__m128i>(s));
        });
    }
};

// A move streams its buffer only when the buffer is larger than the
// largest cache. Below that, ordinary stores leave the buffer where the
// mixer's next pass reads it, and they measured faster even from cold
// caches: on Zen 3 a 1080p UYVY move took half the time of the streamed
// one, a UHD move 0.6 of it.
inline bool stream_buffer(const IMAGE* pDestination, uint32_t bufferPixelBytes)
{
    const uint64_t bytes = uint64_t{pDestination->format.dimension.width} * bufferPixelBytes *
                           pDestination->format.dimension.height;
    return bytes > qvGetCpuCacheSize();
}

template <class Kernel>
void move_with(const Kernel& kernel, const IMAGE* pDestination, const IMAGE* pSource)
{
    walker<Kernel>::rows(kernel, pDestination, pSource, false);
}

// The 8-bit moves into an 8-bit buffer, streamed or not: in lanes where
// they can be, else through the widening rule (YVYU sources, and region
// alphas past 255, whose saturating lanes the rows keep).
template <class V, bool Streamed>
void move_rows(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    const uint32_t source = pSource->format.colorFormat;
    if (regionAlpha > 255 || source == QV_FORMAT_YVYU)
        return move_with(xyzy_to_xyzy<V, true, Streamed>(pDestination, pSource, regionAlpha), pDestination, pSource);
    if ((source == QV_FORMAT_UYVY) == (pDestination->format.colorFormat == QV_FORMAT_UYVY))
        move_with(xyzy_move_in_lanes<V, false, Streamed>(pDestination, regionAlpha), pDestination, pSource);
    else
        move_with(xyzy_move_in_lanes<V, true, Streamed>(pDestination, regionAlpha), pDestination, pSource);
}

template <class V>
void move_rows(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    if (stream_buffer(pDestination, 2))
        move_rows<V, true>(pDestination, pSource, regionAlpha);
    else
        move_rows<V, false>(pDestination, pSource, regionAlpha);
}

// ---- 8-bit image blended by its alpha plane into an 8-bit buffer ----------

inline __m128i alpha_pairs(const uint8_t* a, __m128i*)
{
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
    return _mm_unpacklo_epi8(v, v);
}

// Alpha 0 weighs 0 (the buffer stays), any other alpha a weighs a + 1.
template <class R>
R plane_weight(R a)
{
    const R minusOne = is_zero16(zero(static_cast<R*>(nullptr)));
    return and_not(is_zero16(a), sub16(a, minusOne));
}

template <class V>
struct xyzy_to_xyzy_by_plane {
    static constexpr uint32_t kBufferPixelBytes = 2, kSourcePixelBytes = 2, kPrologueMinimum = 6;
    static constexpr bool kStream = false, kPrefetchBuffer = true;
    V pattern;
    __m128i narrow;

    xyzy_to_xyzy_by_plane(const IMAGE* pDestination, const IMAGE* pSource)
        : pattern(broadcast<V>(row_of(block_for(pDestination->format.colorFormat), source_row(pSource->format.colorFormat)))),
          narrow(row_of(block_for(pDestination->format.colorFormat), source_row(pSource->format.colorFormat)))
    {
    }

    template <class R>
    static R block(R d, R s, const uint8_t* a, R pattern)
    {
        R wlo, whi;
#ifdef __AVX2__
        if constexpr (sizeof(R) == 32) {
            // The sixteen alphas widened once (pixels 0-7 | 8-15) and
            // weighed as a + min(a, 1), which is 0 at 0 and a + 1 above,
            // then doubled to the samples each lane's halves hold: the
            // weighing runs on one register instead of two, and no
            // lane-crossing insert is needed.
            const __m256i aw = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)));
            const __m256i w = _mm256_add_epi16(aw, _mm256_min_epu16(aw, _mm256_set1_epi16(1)));
            wlo = _mm256_unpacklo_epi16(w, w);
            whi = _mm256_unpackhi_epi16(w, w);
        } else
#endif
        {
            const __m128i doubled = alpha_pairs(a, static_cast<__m128i*>(nullptr));
            wlo = plane_weight(widen_lo(doubled));
            whi = plane_weight(widen_hi(doubled));
        }
        return pack(fade(widen_lo(d), shuffle(s, pattern), wlo), fade(widen_hi(d), shuffle(high_half(s), pattern), whi));
    }

    template <bool Aligned, bool Stream>
    void main(const cursor& c) const
    {
        for (size_t i = 0; i < 64; i += sizeof(V))
            store<Aligned, Stream>(c.d + i, block(tag_load<V>(c.d + i), tag_load<V>(c.s + i), c.a + i / 2, pattern));
    }
    template <bool Aligned, bool Stream>
    void mid(const cursor& c) const
    {
        store<Aligned, Stream>(c.d, block(tag_load<__m128i>(c.d), tag_load<__m128i>(c.s), c.a, narrow));
    }
    void pair(const cursor& c) const
    {
        pair_through_copies<4, 4>(c, true, [this](__m128i d, const uint8_t* s, const uint8_t* a) {
            return block(d, tag_load<__m128i>(s), a, narrow);
        });
    }
};

// ---- into a Y216 buffer: 8-bit or 16-bit images, add or move ---------------

template <class V, bool Move, bool Words>
struct into_y216 {
    static constexpr uint32_t kBufferPixelBytes = 4, kSourcePixelBytes = Words ? 4 : 2, kPrologueMinimum = 2;
    static constexpr bool kStream = Move, kPrefetchBuffer = !Move && Words;
    consts<V> wide;
    consts<__m128i> narrow;

    into_y216(const IMAGE* pSource, uint32_t regionAlpha)
        : wide(qv_add_xyzy_to_yuy2_buffer_8u_sse3s_asm_constants, pSource->format.colorFormat, regionAlpha),
          narrow(qv_add_xyzy_to_yuy2_buffer_8u_sse3s_asm_constants, pSource->format.colorFormat, regionAlpha)
    {
    }

    // One register of buffer words from the source bytes that feed it.
    template <class R>
    static R block(const uint8_t* d, const uint8_t* s, const consts<R>& k)
    {
        R image;
        if constexpr (Words)
            image = mulhiu(tag_load<R>(s), k.wideWeight);
        else
            image = mullo(shuffle(tag_bytes8<R>(s), k.pattern), k.w);
        if constexpr (Move)
            return addsu16(image, k.blackTerm);
        else
            return addsu16(image, mulhiu(tag_load<R>(d), k.inverseHigh));
    }

    template <bool Aligned, bool Stream>
    void main(const cursor& c) const
    {
        constexpr size_t kSourceStep = sizeof(V) * kSourcePixelBytes / kBufferPixelBytes;
        for (size_t i = 0, j = 0; i < 128; i += sizeof(V), j += kSourceStep)
            store<Aligned, Stream>(c.d + i, block(c.d + i, c.s + j, wide));
    }
    template <bool Aligned, bool Stream>
    void mid(const cursor& c) const
    {
        store<Aligned, Stream>(c.d, block(c.d, c.s, narrow));
    }
    void pair(const cursor& c) const
    {
        alignas(16) uint8_t d[16] = {}, s[16] = {};
        if constexpr (!Move)
            std::memcpy(d, c.d, 8);
        std::memcpy(s, c.s, 2 * kSourcePixelBytes);
        const __m128i r = block(d, s, narrow);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(c.d), r);
    }
};

// The rows of the SSSE3 and AVX2 units, which differ only in the register
// width V: each of their rows is one call of these, always inlined, as GCC
// would keep the larger ones out of line in the AVX2 unit and the rows'
// code would change.
template <class V>
struct unit_rows {
    [[gnu::always_inline]] static void add_xyzy_to_xyzy(const IMAGE* pDestination, const IMAGE* pSource,
                                                        uint32_t regionAlpha)
    {
        const auto kernel = xyzy_to_xyzy<V, false>(pDestination, pSource, regionAlpha);
        walker<decltype(kernel)>::rows(kernel, pDestination, pSource, false);
    }

    [[gnu::always_inline]] static void move_xyzy_to_xyzy(const IMAGE* pDestination, const IMAGE* pSource,
                                                         uint32_t regionAlpha)
    {
        move_rows<V>(pDestination, pSource, regionAlpha);
        // Streaming stores, where the buffer took them, are visible on return.
        _mm_sfence();
    }

    // Added or moved, from 8-bit (XYZY) or 16-bit (Y21X, Words) sources.
    template <bool Move, bool Words>
    [[gnu::always_inline]] static void to_y216(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
    {
        const auto kernel = into_y216<V, Move, Words>(pSource, regionAlpha);
        walker<decltype(kernel)>::rows(kernel, pDestination, pSource, false);
        // Streaming stores (and the Y216 rows' ordinary ones) are visible on return.
        _mm_sfence();
    }

    [[gnu::always_inline]] static void blend_xyzy_by_plane(const IMAGE* pDestination, const IMAGE* pSource)
    {
        const auto kernel = xyzy_to_xyzy_by_plane<V>(pDestination, pSource);
        walker<decltype(kernel)>::rows(kernel, pDestination, pSource, true);
    }
};

} // namespace qv_mixing
} // namespace
