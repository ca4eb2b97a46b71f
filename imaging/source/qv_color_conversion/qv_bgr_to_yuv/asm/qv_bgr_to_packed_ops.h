// The BGR and BGRX to packed 4:2:2 instruction-set rows, written once: the
// 16-bit lane arithmetic, the 2-, 8- and 32-pixel steps and the row walk.
// A row's unit instantiates packed_kernel with its instruction set, source
// pixel size and byte order. Everything sits in an unnamed namespace, so
// each unit compiles its own copy for its own instruction set.
//
// Lanes: a sample c enters as c * 256, a pair sum as (c0 + c1) * 128; each
// term is the high half of the unsigned product with its weight, which is
// the reference's (c * w) >> 8 (pair: >> 9). With the table's weights no
// partial sum leaves -4079..8191, so 16-bit adds never wrap; the shift by 5
// and the unsigned byte pack are the reference's clamp.
#pragma once

#include "qv_basic/qv_compiler.h"
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_blocks.h"
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_rows.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

enum class Isa { sse2, ssse3, avx2 };
// table: the order row of the destination's format, read per call.
enum class Order { uyvy, yuy2, yvyu, table };

inline bool on(const void* p, uintptr_t bytes)
{
    return (reinterpret_cast<uintptr_t>(p) & (bytes - 1)) == 0;
}

inline __m128i at16(const uint8_t* k, size_t offset)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(k + offset));
}

template <bool Aligned>
__m128i load16(const uint8_t* p)
{
    if constexpr (Aligned)
        return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
    else
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The 128-bit rows of a block (the AVX2 block's weight rows start with
// the same eight words).
struct rows128 {
    __m128i by, gy, ry, luma, bu, gu, gv, ru, bv, chroma;
    __m128i first, second, third, sign, pairOffsets;
    __m128i highByte, lowWord, shuffle4, shuffle3lo, shuffle3hi;

    rows128(const uint8_t* k, const qv_bgr_to_yuv_block::offsets& o)
        : by(at16(k, o.b_for_y)), gy(at16(k, o.g_for_y)), ry(at16(k, o.r_for_y)), luma(at16(k, o.luma)),
          bu(at16(k, o.b_for_u)), gu(at16(k, o.g_for_u)), gv(at16(k, o.g_for_v)), ru(at16(k, o.r_for_u)),
          bv(at16(k, o.b_for_v)), chroma(at16(k, o.chroma)), first(at16(k, o.pair_first)),
          second(at16(k, o.pair_second)), third(at16(k, o.pair_third)), sign(at16(k, o.pair_sign)),
          pairOffsets(at16(k, o.pair_offsets)), highByte(at16(k, o.high_byte)), lowWord(at16(k, o.low_word)),
          shuffle4(at16(k, o.shuffle_4byte)),
          shuffle3lo(o.shuffle_3byte_lo == qv_bgr_to_yuv_block::kNone ? _mm_setzero_si128()
                                                                      : at16(k, o.shuffle_3byte_lo)),
          shuffle3hi(o.shuffle_3byte_hi == qv_bgr_to_yuv_block::kNone ? _mm_setzero_si128()
                                                                      : at16(k, o.shuffle_3byte_hi))
    {
    }
};

// B, G and R of eight pixels, each c * 256.
struct bgr8 {
    __m128i b, g, r;
    __m128i ra; // (R, fourth byte) words of 4-byte pixels
};

// Four 4-byte pixels to their (B, G) words in the low half and their
// (R, fourth byte) words in the high half.
template <Isa Level>
__m128i split4(const rows128& k, __m128i v)
{
    if constexpr (Level == Isa::sse2) {
        v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 1, 2, 0));
        v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(3, 1, 2, 0));
        return _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 1, 2, 0));
    } else {
        return _mm_shuffle_epi8(v, k.shuffle4);
    }
}

inline bgr8 widen(const rows128& k, __m128i lo, __m128i hi)
{
    const __m128i bg = _mm_unpacklo_epi64(lo, hi);
    const __m128i ra = _mm_unpackhi_epi64(lo, hi);
    return {_mm_slli_epi16(bg, 8), _mm_and_si128(bg, k.highByte), _mm_slli_epi16(ra, 8), ra};
}

// Four 3-byte pixels from bytes 0 to 11 of v as four 4-byte pixels (the
// fourth byte is the next pixel's blue, dropped with the shift of R).
inline __m128i spread3(__m128i v)
{
    const __m128i p01 = _mm_unpacklo_epi32(v, _mm_srli_si128(v, 3));
    const __m128i p23 = _mm_unpacklo_epi32(_mm_srli_si128(v, 6), _mm_srli_si128(v, 9));
    return _mm_unpacklo_epi64(p01, p23);
}

// SSSE3: the block's 3-byte shuffles give (B, G) words and R * 256 words.
inline bgr8 widen3(const rows128& k, __m128i lo, __m128i hi)
{
    const __m128i bg = _mm_unpacklo_epi64(lo, hi);
    return {_mm_slli_epi16(bg, 8), _mm_and_si128(bg, k.highByte), _mm_unpackhi_epi64(lo, hi), _mm_setzero_si128()};
}

// Pair sums (c0 + c1) * 128 of pixels 0-7 of a, then of b.
template <Isa Level, class Row>
QV_NO_ICF __m128i pair_sums(const rows128& k, __m128i a, __m128i b)
{
    if constexpr (Level == Isa::sse2) {
        // The rounding average of two multiples of 256 is exact.
        auto half = [&k](__m128i v) {
            __m128i s = _mm_avg_epu16(_mm_and_si128(v, k.lowWord), _mm_srli_epi32(v, 16));
            s = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 1, 2, 0));
            s = _mm_shufflehi_epi16(s, _MM_SHUFFLE(3, 1, 2, 0));
            return _mm_shuffle_epi32(s, _MM_SHUFFLE(3, 1, 2, 0));
        };
        return _mm_unpacklo_epi64(half(a), half(b));
    } else {
        return _mm_hadd_epi16(_mm_srli_epi16(a, 1), _mm_srli_epi16(b, 1));
    }
}

// Sixteen pixels (b: pixels 8-15): Y of pixels 0-15 as bytes, and the U of
// pairs 0-7 then their V as bytes. Before the shift the values are the
// reference's in 1/32 (8-bit) or 1/8 (10-bit) steps.
//
// The steps of the lane arithmetic take the row's kernel (Row), unused but
// for giving each row instances of its own, kept from folding: in a unit of
// many rows, shared or folded instances would have many callers, and GCC
// would inline them otherwise than each row's own unit did.
template <Isa Level, class Row>
QV_NO_ICF void compute16_words(const rows128& k, const bgr8& a, const bgr8& b, __m128i& ya, __m128i& yb, __m128i& u,
                     __m128i& v)
{
    auto luma_q = [&k](const bgr8& p) {
        __m128i y = _mm_add_epi16(_mm_mulhi_epu16(p.b, k.by), _mm_mulhi_epu16(p.g, k.gy));
        return _mm_add_epi16(_mm_add_epi16(y, _mm_mulhi_epu16(p.r, k.ry)), k.luma);
    };
    ya = luma_q(a);
    yb = luma_q(b);
    const __m128i sb = pair_sums<Level, Row>(k, a.b, b.b);
    const __m128i sg = pair_sums<Level, Row>(k, a.g, b.g);
    const __m128i sr = pair_sums<Level, Row>(k, a.r, b.r);
    u = _mm_add_epi16(_mm_mulhi_epu16(sb, k.bu), k.chroma);
    u = _mm_sub_epi16(_mm_sub_epi16(u, _mm_mulhi_epu16(sg, k.gu)), _mm_mulhi_epu16(sr, k.ru));
    v = _mm_add_epi16(_mm_mulhi_epu16(sr, k.bu), k.chroma); // b_for_u is r_for_v
    v = _mm_sub_epi16(_mm_sub_epi16(v, _mm_mulhi_epu16(sg, k.gv)), _mm_mulhi_epu16(sb, k.bv));
}

template <Isa Level, class Row>
QV_NO_ICF void compute16(const rows128& k, const bgr8& a, const bgr8& b, __m128i& y, __m128i& uv)
{
    __m128i ya, yb, u, v;
    compute16_words<Level, Row>(k, a, b, ya, yb, u, v);
    y = _mm_packus_epi16(_mm_srai_epi16(ya, 5), _mm_srai_epi16(yb, 5));
    uv = _mm_packus_epi16(_mm_srai_epi16(u, 5), _mm_srai_epi16(v, 5));
}

// Sixteen pixels to 32 destination bytes; with b equal to a, the first 16
// bytes are pixels 0-7.
template <Isa Level, Order O, class Row>
QV_NO_ICF void convert16(const rows128& k, const bgr8& a, const bgr8& b, __m128i& out0, __m128i& out1, __m128i order)
{
    __m128i y, uv;
    compute16<Level, Row>(k, a, b, y, uv);
    if constexpr (O == Order::table) {
        // Staged as U0-3, V0-3, Y0-7 for the order row.
        const __m128i q = _mm_unpacklo_epi32(uv, _mm_srli_si128(uv, 8));
        out0 = _mm_shuffle_epi8(_mm_unpacklo_epi64(q, y), order);
        out1 = _mm_shuffle_epi8(_mm_unpackhi_epi64(q, y), order);
        return;
    }
    const __m128i c = O == Order::yvyu ? _mm_unpacklo_epi8(_mm_unpackhi_epi64(uv, uv), uv)
                                       : _mm_unpacklo_epi8(uv, _mm_unpackhi_epi64(uv, uv));
    if constexpr (O == Order::uyvy) {
        out0 = _mm_unpacklo_epi8(c, y);
        out1 = _mm_unpackhi_epi8(c, y);
    } else {
        out0 = _mm_unpacklo_epi8(y, c);
        out1 = _mm_unpackhi_epi8(y, c);
    }
}

#if defined(__AVX2__)
// The AVX2 rows of the 32-pixel step (AVX2 units only).
struct rows256 {
    __m256i by, gy, ry, luma, bu, gu, gv, ru, bv, chroma, highByte, shuffle4;

    explicit rows256(const uint8_t* k)
        : by(at(k, qv_bgr_to_yuv_block::kAvx2.b_for_y)), gy(at(k, qv_bgr_to_yuv_block::kAvx2.g_for_y)),
          ry(at(k, qv_bgr_to_yuv_block::kAvx2.r_for_y)), luma(at(k, qv_bgr_to_yuv_block::kAvx2.luma)),
          bu(at(k, qv_bgr_to_yuv_block::kAvx2.b_for_u)), gu(at(k, qv_bgr_to_yuv_block::kAvx2.g_for_u)),
          gv(at(k, qv_bgr_to_yuv_block::kAvx2.g_for_v)), ru(at(k, qv_bgr_to_yuv_block::kAvx2.r_for_u)),
          bv(at(k, qv_bgr_to_yuv_block::kAvx2.b_for_v)), chroma(at(k, qv_bgr_to_yuv_block::kAvx2.chroma)),
          highByte(_mm256_broadcastsi128_si256(at16(k, qv_bgr_to_yuv_block::kAvx2.high_byte))),
          shuffle4(_mm256_broadcastsi128_si256(at16(k, qv_bgr_to_yuv_block::kAvx2.shuffle_4byte)))
    {
    }
    static __m256i at(const uint8_t* k, size_t offset)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(k + offset));
    }
};

// One (B, G, R) set for 32 pixels in the lane arrangement of the loads:
// lane 0 pixels 0-3 and 8-11, lane 1 pixels 4-7 and 12-15 (of each half).
template <bool Aligned>
__m256i load32(const uint8_t* p)
{
    if constexpr (Aligned)
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
    else
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

struct bgr16x2 {
    __m256i b, g, r, ra;
};

bgr16x2 widen256(const rows256& k, __m256i p0, __m256i p1)
{
    p0 = _mm256_shuffle_epi8(p0, k.shuffle4);
    p1 = _mm256_shuffle_epi8(p1, k.shuffle4);
    const __m256i bg = _mm256_unpacklo_epi64(p0, p1), ra = _mm256_unpackhi_epi64(p0, p1);
    return {_mm256_slli_epi16(bg, 8), _mm256_and_si256(bg, k.highByte), _mm256_slli_epi16(ra, 8), ra};
}

__m256i luma256(const rows256& k, const bgr16x2& p)
{
    __m256i y = _mm256_add_epi16(_mm256_mulhi_epu16(p.b, k.by), _mm256_mulhi_epu16(p.g, k.gy));
    y = _mm256_add_epi16(_mm256_add_epi16(y, _mm256_mulhi_epu16(p.r, k.ry)), k.luma);
    return _mm256_srai_epi16(y, 5);
}

template <Order O, bool Aligned>
void convert32_avx2(const rows256& k, const uint8_t* s, __m256i& out0, __m256i& out1, __m128i order, uint8_t* alpha)
{
    const bgr16x2 a = widen256(k, load32<Aligned>(s), load32<Aligned>(s + 32));
    const bgr16x2 b = widen256(k, load32<Aligned>(s + 64), load32<Aligned>(s + 96));
    const __m256i y = _mm256_packus_epi16(luma256(k, a), luma256(k, b));
    auto sums = [](__m256i x, __m256i z) { return _mm256_hadd_epi16(_mm256_srli_epi16(x, 1), _mm256_srli_epi16(z, 1)); };
    const __m256i sb = sums(a.b, b.b), sg = sums(a.g, b.g), sr = sums(a.r, b.r);
    __m256i u = _mm256_add_epi16(_mm256_mulhi_epu16(sb, k.bu), k.chroma);
    u = _mm256_sub_epi16(_mm256_sub_epi16(u, _mm256_mulhi_epu16(sg, k.gu)), _mm256_mulhi_epu16(sr, k.ru));
    __m256i v = _mm256_add_epi16(_mm256_mulhi_epu16(sr, k.bu), k.chroma);
    v = _mm256_sub_epi16(_mm256_sub_epi16(v, _mm256_mulhi_epu16(sg, k.gv)), _mm256_mulhi_epu16(sb, k.bv));
    const __m256i uv = _mm256_packus_epi16(_mm256_srai_epi16(u, 5), _mm256_srai_epi16(v, 5));
    __m256i o0, o1;
    if constexpr (O == Order::table) {
        const __m256i q = _mm256_unpacklo_epi32(uv, _mm256_srli_si256(uv, 8));
        const __m256i row = _mm256_broadcastsi128_si256(order);
        o0 = _mm256_shuffle_epi8(_mm256_unpacklo_epi64(q, y), row);
        o1 = _mm256_shuffle_epi8(_mm256_unpackhi_epi64(q, y), row);
        // Alpha bytes come out in 4-pixel dwords 0-3, 8-11, 16-19, 24-27,
        // then 4-7, 12-15, ...
        const __m256i alphas = _mm256_packus_epi16(_mm256_srli_epi16(a.ra, 8), _mm256_srli_epi16(b.ra, 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(alpha),
                            _mm256_permutevar8x32_epi32(alphas, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
    } else {
    const __m256i c = O == Order::yvyu ? _mm256_unpacklo_epi8(_mm256_unpackhi_epi64(uv, uv), uv)
                                       : _mm256_unpacklo_epi8(uv, _mm256_unpackhi_epi64(uv, uv));
    if constexpr (O == Order::uyvy) {
        o0 = _mm256_unpacklo_epi8(c, y);
        o1 = _mm256_unpackhi_epi8(c, y);
    } else {
        o0 = _mm256_unpacklo_epi8(y, c);
        o1 = _mm256_unpackhi_epi8(y, c);
    }
    }
    // Quarters hold pixels 0-3, 8-11, 4-7, 12-15: the only lane crossing.
    out0 = _mm256_permute4x64_epi64(o0, _MM_SHUFFLE(3, 1, 2, 0));
    out1 = _mm256_permute4x64_epi64(o1, _MM_SHUFFLE(3, 1, 2, 0));
}

#endif

enum class Store { unaligned, aligned, stream };

template <Store S>
void store16(uint8_t* d, __m128i v)
{
    if constexpr (S == Store::stream)
        _mm_stream_si128(reinterpret_cast<__m128i*>(d), v);
    else if constexpr (S == Store::aligned)
        _mm_store_si128(reinterpret_cast<__m128i*>(d), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
}

template <Isa Level, size_t Bytes, Order O>
struct packed_kernel {
    static_assert(Bytes == 3 || Bytes == 4);
    static_assert(Level != Isa::avx2 || Bytes == 4);
    static_assert(O != Order::table || (Bytes == 4 && Level != Isa::sse2));
#if !defined(__AVX2__)
    static_assert(Level != Isa::avx2, "AVX2 rows live in units built for AVX2");
#endif
    // The mixing buffer writes alpha to plane 3 and always loads unaligned.
    static constexpr bool kAlpha = O == Order::table;
    static constexpr uintptr_t kLoadAlign = kAlpha ? 0 : Level == Isa::avx2 ? 32 : 16;

    const uint8_t* block;
    rows128 k;
    __m128i order; // the destination's order row (mixing buffer only)

    explicit packed_kernel(const IMAGE* pDestination)
        : block(Level == Isa::avx2 ? qv_get_bgr_to_yuv_constants_avx2_asm(&pDestination->format)
                                   : qv_get_bgr_to_yuv_constants_sse2_asm(&pDestination->format)),
          k(block, Level == Isa::avx2 ? qv_bgr_to_yuv_block::kAvx2 : qv_bgr_to_yuv_block::kSse2),
          order(kAlpha ? _mm_load_si128(reinterpret_cast<const __m128i*>(
                             qv_bgra_to_xyzy_sse3s_asm_constants[qv_bgra_to_xyzy_order_row(pDestination->format.colorFormat)]))
                       : _mm_setzero_si128())
    {
    }

    struct cursor {
        uint8_t* d;
        const uint8_t* s;
        uint8_t* a; // alpha row position (mixing buffer only)
        uint32_t n;
        void advance(uint32_t pixels)
        {
            d += 2 * pixels;
            s += Bytes * pixels;
            if constexpr (kAlpha)
                a += pixels;
            n -= pixels;
        }
    };

    // One pair: lanes Y0, U, V, Y1, each from three inputs weighted by the
    // pair rows; the sign row subtracts the second and third in U and V.
    void pair(cursor& c) const
    {
        const uint8_t* s = c.s;
        const int b0 = s[0], g0 = s[1], r0 = s[2], b1 = s[Bytes], g1 = s[Bytes + 1], r1 = s[Bytes + 2];
        const auto w = [](int v) { return static_cast<short>(v << 8); };
        const auto m = [](int v0, int v1) { return static_cast<short>((v0 + v1) << 7); };
        const __m128i first = _mm_setr_epi16(w(b0), m(b0, b1), m(r0, r1), w(b1), 0, 0, 0, 0);
        const __m128i second = _mm_setr_epi16(w(g0), m(g0, g1), m(g0, g1), w(g1), 0, 0, 0, 0);
        const __m128i third = _mm_setr_epi16(w(r0), m(r0, r1), m(b0, b1), w(r1), 0, 0, 0, 0);
        const __m128i rest = _mm_mullo_epi16(
            _mm_add_epi16(_mm_mulhi_epu16(second, k.second), _mm_mulhi_epu16(third, k.third)), k.sign);
        __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mulhi_epu16(first, k.first), k.pairOffsets), rest);
        x = _mm_srai_epi16(x, 5);
        if constexpr (O == Order::table) {
            // Lanes Y0, U, V, Y1 staged as U at byte 0, V at byte 4, Y at bytes 8 and 9.
            x = _mm_packus_epi16(x, x);
            const int32_t v = _mm_cvtsi128_si32(x);
            const __m128i staged = _mm_setr_epi8(static_cast<char>(v >> 8), 0, 0, 0, static_cast<char>(v >> 16), 0, 0, 0,
                                                 static_cast<char>(v), static_cast<char>(v >> 24), 0, 0, 0, 0, 0, 0);
            const int32_t out = _mm_cvtsi128_si32(_mm_shuffle_epi8(staged, order));
            std::memcpy(c.d, &out, 4);
            c.a[0] = s[3];
            c.a[1] = s[7];
        } else {
            if constexpr (O == Order::uyvy)
                x = _mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 2, 0, 1));
            else if constexpr (O == Order::yuy2)
                x = _mm_shufflelo_epi16(x, _MM_SHUFFLE(2, 3, 1, 0));
            else
                x = _mm_shufflelo_epi16(x, _MM_SHUFFLE(1, 3, 2, 0));
            const int32_t out = _mm_cvtsi128_si32(_mm_packus_epi16(x, x));
            std::memcpy(c.d, &out, 4);
        }
        c.advance(2);
    }

    // Eight pixels from exactly 8 * Bytes source bytes.
    template <bool AlignedLoads>
    bgr8 eight_in(const uint8_t* s) const
    {
        if constexpr (Bytes == 4) {
            return widen(k, split4<Level>(k, load16<AlignedLoads>(s)), split4<Level>(k, load16<AlignedLoads>(s + 16)));
        } else {
            // Loads at bytes 0 and 8 of the 24: pixels 4-7 are bytes 4-15 of the second.
            const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8));
            if constexpr (Level == Isa::sse2)
                return widen(k, split4<Level>(k, spread3(lo)), split4<Level>(k, spread3(_mm_srli_si128(hi, 4))));
            else
                return widen3(k, _mm_shuffle_epi8(lo, k.shuffle3lo), _mm_shuffle_epi8(hi, k.shuffle3hi));
        }
    }

    // Sixteen 3-byte pixels from three loads, cut into windows at bytes 0,
    // 12, 24 and 36.
    template <bool AlignedLoads>
    void sixteen3_in(const uint8_t* s, bgr8& a, bgr8& b) const
    {
        sixteen3_of<AlignedLoads>(k, s, a, b);
    }
    template <bool AlignedLoads>
    static void sixteen3_of(const rows128& k, const uint8_t* s, bgr8& a, bgr8& b)
    {
        const __m128i l0 = load16<AlignedLoads>(s), l1 = load16<AlignedLoads>(s + 16),
                      l2 = load16<AlignedLoads>(s + 32);
        if constexpr (Level == Isa::sse2) {
            const __m128i w1 = _mm_or_si128(_mm_srli_si128(l0, 12), _mm_slli_si128(l1, 4));
            const __m128i w2 = _mm_or_si128(_mm_srli_si128(l1, 8), _mm_slli_si128(l2, 8));
            a = widen(k, split4<Level>(k, spread3(l0)), split4<Level>(k, spread3(w1)));
            b = widen(k, split4<Level>(k, spread3(w2)), split4<Level>(k, spread3(_mm_srli_si128(l2, 4))));
        } else {
            const __m128i w1 = _mm_alignr_epi8(l1, l0, 12), w2 = _mm_alignr_epi8(l2, l1, 8);
            a = widen3(k, _mm_shuffle_epi8(l0, k.shuffle3lo), _mm_shuffle_epi8(w1, k.shuffle3lo));
            b = widen3(k, _mm_shuffle_epi8(w2, k.shuffle3lo), _mm_shuffle_epi8(l2, k.shuffle3hi));
        }
    }

    // The A bytes of pixels 0-7 of a, then of b.
    static __m128i alphas(const bgr8& a, const bgr8& b)
    {
        return _mm_packus_epi16(_mm_srli_epi16(a.ra, 8), _mm_srli_epi16(b.ra, 8));
    }

    template <bool AlignedLoads, Store S>
    void eight(cursor& c) const
    {
        const bgr8 a = eight_in<AlignedLoads>(c.s);
        __m128i o0, o1;
        convert16<Level, O, packed_kernel>(k, a, a, o0, o1, order);
        store16<S>(c.d, o0);
        if constexpr (kAlpha)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(c.a), alphas(a, a));
        c.advance(8);
    }

    template <bool AlignedLoads, Store S>
    void sixteen(uint8_t* d, const uint8_t* s, uint8_t* alpha) const
    {
        bgr8 a, b;
        if constexpr (Bytes == 4) {
            a = eight_in<AlignedLoads>(s);
            b = eight_in<AlignedLoads>(s + 32);
        } else {
            sixteen3_in<AlignedLoads>(s, a, b);
        }
        __m128i o0, o1;
        convert16<Level, O, packed_kernel>(k, a, b, o0, o1, order);
        store16<S>(d, o0);
        store16<S>(d + 16, o1);
        if constexpr (kAlpha)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(alpha), alphas(a, b));
    }

    template <bool AlignedLoads, Store S>
    void thirty_two(cursor& c) const
    {
        uint8_t* d = c.d;
        const uint8_t* s = c.s;
        // One prefetch per 16 pixels where a half is its own pass, two lines
        // ahead per step otherwise.
        constexpr bool perHalf = Bytes == 3 || (kAlpha && Level != Isa::avx2);
        if constexpr (!perHalf) {
            _mm_prefetch(reinterpret_cast<const char*>(s + 256), _MM_HINT_NTA);
            _mm_prefetch(reinterpret_cast<const char*>(s + 320), _MM_HINT_NTA);
        }
        if constexpr (Level == Isa::avx2) {
#if defined(__AVX2__)
            __m256i o0, o1;
            convert32_avx2<O, AlignedLoads>(rows256(block), s, o0, o1, order, c.a);
            if constexpr (S == Store::stream) {
                _mm256_stream_si256(reinterpret_cast<__m256i*>(d), o0);
                _mm256_stream_si256(reinterpret_cast<__m256i*>(d + 32), o1);
            } else {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), o0);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 32), o1);
            }
#endif
        } else {
            for (int h = 0; h < 2; ++h) {
                if constexpr (perHalf)
                    _mm_prefetch(reinterpret_cast<const char*>(s + 16 * Bytes * h + 256), _MM_HINT_NTA);
                sixteen<AlignedLoads, S>(d + 32 * h, s + 16 * Bytes * h, kAlpha ? c.a + 16 * h : nullptr);
            }
        }
        c.advance(32);
    }

    void row(cursor c) const
    {
        if (!on(c.d, 4)) {
            // No 4-byte step reaches an aligned position from here.
            while (c.n >= 32)
                thirty_two<false, Store::unaligned>(c);
            while (c.n >= 8)
                eight<false, Store::unaligned>(c);
            while (c.n >= 2)
                pair(c);
            return;
        }
        if (!on(c.d, 64) && c.n >= 8) {
            while (!on(c.d, 16))
                pair(c);
            while (c.n >= 8 && !on(c.d, 64))
                eight<false, Store::aligned>(c);
        }
        // The head leaves d on a line whenever 32 pixels remain.
        if (kLoadAlign != 0 && on(c.s, kLoadAlign)) {
            while (c.n >= 32)
                thirty_two<true, Store::stream>(c);
            while (c.n >= 8)
                eight<Bytes == 4, Store::aligned>(c);
        } else {
            while (c.n >= 32)
                thirty_two<false, Store::stream>(c);
            while (c.n >= 8)
                eight<false, Store::aligned>(c);
        }
        while (c.n >= 2)
            pair(c);
    }

    static void convert(const IMAGE* pDestination, const IMAGE* pSource)
    {
        const packed_kernel kernel(pDestination);
        const uint32_t width = pDestination->format.dimension.width;
        const uint32_t height = pDestination->format.dimension.height;
        if (width != 0 && height != 0) {
            // Source row y fills destination row h - 1 - y, each row on its
            // own, so the rows go in whichever order walks the source up
            // through memory: a cold source read row by row downwards
            // leaves the hardware prefetcher behind at every row's start
            // (a top-down picture, seen with a negative stride, read about
            // three times slower so).
            ptrdiff_t dstStride = pDestination->planeStride[0], srcStride = pSource->planeStride[0];
            ptrdiff_t alphaStride = kAlpha ? pDestination->planeStride[3] : 0;
            const ptrdiff_t last = static_cast<ptrdiff_t>(height - 1);
            auto* d = static_cast<uint8_t*>(pDestination->pvPlane[0]) + last * dstStride;
            auto* s = static_cast<const uint8_t*>(pSource->pvPlane[0]);
            uint8_t* a = kAlpha ? static_cast<uint8_t*>(pDestination->pvPlane[3]) + last * alphaStride : nullptr;
            if (srcStride < 0) {
                d = static_cast<uint8_t*>(pDestination->pvPlane[0]);
                s += last * srcStride;
                a = kAlpha ? static_cast<uint8_t*>(pDestination->pvPlane[3]) : nullptr;
                dstStride = -dstStride, srcStride = -srcStride, alphaStride = -alphaStride;
            }
            for (uint32_t y = 0; y < height; ++y, d -= dstStride, s += srcStride, a = kAlpha ? a - alphaStride : a)
                kernel.row({d, s, a, width});
        }
        if constexpr (Level == Isa::avx2) {
#if defined(__AVX2__)
            _mm256_zeroupper();
#endif
        } else {
            _mm_empty();
        }
        _mm_sfence();
    }
};

} // namespace
