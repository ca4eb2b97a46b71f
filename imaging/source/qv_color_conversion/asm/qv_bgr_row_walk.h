// The row walk the 4:2:2 sources with one chroma row per luma row (Y422,
// P210, QV10), and the 4:2:0 P010 row by row, share on their way to BGR and
// BGRX, written once over a source
// that turns its samples into lanes. Per row: main steps of 16 pixels (32
// with AVX2) while the pair after the step is still in the row, then
// 4-pixel and 2-pixel steps that each read the pair after them, then the
// last pair alone with its own chroma, so that nothing past the row is
// read. When the call streams (qv_store_choice.h), BGR rows stream their
// main steps when the destination row is on 16 bytes; BGRX rows on 8 bytes
// first align the destination to a cache line with 2- and 4-pixel steps,
// then stream whole lines. Which way a row goes
// never changes its bytes.
//
// A source S gives:
//   S::cursor, S::start(image, row), S::advance(cursor&, pixels);
//   prefetch(cursor): the non-temporal hints of one main step;
//   main16(cursor, lo, hi): lanes of pixels 0-7 and 8-15;
//   narrow(cursor, m, last, out): lanes of m = 4 or 2 pixels, the last pair
//     of the row with its own chroma when last is set;
//   with AVX2 main32(cursor, a, b): lanes of pixels 0-7 | 16-23 and 8-15 | 24-31;
//     a source whose main32 is a template on bool Last also ends a row of
//     whole 32-pixel steps on one: main32<true> reads nothing past the
//     step and gives the row's last pair its own chroma; a source with
//     kNaturalLanes set gives pixels 0-15 in a and 16-31 in b instead,
//     as whole 32-byte loads of 16-bit samples lie.
//
// The templates sit in an unnamed namespace: every unit compiles its own copy
// for its own instruction set.
#pragma once

#include "qv_color_conversion/base/qv_store_choice.h"
#include "qv_color_conversion/asm/qv_yuv_to_bgr_ops.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {
namespace qv_bgr_row_walk {

using namespace qv_yuv_to_bgr_ops;

enum class method { sse2, ssse3, avx2 };

// Luma and chroma lanes of eight pixels, in the 1/256-level scale.
struct lanes8 {
    __m128i y, u, v;
};

inline uint32_t read32(const uint8_t* p)
{
    uint32_t v;
    __builtin_memcpy(&v, p, 4);
    return v;
}

// Chroma lanes of 16 pixels from the columns c0..c7 of one component and
// the column after them: even pixels take their own column, odd ones the
// rounding mean of theirs and the next (exact wherever both are multiples
// of 2 in the lane scale).
inline void spread_columns(__m128i columns, uint16_t next, __m128i& lo, __m128i& hi)
{
    const __m128i following = _mm_insert_epi16(_mm_srli_si128(columns, 2), next, 7);
    const __m128i mean = _mm_avg_epu16(columns, following);
    lo = _mm_unpacklo_epi16(columns, mean);
    hi = _mm_unpackhi_epi16(columns, mean);
}

// The same for up to four columns whose next columns follow them in the
// vector (the narrow steps).
inline __m128i spread_narrow(__m128i columns)
{
    return _mm_unpacklo_epi16(columns, _mm_avg_epu16(columns, _mm_srli_si128(columns, 2)));
}

#if defined(__AVX2__)
struct lanes16 {
    __m256i y, u, v;
};

inline __m256i pair128(const uint8_t* lo, const uint8_t* hi)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lo))),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi)), 1);
}

// Columns c0..c7 | c8..c15 and c16: lanes of pixels 0-7 | 16-23 (a) and
// 8-15 | 24-31 (b).
inline void spread_columns256(__m256i columns, uint16_t next, __m256i& a, __m256i& b)
{
    const __m256i after = _mm256_permute2x128_si256(columns, _mm256_castsi128_si256(_mm_cvtsi32_si128(next)), 0x21);
    const __m256i mean = _mm256_avg_epu16(columns, _mm256_alignr_epi8(after, columns, 2));
    a = _mm256_unpacklo_epi16(columns, mean);
    b = _mm256_unpackhi_epi16(columns, mean);
}
#endif

template <class S, size_t Bytes, method M>
struct bgr_row {
    static_assert(Bytes == 3 || Bytes == 4);
    static_assert(M != method::avx2 || Bytes == 4, "the AVX2 walk writes BGRX only");
    using cursor = typename S::cursor;
    // The 32-byte form keeps slots 0-12 under their numbers.
    static constexpr size_t kStride = M == method::avx2 ? 32 : 16;
    static constexpr uint32_t kMain = M == method::avx2 ? 32 : 16;

    const uint8_t* k;
    S source;
    bool stream; // whether the aligned main steps stream (qv_store_choice.h)

    template <bool Stream>
    void put16(uint8_t* d, const bgr16& c) const
    {
        if constexpr (Bytes == 3) {
            __m128i out[3];
            if constexpr (M == method::sse2) {
                interleave_bgr_sse2(c, out);
            } else {
#if defined(__SSSE3__)
                interleave_bgr_ssse3(k, c, out);
#endif
            }
            for (int i = 0; i < 3; ++i)
                store<Stream>(d + 16 * i, out[i]);
        } else {
            const bgra16 q = interleave_bgra(c, _mm_set1_epi8(-1));
            for (int i = 0; i < 4; ++i)
                store<Stream>(d + 16 * i, q.p[i]);
        }
    }

    // The first four pixels of c as bytes 0-11 (BGR) or 0-15.
    static __m128i first_four(const bgr16& c)
    {
        if constexpr (Bytes == 3) {
            __m128i out[3];
            interleave_bgr_sse2(c, out);
            return out[0];
        } else {
            return interleave_bgra(c, _mm_set1_epi8(-1)).p[0];
        }
    }

#if defined(__AVX2__)
    __m256i slot256(uint32_t i) const { return _mm256_load_si256(reinterpret_cast<const __m256i*>(k + 32 * size_t{i})); }

    // The slots the wide steps take, read once a row into registers: read
    // through k, each step's stores (which may alias the block) would have
    // them read again. By 2048 a high-half product is the arithmetic shift
    // by 5, on the multiply pipes rather than the shift and shuffle pipes
    // the packing keeps busy.
    struct weights256 {
        __m256i y, uForB, vForR, uForG, vForG, blue, red, green, by2048;
    };

    weights256 weights() const
    {
        return {slot256(kY),   slot256(kUForB), slot256(kVForR), slot256(kUForG),          slot256(kVForG),
                slot256(kBlue), slot256(kRed),  slot256(kGreen), _mm256_set1_epi16(2048)};
    }

    [[gnu::always_inline]] static void eval256(const weights256& w, const lanes16& l, __m256i& b, __m256i& g,
                                               __m256i& r)
    {
        const __m256i t = _mm256_mulhi_epu16(l.y, w.y);
        const auto back = [&](__m256i x) { return _mm256_mulhi_epi16(x, w.by2048); };
        b = back(_mm256_subs_epi16(_mm256_adds_epi16(t, _mm256_mulhi_epu16(l.u, w.uForB)), w.blue));
        r = back(_mm256_subs_epi16(_mm256_adds_epi16(t, _mm256_mulhi_epu16(l.v, w.vForR)), w.red));
        g = back(_mm256_adds_epi16(
            _mm256_subs_epi16(_mm256_subs_epi16(t, _mm256_mulhi_epu16(l.u, w.uForG)), _mm256_mulhi_epu16(l.v, w.vForG)),
            w.green));
    }

    template <bool Stream>
    static void store256(uint8_t* p, __m256i v)
    {
        if constexpr (Stream)
            _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    }

    // Sources whose main32 takes <true> for the step that ends its row.
    static constexpr bool kWideLast =
        requires(const S& s, const cursor& c, lanes16& l) { s.template main32<true>(c, l, l); };
    static constexpr bool kNaturalLanes = [] {
        if constexpr (requires { S::kNaturalLanes; })
            return S::kNaturalLanes;
        else
            return false;
    }();

    // Kept inside run_main's loop: as a call of its own the step reloads
    // every constant block slot and passes its lanes through the stack.
    template <bool Stream, bool Last = false>
    [[gnu::always_inline]] void main32(const weights256& w, uint8_t* d, const cursor& c) const
    {
        lanes16 a, bb;
        if constexpr (Last)
            source.template main32<true>(c, a, bb);
        else
            source.main32(c, a, bb);
        __m256i ba, ga, ra, b2, g2, r2;
        eval256(w, a, ba, ga, ra);
        eval256(w, bb, b2, g2, r2);
        // Bytes of pixels 0-15 | 16-31 in order within each half (natural
        // lanes: 0-7, 16-23 | 8-15, 24-31).
        const __m256i b = _mm256_packus_epi16(ba, b2), g = _mm256_packus_epi16(ga, g2), r = _mm256_packus_epi16(ra, r2);
        const __m256i ff = _mm256_set1_epi8(-1);
        const __m256i bgLo = _mm256_unpacklo_epi8(b, g), bgHi = _mm256_unpackhi_epi8(b, g);
        const __m256i raLo = _mm256_unpacklo_epi8(r, ff), raHi = _mm256_unpackhi_epi8(r, ff);
        const __m256i q0 = _mm256_unpacklo_epi16(bgLo, raLo), q1 = _mm256_unpackhi_epi16(bgLo, raLo);
        const __m256i q2 = _mm256_unpacklo_epi16(bgHi, raHi), q3 = _mm256_unpackhi_epi16(bgHi, raHi);
        // q0..q3 hold pixels 0-3, 4-7, 8-11, 12-15 | 16-19 ... 28-31, or
        // with natural lanes 0-3, 4-7, 16-19, 20-23 | 8-11 ... 28-31.
        if constexpr (kNaturalLanes) {
            store256<Stream>(d, _mm256_permute2x128_si256(q0, q1, 0x20));
            store256<Stream>(d + 32, _mm256_permute2x128_si256(q0, q1, 0x31));
            store256<Stream>(d + 64, _mm256_permute2x128_si256(q2, q3, 0x20));
            store256<Stream>(d + 96, _mm256_permute2x128_si256(q2, q3, 0x31));
        } else {
            store256<Stream>(d, _mm256_permute2x128_si256(q0, q1, 0x20));
            store256<Stream>(d + 32, _mm256_permute2x128_si256(q2, q3, 0x20));
            store256<Stream>(d + 64, _mm256_permute2x128_si256(q0, q1, 0x31));
            store256<Stream>(d + 96, _mm256_permute2x128_si256(q2, q3, 0x31));
        }
    }
#endif

    template <bool Stream>
    [[gnu::always_inline]] void main16(uint8_t* d, const cursor& c) const
    {
        lanes8 lo, hi;
        source.main16(c, lo, hi);
        put16<Stream>(d, bytes(evaluate(k, lo.y, lo.u, lo.v, kStride), evaluate(k, hi.y, hi.u, hi.v, kStride)));
    }

    // A source may keep some of its narrow steps out of line
    // (S::kNarrowApart<Bytes, AlignedStore>): GCC inlines by what the whole
    // unit would grow, so a unit of many rows inlines steps that a unit of
    // one kept apart, and the rows' code would follow the unit they sit in.
    template <bool AlignedStore>
    static constexpr bool narrow_apart()
    {
        if constexpr (requires { S::template kNarrowApart<Bytes, AlignedStore>; })
            return S::template kNarrowApart<Bytes, AlignedStore>;
        else
            return false;
    }

    template <bool AlignedStore>
    void narrow(uint8_t* d, const cursor& c, uint32_t m, bool last) const
    {
        if constexpr (narrow_apart<AlignedStore>())
            narrow_out_of_line<AlignedStore>(d, c, m, last);
        else
            narrow_step<AlignedStore>(d, c, m, last);
    }

    template <bool AlignedStore>
    [[gnu::noinline]] void narrow_out_of_line(uint8_t* d, const cursor& c, uint32_t m, bool last) const
    {
        narrow_step<AlignedStore>(d, c, m, last);
    }

    template <bool AlignedStore>
    void narrow_step(uint8_t* d, const cursor& c, uint32_t m, bool last) const
    {
        lanes8 l;
        source.narrow(c, m, last, l);
        const bgr8 e = evaluate(k, l.y, l.u, l.v, kStride);
        const __m128i v = first_four(bytes(e, e));
        if (m == 4) {
            if constexpr (Bytes == 3) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(d), v);
                store32(d + 8, _mm_srli_si128(v, 8));
            } else if constexpr (AlignedStore) {
                _mm_store_si128(reinterpret_cast<__m128i*>(d), v);
            } else {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
            }
        } else if constexpr (Bytes == 3) {
            store32(d, v);
            store32(d + 2, _mm_srli_si128(v, 2));
        } else {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d), v);
        }
    }

    // The steps run on copies of the row's place: through the references
    // every store of a step might have changed them.
    template <bool Stream>
    void run_main(uint8_t*& dRow, cursor& cRow, uint32_t& nRow) const
    {
        uint8_t* d = dRow;
        cursor c = cRow;
        uint32_t n = nRow;
        if constexpr (M == method::avx2) {
#if defined(__AVX2__)
            const weights256 w = weights();
            while (n >= kMain + 2) {
                source.prefetch(c);
                main32<Stream>(w, d, c);
                d += kMain * Bytes;
                S::advance(c, kMain);
                n -= kMain;
            }
            // A row of whole wide steps ends on one rather than on eight
            // narrow ones.
            if constexpr (kWideLast) {
                if (n == kMain) {
                    main32<Stream, true>(w, d, c);
                    d += kMain * Bytes;
                    S::advance(c, kMain);
                    n = 0;
                }
            }
#endif
        } else {
            while (n >= kMain + 2) {
                source.prefetch(c);
                main16<Stream>(d, c);
                d += kMain * Bytes;
                S::advance(c, kMain);
                n -= kMain;
            }
        }
        dRow = d;
        cRow = c;
        nRow = n;
    }

    template <bool AlignedStore>
    void run_rest(uint8_t* d, cursor& c, uint32_t n) const
    {
        for (; n > 4; n -= 4, d += 4 * Bytes)
            narrow<AlignedStore>(d, c, 4, false), S::advance(c, 4);
        for (; n > 2; n -= 2, d += 2 * Bytes)
            narrow<false>(d, c, 2, false), S::advance(c, 2);
        if (n == 2)
            narrow<false>(d, c, 2, true);
    }

    void row(uint8_t* d, cursor c, uint32_t n) const
    {
        auto on = [](const void* p, uintptr_t a) { return (reinterpret_cast<uintptr_t>(p) & (a - 1)) == 0; };
        if constexpr (Bytes == 3) {
            if (on(d, 16) && stream)
                run_main<true>(d, c, n);
            else
                run_main<false>(d, c, n);
            run_rest<false>(d, c, n);
        } else {
            if (!on(d, 8)) {
                run_main<false>(d, c, n);
                run_rest<false>(d, c, n);
                return;
            }
            if (!on(d, 64) && n >= 4) {
                for (; !on(d, 16); n -= 2, d += 8)
                    narrow<false>(d, c, 2, false), S::advance(c, 2);
                for (; n >= 6 && !on(d, 64); n -= 4, d += 16)
                    narrow<true>(d, c, 4, false), S::advance(c, 4);
            }
            if (stream)
                run_main<true>(d, c, n);
            else
                run_main<false>(d, c, n);
            run_rest<true>(d, c, n);
        }
    }
};

// Source row r into destination row h - 1 - r, then the fence for the
// streaming stores (also when nothing was written).
template <class S, size_t Bytes, method M>
void convert(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint8_t* k = M == method::avx2 ? qv_get_yuv_to_bgr_constants_avx2_asm(&pSource->format)
                                         : qv_get_yuv_to_bgr_constants_sse2_asm(&pSource->format);
    const bool stream = Bytes == 4
                            ? qv_bgrx_rows_stream(pDestination, pSource)
                            : qv_conversion_streams(pDestination, pSource, qv_last_row_first_descends(pDestination));
    const bgr_row<S, Bytes, M> r{k, S{k}, stream};
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    const ptrdiff_t dStride = pDestination->planeStride[0];
    uint8_t* d = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    if (height != 0)
        d += static_cast<ptrdiff_t>(height - 1) * dStride;
    for (uint32_t i = 0; i < height; ++i, d -= dStride)
        r.row(d, S::start(pSource, i), width);
    if constexpr (M == method::avx2) {
#if defined(__AVX2__)
        _mm256_zeroupper();
#endif
    } else {
        _mm_empty();
    }
    _mm_sfence();
}

} // namespace qv_bgr_row_walk
} // namespace
