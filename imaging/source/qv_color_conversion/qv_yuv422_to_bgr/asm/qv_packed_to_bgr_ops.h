// The packed 4:2:2 (UYVY, YUY2, YVYU) to BGR and BGRA rows, written once. Per
// row: main steps of 16 pixels (32 with AVX2 and AVX-512; the AVX-512 BGRA
// step also ends a row that it fills exactly, the AVX2 BGRA walk ends with
// 16-pixel steps, the row's last 16 among them) while the next pair after the
// step is still in the row, then 4-pixel and 2-pixel steps that each read
// the pair after them, then the last pair alone with its own chroma, so that
// nothing past the row is read. When the call streams (qv_store_choice.h),
// BGR rows stream their main steps when the destination row is on 16
// bytes; BGRA rows on 8 bytes first align the destination to a cache line
// with 2- and 4-pixel steps, then stream whole lines. The templates sit in an unnamed namespace: every unit compiles its
// own copy for its own instruction set.
#pragma once

#include "qv_color_conversion/base/qv_store_choice.h"
#include "qv_color_conversion/asm/qv_yuv_to_bgr_ops.h"

#include <immintrin.h>

namespace {
namespace qv_packed_to_bgr_rows {

using namespace qv_yuv_to_bgr_ops;

enum class method { sse2, ssse3, avx2, avx512bw, avx512vbmi };

// Every source row top to bottom into the destination rows bottom to top
// through r.row(d, s, width), then the vector state cleared and the
// streaming stores fenced. Row: packed_row or a row built on it.
template <method M, class Row>
void walk_rows(const IMAGE* pDestination, const IMAGE* pSource, const Row& r)
{
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    const ptrdiff_t sStride = pSource->planeStride[0], dStride = pDestination->planeStride[0];
    const uint8_t* s = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    uint8_t* d = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    if (height != 0)
        d += static_cast<ptrdiff_t>(height - 1) * dStride;
    for (uint32_t i = 0; i < height; ++i) {
        r.row(d, s, width);
        s += sStride;
        d -= dStride;
    }
    if constexpr (M != method::sse2 && M != method::ssse3) {
#if defined(__AVX2__)
        _mm256_zeroupper();
#endif
    } else {
        _mm_empty();
    }
    _mm_sfence();
}

// Byte i of the pixel pairs' chroma gather (Offset: where a pair keeps the
// component): the 32 pixels' byte pairs, (C, C) for an even pixel and its
// pair's with the next pair's for an odd one; pair 16 comes from the second
// source's first dword.
constexpr uint8_t chroma_pair_byte(unsigned i, unsigned offset)
{
    const unsigned pixel = i / 2, pair = pixel / 2;
    const unsigned from = i % 2 == 0 || pixel % 2 == 0 ? pair : pair + 1;
    return static_cast<uint8_t>(from == 16 ? 64 + offset : 4 * from + offset);
}

// Byte i of the AVX2 step's per-lane chroma gather (Offset: 0 for U, 2 for
// V): a lane's eight pixels' byte pairs from its four pairs' bytes at
// 4p + Offset and the next pair's at 13 + Offset, (C, C) for an even
// pixel and its pair's with the next pair's for an odd one.
constexpr uint8_t lane_pair_byte(unsigned i, unsigned offset)
{
    const unsigned pixel = i % 16 / 2, pair = pixel / 2;
    const unsigned from = i % 2 == 0 || pixel % 2 == 0 ? pair : pair + 1;
    return static_cast<uint8_t>(from == 4 ? 13 + offset : 4 * from + offset);
}

template <unsigned Offset>
inline constexpr byte_table kLanePairs = make_byte_table([](unsigned i) { return lane_pair_byte(i, Offset); });

// The blend that lays the next pair's chroma over bytes 13 and 15 of a lane.
inline constexpr byte_table kNextPairOver =
    make_byte_table([](unsigned i) { return static_cast<uint8_t>(i % 16 == 13 || i % 16 == 15 ? 0x80 : 0); });

template <unsigned Offset>
inline constexpr byte_table kChromaPairs = make_byte_table([](unsigned i) { return chroma_pair_byte(i, Offset); });

// Yvyu (with Yuy2): luma in the even bytes, V before U in each pair.
template <bool Yuy2, size_t Bytes, method M, bool Yvyu = false>
struct packed_row {
    // The 32-byte form keeps slots 0-12 under their numbers.
    static constexpr bool kWideBlock = M == method::avx2 || M == method::avx512bw || M == method::avx512vbmi;
    // The wide methods' own loops write BGRA only.
    static_assert(!kWideBlock || Bytes == 4);
    static constexpr size_t kStride = kWideBlock ? 32 : 16;
    static constexpr uint32_t kGather = Yvyu ? kYVYUPairGather : Yuy2 ? kYUY2PairGather : kUYVYPairGather;
    static constexpr uint32_t kMainPixels = kWideBlock ? 32 : 16;

    const uint8_t* k;
    __m128i fourth; // the alpha byte in every byte (BGRA)
    bool stream;    // whether the aligned main steps stream (qv_store_choice.h)

    // Luma lanes Y·256 and chroma lanes C·256 (U, V, U, V ...) of four pairs.
    __m128i luma(__m128i x) const
    {
        return Yuy2 ? _mm_slli_epi16(x, 8) : _mm_and_si128(x, slot(k, kHighByteMask, kStride));
    }
    __m128i chroma(__m128i x) const
    {
        return Yuy2 ? _mm_and_si128(x, slot(k, kHighByteMask, kStride)) : _mm_slli_epi16(x, 8);
    }

    // Eight pixels from four pairs x and the pair after them (low 4 bytes of
    // n): the odd pixels take the rounding average of their pair's lane and
    // the next pair's, exact since both are multiples of 256.
    bgr8 eval_average(__m128i x, __m128i n) const
    {
        const __m128i c = chroma(x);
        // U0 U1 U2 U3 V0 V1 V2 V3 (YVYU pairs give V0 V1 U0 U1 V2 V3 U2 U3
        // after the word shuffles, so their dwords go the other way).
        const __m128i own = _mm_shuffle_epi32(
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0)),
            Yvyu ? _MM_SHUFFLE(2, 0, 3, 1) : _MM_SHUFFLE(3, 1, 2, 0));
        const __m128i nc = chroma(n);
        __m128i next = _mm_srli_si128(own, 2);
        next = _mm_insert_epi16(next, _mm_extract_epi16(nc, Yvyu ? 1 : 0), 3);
        next = _mm_insert_epi16(next, _mm_extract_epi16(nc, Yvyu ? 0 : 1), 7);
        const __m128i mean = _mm_avg_epu16(own, next);
        return evaluate(k, luma(x), _mm_unpacklo_epi16(own, mean), _mm_unpackhi_epi16(own, mean), kStride);
    }

#if defined(__SSSE3__)
    // The same through the block's pair gather and byte multiply-add.
    bgr8 eval_pair_sum(__m128i x, __m128i n) const
    {
        const __m128i a = pair_lanes(k, x, kGather, kStride);
        const __m128i b = pair_lanes(k, _mm_alignr_epi8(n, x, 8), kGather, kStride);
        return evaluate(k, luma(x), _mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b), kStride);
    }
#endif

    bgr8 eval(__m128i x, __m128i n) const
    {
        if constexpr (M == method::sse2) {
            return eval_average(x, n);
        } else {
#if defined(__SSSE3__)
            return eval_pair_sum(x, n);
#endif
        }
    }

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
            const bgra16 q = interleave_bgra(c, fourth);
            for (int i = 0; i < 4; ++i)
                store<Stream>(d + 16 * i, q.p[i]);
        }
    }

    // The first four pixels of c as bytes 0-11 (BGR) or 0-15.
    __m128i first_four(const bgr16& c) const
    {
        if constexpr (Bytes == 3) {
            __m128i out[3];
            interleave_bgr_sse2(c, out);
            return out[0];
        } else {
            return interleave_bgra(c, fourth).p[0];
        }
    }

    template <bool AlignedLoads, bool Stream>
    void main16(uint8_t* d, const uint8_t* s) const
    {
        const __m128i x0 = load<AlignedLoads>(s), x1 = load<AlignedLoads>(s + 16);
        put16<Stream>(d, bytes(eval(x0, x1), eval(x1, load32(s + 32))));
    }

#if defined(__AVX2__)
    __m256i slot256(uint32_t i) const { return _mm256_load_si256(reinterpret_cast<const __m256i*>(k + 32 * size_t{i})); }

    // The AVX2 step's constants, loaded once a row where the row's loop
    // runs the step itself. The chroma gains are doubled: the byte
    // multiply-add yields lanes of (Ca + Cb)·64, and their products with
    // twice the gain are those of (Ca + Cb)·128 with the gain, bit for bit.
    struct wide_consts {
        __m256i lumaMask, y, uForB, vForR, uForG, vForG, blue, red, green;
        __m256i uPairs, vPairs, next, halves, fourth;
        __m256i by256, by2048;
    };

    static __m256i table256(const byte_table& t) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(t.b)); }

    wide_consts wide_avx2() const
    {
        auto twice = [&](uint32_t i) {
            const __m256i g = slot256(i);
            return _mm256_add_epi16(g, g);
        };
        return {slot256(kHighByteMask),
                slot256(kY),
                twice(kUForB),
                twice(kVForR),
                twice(kUForG),
                twice(kVForG),
                slot256(kBlue),
                slot256(kRed),
                slot256(kGreen),
                table256(kLanePairs<Yvyu ? 2 : 0>),
                table256(kLanePairs<Yvyu ? 0 : 2>),
                table256(kNextPairOver),
                _mm256_set1_epi8(64),
                _mm256_unpacklo_epi8(_mm256_broadcastsi128_si256(fourth), _mm256_setzero_si256()),
                _mm256_set1_epi16(256),
                _mm256_set1_epi16(2048)};
    }

    static __m256i load256u(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

    // Sixteen pixels from the eight pairs at s and the pair after them;
    // lanes in pixel order 0-7 | 8-15. Every lane gathers its chroma from
    // one vector: its four pairs' U and V in the even bytes (own) and the
    // next pair's over bytes 13 and 15 (next), luma there. YUY2 and YVYU
    // read their chroma one byte on so that it too sits in the even bytes;
    // every read ends within the next pair.
    [[gnu::always_inline]] static void eval16(const wide_consts& c, const uint8_t* s, __m256i& b, __m256i& g,
                                              __m256i& r)
    {
        const __m256i x = load256u(s);
        eval16(c, x, Yuy2 ? load256u(s + 1) : x, load256u(s + (Yuy2 ? 4 : 3)), b, g, r);
    }

    // The same for the row's last sixteen pixels: the last pair's odd
    // pixel keeps its own chroma, and nothing past the pair is read.
    [[gnu::always_inline]] static void eval16_last(const wide_consts& c, const uint8_t* s, __m256i& b, __m256i& g,
                                                   __m256i& r)
    {
        const __m256i x = load256u(s);
        const __m256i next = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(s + (Yuy2 ? 16 : 15)),
                                                 reinterpret_cast<const __m128i*>(s + (Yuy2 ? 4 : 3)));
        eval16(c, x, Yuy2 ? _mm256_bsrli_epi128(x, 1) : x, next, b, g, r);
    }

    [[gnu::always_inline]] static void eval16(const wide_consts& c, __m256i x, __m256i own, __m256i next, __m256i& b,
                                              __m256i& g, __m256i& r)
    {
        const __m256i z = _mm256_blendv_epi8(own, next, c.next);
        const __m256i u = _mm256_maddubs_epi16(_mm256_shuffle_epi8(z, c.uPairs), c.halves);
        const __m256i v = _mm256_maddubs_epi16(_mm256_shuffle_epi8(z, c.vPairs), c.halves);
        // YUY2 and YVYU move their luma up a byte by a low-half product and
        // bring the sums down by 5 bits by high-half ones (by 2048): on the
        // multiply pipes, which the shuffles and packing leave half idle,
        // rather than the shift pipes they crowd. UYVY, whose luma needs no
        // shift, measured no faster so (slower if anything) and keeps its.
        const __m256i l = Yuy2 ? _mm256_mullo_epi16(x, c.by256) : _mm256_and_si256(x, c.lumaMask);
        const __m256i t = _mm256_mulhi_epu16(l, c.y);
        const auto down = [&](__m256i w) { return Yuy2 ? _mm256_mulhi_epi16(w, c.by2048) : _mm256_srai_epi16(w, 5); };
        // The sums stay within 16 bits (see qv_yuv_to_bgr_ops.h), so plain
        // adds give the saturating ones' words.
        b = down(_mm256_add_epi16(_mm256_sub_epi16(t, c.blue), _mm256_mulhi_epu16(u, c.uForB)));
        r = down(_mm256_add_epi16(_mm256_sub_epi16(t, c.red), _mm256_mulhi_epu16(v, c.vForR)));
        g = down(_mm256_sub_epi16(_mm256_sub_epi16(_mm256_add_epi16(t, c.green), _mm256_mulhi_epu16(u, c.uForG)),
                                  _mm256_mulhi_epu16(v, c.vForG)));
    }

    template <bool Stream>
    static void store256(uint8_t* p, __m256i v)
    {
        if constexpr (Stream)
            _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    }

    template <bool Stream>
    [[gnu::always_inline]] static void put16_avx2(const wide_consts& c, uint8_t* d, __m256i b, __m256i g, __m256i r)
    {
        const __m256i br = _mm256_packus_epi16(b, r), ga = _mm256_packus_epi16(g, c.fourth);
        const __m256i bg = _mm256_unpacklo_epi8(br, ga), ra = _mm256_unpackhi_epi8(br, ga);
        const __m256i lo = _mm256_unpacklo_epi16(bg, ra), hi = _mm256_unpackhi_epi16(bg, ra);
        store256<Stream>(d, _mm256_permute2x128_si256(lo, hi, 0x20));
        store256<Stream>(d + 32, _mm256_permute2x128_si256(lo, hi, 0x31));
    }

    // Colour: a hook on the 16-bit B, G, R lanes before they are stored
    // (the title rows weigh them there); identity by default.
    struct same_colour {
        void operator()(__m256i&, __m256i&, __m256i&) const {}
#if defined(__AVX512BW__)
        void operator()(__m512i&, __m512i&, __m512i&) const {}
#endif
    };

    template <bool Stream, class Colour = same_colour>
    [[gnu::always_inline]] static void step32(const wide_consts& c, uint8_t* d, const uint8_t* s,
                                              const Colour& colour = {})
    {
        __m256i b, g, r;
        eval16(c, s, b, g, r);
        colour(b, g, r);
        put16_avx2<Stream>(c, d, b, g, r);
        eval16(c, s + 32, b, g, r);
        colour(b, g, r);
        put16_avx2<Stream>(c, d + 64, b, g, r);
    }

#endif

#if defined(__AVX512BW__)
    // The block's 32-byte slots repeated over both halves, loaded once a
    // row: the destination may alias the block as far as the compiler
    // knows, so slots read in the loop would be read again every step.
    struct wide_block {
        weights512 k;
        __m512i mask, ones, gather;
        __m512i fourth;     // alpha words, the high halves of the R, A packing
        __m512i interleave; // b0 g0 b1 g1 ... of a lane's packed eight and eight
        __m512i first, second;
        // VBMI: the byte pairs of every pixel's U and V lanes from the
        // sixteen pairs and the next, and the BGRA bytes of pixels 0-15 and
        // 16-31 from the B, G and R, alpha packings.
        __m512i uPairs, vPairs, out0, out1;
    };

    wide_block wide() const
    {
        auto s = [&](uint32_t i) { return _mm512_broadcast_i64x4(slot256(i)); };
        const __m512i pairs = _mm512_broadcast_i32x4(_mm_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15));
        return {weights_of(k), s(kHighByteMask), s(kOnes), s(kGather),
                _mm512_unpacklo_epi8(_mm512_broadcast_i32x4(fourth), _mm512_setzero_si512()), pairs,
                _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11), _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15),
                load_table(kChromaPairs<kUOffset>), load_table(kChromaPairs<kVOffset>), load_table(kBgraOutput0),
                load_table(kBgraOutput1)};
    }

    // Where a pair keeps its U and V bytes.
    static constexpr unsigned kUOffset = Yvyu ? 3 : Yuy2 ? 1 : 0;
    static constexpr unsigned kVOffset = Yvyu ? 1 : Yuy2 ? 3 : 2;

    // Thirty-two pixels: x the sixteen pairs, nx the pair after them in
    // its low dword; lanes in pixel order 0-7 | 8-15 | 16-23 | 24-31.
    // Colour: the hook of step32, on the 512-bit B, G, R lanes.
    template <class Colour = same_colour>
    [[gnu::always_inline]] static void main64(const wide_block& w, uint8_t* d, const uint8_t* s, __m512i nx,
                                              bool streamed, const Colour& colour = {})
    {
        const __m512i x = _mm512_loadu_si512(s);
        const __m512i l = Yuy2 ? _mm512_slli_epi16(x, 8) : _mm512_and_si512(x, w.mask);
        __m512i u, v;
        if constexpr (M == method::avx512vbmi) {
#if defined(__AVX512VBMI__)
            u = _mm512_slli_epi16(_mm512_maddubs_epi16(_mm512_permutex2var_epi8(x, w.uPairs, nx), w.ones), 7);
            v = _mm512_slli_epi16(_mm512_maddubs_epi16(_mm512_permutex2var_epi8(x, w.vPairs, nx), w.ones), 7);
#endif
        } else {
            // Each lane's pairs 2-5: the sixteen bytes eight on.
            const __m512i y = _mm512_alignr_epi32(nx, x, 2);
            const __m512i ca = _mm512_slli_epi16(_mm512_maddubs_epi16(_mm512_shuffle_epi8(x, w.gather), w.ones), 7);
            const __m512i cb = _mm512_slli_epi16(_mm512_maddubs_epi16(_mm512_shuffle_epi8(y, w.gather), w.ones), 7);
            u = _mm512_unpacklo_epi64(ca, cb), v = _mm512_unpackhi_epi64(ca, cb);
        }
        __m512i b, g, r, p0, p1;
        evaluate512(w.k, l, u, v, b, g, r);
        colour(b, g, r);
        if constexpr (M == method::avx512vbmi) {
#if defined(__AVX512VBMI__)
            bgra512(b, g, r, w.fourth, w.out0, w.out1, p0, p1);
#endif
        } else {
            const __m512i bg = _mm512_shuffle_epi8(_mm512_packus_epi16(b, g), w.interleave);
            const __m512i ra = _mm512_shuffle_epi8(_mm512_packus_epi16(r, w.fourth), w.interleave);
            const __m512i lo = _mm512_unpacklo_epi16(bg, ra), hi = _mm512_unpackhi_epi16(bg, ra);
            p0 = _mm512_permutex2var_epi64(lo, w.first, hi);
            p1 = _mm512_permutex2var_epi64(lo, w.second, hi);
        }
        store128(d, p0, p1, streamed);
    }

    // The wide steps of a BGRA row, the last one also when it ends the row
    // (its odd last pixel then takes its own pair's chroma, as the last
    // pair does).
    template <bool Stream>
    static void run_main512(const wide_block& w, uint8_t*& dRef, const uint8_t*& sRef, uint32_t& nRef)
    {
        // Locals: the stores through d could otherwise alias the references.
        uint8_t* d = dRef;
        const uint8_t* s = sRef;
        uint32_t n = nRef;
        for (; n >= 34; n -= 32, d += 128, s += 64) {
            prefetch(s + 256);
            main64(w, d, s, _mm512_zextsi128_si512(load32(s + 64)), Stream);
        }
        if (n == 32) {
            main64(w, d, s, _mm512_zextsi128_si512(load32(s + 60)), Stream);
            n = 0, d += 128, s += 64;
        }
        dRef = d, sRef = s, nRef = n;
    }
#endif

    // Two pairs and the one after them.
    template <bool AlignedStore>
    void step4(uint8_t* d, const uint8_t* s) const
    {
        const __m128i x = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)), load32(s + 8));
        const bgr8 e = eval(x, _mm_setzero_si128());
        const __m128i v = first_four(bytes(e, e));
        if constexpr (Bytes == 3) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d), v);
            store32(d + 8, _mm_srli_si128(v, 8));
        } else if constexpr (AlignedStore) {
            _mm_store_si128(reinterpret_cast<__m128i*>(d), v);
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
        }
    }

    // Two pixels from pairs x (the pair, then the one after it, or itself again).
    void put2(uint8_t* d, __m128i x) const
    {
        const bgr8 e = eval_average(x, _mm_setzero_si128());
        const __m128i v = first_four(bytes(e, e));
        if constexpr (Bytes == 3) {
            store32(d, v);
            store32(d + 2, _mm_srli_si128(v, 2));
        } else {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d), v);
        }
    }
    void step2(uint8_t* d, const uint8_t* s) const { put2(d, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s))); }
    void last_pair(uint8_t* d, const uint8_t* s) const
    {
        const __m128i x = load32(s);
        put2(d, _mm_unpacklo_epi32(x, x));
    }

    template <bool AlignedLoads, bool Stream>
    void run_main(uint8_t*& d, const uint8_t*& s, uint32_t& n) const
    {
#if defined(__AVX512BW__)
        if constexpr ((M == method::avx512bw || M == method::avx512vbmi) && Bytes == 4) {
            run_main512<Stream>(wide(), d, s, n);
            return;
        }
#endif
#if defined(__AVX2__)
        if constexpr (M == method::avx2) {
            // Locals: the stores through d could otherwise alias the references.
            const wide_consts c = wide_avx2();
            uint8_t* dl = d;
            const uint8_t* sl = s;
            uint32_t nl = n;
            for (; nl >= 34; nl -= 32, dl += 128, sl += 64) {
                prefetch(sl + 256);
                step32<Stream>(c, dl, sl);
            }
            // Sixteen more while a pair follows them, or the row's last
            // sixteen: the narrow steps would take four times the work.
            __m256i b, g, r;
            if (nl >= 18) {
                eval16(c, sl, b, g, r);
                put16_avx2<Stream>(c, dl, b, g, r);
                nl -= 16, dl += 64, sl += 32;
            }
            if (nl == 16) {
                eval16_last(c, sl, b, g, r);
                put16_avx2<Stream>(c, dl, b, g, r);
                nl = 0, dl += 64, sl += 32;
            }
            d = dl, s = sl, n = nl;
            return;
        }
#endif
        // The wide methods ran their own loops above.
        if constexpr (!kWideBlock) {
            while (n >= kMainPixels + 2) {
                prefetch(s + 256);
                main16<AlignedLoads, Stream>(d, s);
                d += kMainPixels * Bytes;
                s += 2 * kMainPixels;
                n -= kMainPixels;
            }
        }
    }

    template <bool AlignedStore>
    void run_rest(uint8_t* d, const uint8_t* s, uint32_t n) const
    {
        for (; n > 4; n -= 4, d += 4 * Bytes, s += 8)
            step4<AlignedStore>(d, s);
        for (; n > 2; n -= 2, d += 2 * Bytes, s += 4)
            step2(d, s);
        if (n == 2)
            last_pair(d, s);
    }

    void row(uint8_t* d, const uint8_t* s, uint32_t n) const
    {
        constexpr uintptr_t kLoadAlignment = kWideBlock ? 32 : 16;
        auto on = [](const void* p, uintptr_t a) { return (reinterpret_cast<uintptr_t>(p) & (a - 1)) == 0; };
        if constexpr (Bytes == 3) {
            if (!on(d, 16) || !stream)
                run_main<false, false>(d, s, n);
            else if (on(s, kLoadAlignment))
                run_main<true, true>(d, s, n);
            else
                run_main<false, true>(d, s, n);
            run_rest<false>(d, s, n);
        } else {
            if (!on(d, 8)) {
                run_main<false, false>(d, s, n);
                run_rest<false>(d, s, n);
                return;
            }
            if (!on(d, 64) && n >= 4) {
                for (; !on(d, 16); n -= 2, d += 8, s += 4)
                    step2(d, s);
                for (; n >= 6 && !on(d, 64); n -= 4, d += 16, s += 8)
                    step4<true>(d, s);
            }
            if (!stream)
                run_main<false, false>(d, s, n);
            else if (on(s, kLoadAlignment))
                run_main<true, true>(d, s, n);
            else
                run_main<false, true>(d, s, n);
            run_rest<true>(d, s, n);
        }
    }

    // The YVYU SSE2 row reads alpha as a signed word saturated to a byte;
    // the others take its low byte. Both agree on 0..255, all the front end
    // passes.
    static __m128i fourth_byte(uint32_t alpha)
    {
        if constexpr (Yvyu && M == method::sse2) {
            const __m128i w = _mm_set1_epi16(static_cast<int16_t>(static_cast<uint16_t>(alpha & 0xFFFF)));
            return _mm_packus_epi16(w, w);
        } else {
            return _mm_set1_epi8(static_cast<char>(alpha & 0xFF));
        }
    }

    static void convert(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha)
    {
        const bool stream =
            Bytes == 4 ? qv_bgrx_rows_stream(pDestination, pSource)
                       : qv_conversion_streams(pDestination, pSource, qv_last_row_first_descends(pDestination));
        const packed_row r{kWideBlock ? qv_get_yuv_to_bgr_constants_avx2_asm(&pSource->format)
                                             : qv_get_yuv_to_bgr_constants_sse2_asm(&pSource->format),
                           fourth_byte(alpha), stream};
        walk_rows<M>(pDestination, pSource, r);
    }
};

} // namespace qv_packed_to_bgr_rows
} // namespace
