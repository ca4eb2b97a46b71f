// The I420 and NV12 to BGRX rows, written once for SSSE3, AVX2 and AVX-512
// VBMI (byte permutes gather the chroma pairs and place the bytes) and for
// planar (I420) or interleaved (NV12) chroma; the SSSE3 and AVX2 forms also
// write 3-byte BGR, with the same lanes and only the packing changed. The
// driver picks a worker per destination row: an even row reads one chroma row, an odd
// row the mean of two, and the last row of the image its own chroma row
// alone, so no pixel decides its own vertical rule. Each worker walks its
// row in wide steps (16 or 32 pixels) while a pair is left after the step
// (the VBMI and AVX2 BGRX steps and the planar SSSE3 and AVX2 BGR steps
// also when they end the row, the last pair on its own column), then 4- and 2-pixel steps that read the chroma column after them, then
// the last pair with its own column: nothing past a plane's row is read.
// On destinations on 8 bytes the row is first brought to a cache line and,
// when the call streams (qv_store_choice.h), the wide steps stream;
// elsewhere every store is an ordinary one. BGR rows stream only calls
// too large for the cache, whatever their direction, and then only their
// wide steps on destinations on the step's store width (16 or 32 bytes).
// The templates sit in an unnamed namespace: each unit compiles its own copy.
#pragma once

#include "qv_color_conversion/base/qv_store_choice.h"
#include "qv_color_conversion/asm/qv_yuv_to_bgr_ops.h"

#include <immintrin.h>

#include <cstring>

namespace {
namespace qv_i420_to_bgrx_rows {

using namespace qv_yuv_to_bgr_ops;

enum class method { ssse3, avx2, avx512vbmi };

// Step: bytes from one chroma column to the next, 1 for separate U and V
// planes, 2 for interleaved U, V bytes (v is then u + 1). Bytes: 4 (BGRX)
// or 3 (BGR) per pixel.
template <method M, unsigned Step = 1, size_t Bytes = 4>
struct i420_row {
    static_assert(Bytes == 4 || (Bytes == 3 && M != method::avx512vbmi));
    static constexpr bool kWideBlock = M != method::ssse3;
    static constexpr size_t kStride = kWideBlock ? 32 : 16;
    static constexpr uint32_t kWide = kWideBlock ? 32 : 16;
    static constexpr bool kInterleaved = Step == 2;

    // m + 1 chroma bytes (m = 2 or 1 columns of its own and the next), or
    // with last, one column read once and used twice; as lanes C·256 for
    // the even pixels and the exact pair mean ·256 for the odd ones.
    static __m128i narrow_lanes(const uint8_t* c, uint32_t m, bool last)
    {
        uint8_t b[8] = {};
        if constexpr (Step == 1) {
            std::memcpy(b, c, last ? 1 : m + 1);
        } else {
            for (uint32_t i = 0; i < (last ? 1 : m + 1); ++i)
                b[i] = c[Step * i];
        }
        if (last)
            b[1] = b[0];
        const __m128i own = _mm_unpacklo_epi8(_mm_setzero_si128(), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
        const __m128i mean = _mm_avg_epu16(own, _mm_srli_si128(own, 2));
        return _mm_unpacklo_epi16(own, mean);
    }

    // Nine chroma bytes c0..c8 as the gathers want them: c0..c7 in bytes
    // 0-7, c7 and c8 in bytes 8 and 9; for the step that ends its row
    // (Last) c7 twice there, its last pixel on its own column.
    template <bool Last = false>
    static __m128i group(const uint8_t* c)
    {
        const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c));
        return _mm_insert_epi16(lo, c[7] | ((Last ? c[7] : c[8]) << 8), 4);
    }

    const uint8_t* k;
    bool stream = true; // whether the aligned wide steps stream (qv_store_choice.h)
    const uint8_t* k16 = nullptr; // AVX2 BGR rows: the 16-byte form's block, for its packing gathers

    // Pixels 0-7 and 8-15 of a 16-pixel group, chroma lanes of one row.
    template <bool Last>
    void wide_lanes(const uint8_t* c, __m128i& lo, __m128i& hi) const
    {
        const __m128i g = group<Last>(c);
        lo = pair_lanes(k, g, kPlanarPairGather);
        hi = pair_lanes(k, g, kPlanarPairGatherHigh);
    }

    // U and V lanes of 16 pixels from one chroma row: separate planes, or
    // 16 interleaved bytes and the pair after them, read as bytes 0-15 and
    // 2-17 so that nothing past those 18 bytes is touched (planar rows:
    // columns 0-8, and 0-7 for the step that ends its row).
    template <bool Last = false>
    void wide_chroma(const uint8_t* u, const uint8_t* v, __m128i& ulo, __m128i& uhi, __m128i& vlo, __m128i& vhi) const
    {
        if constexpr (kInterleaved) {
            const __m128i a = load<false>(u), b = load<false>(u + 2);
            ulo = pair_lanes(k, a, kInterleavedPairGather);
            vlo = pair_lanes(k, _mm_srli_si128(a, 1), kInterleavedPairGather);
            uhi = pair_lanes(k, _mm_srli_si128(b, 6), kInterleavedPairGather);
            vhi = pair_lanes(k, _mm_srli_si128(b, 7), kInterleavedPairGather);
        } else {
            wide_lanes<Last>(u, ulo, uhi);
            wide_lanes<Last>(v, vlo, vhi);
        }
    }

    template <bool Odd>
    struct chroma_rows {
        const uint8_t* u;
        const uint8_t* v;
        ptrdiff_t uNext, vNext; // to the chroma row below (odd rows only)
    };

    // The lines a step needs 256 source bytes on. An odd row is the first to
    // read the chroma rows below it, and the next even row reads them again,
    // so they are fetched into every level (a non-temporal hint has them
    // leave before then); the row it shares with the even row above is in
    // the cache already. An even row's own chroma is new only where every
    // row has its own (Y422).
    template <bool Odd>
    [[gnu::always_inline]] static void prefetch_ahead(const chroma_rows<Odd>& c, const uint8_t* y, const uint8_t* u,
                                                      const uint8_t* v)
    {
        prefetch(y + 256);
        if constexpr (Odd) {
            _mm_prefetch(reinterpret_cast<const char*>(u + c.uNext + 256), _MM_HINT_T0);
            if constexpr (!kInterleaved)
                _mm_prefetch(reinterpret_cast<const char*>(v + c.vNext + 256), _MM_HINT_T0);
        } else {
            prefetch(u + 256);
            if constexpr (!kInterleaved)
                prefetch(v + 256);
            (void)c;
        }
    }

    // B, G, R (and 255) for m pixels (2 or 4) from luma y and lanes u, v.
    __m128i narrow_pixels(__m128i y, __m128i u, __m128i v) const
    {
        const bgr8 e = evaluate(k, _mm_unpacklo_epi8(_mm_setzero_si128(), y), u, v, kStride);
        if constexpr (Bytes == 3) {
            __m128i out[3];
            interleave_bgr_sse2(bytes(e, e), out);
            return out[0];
        } else {
            return interleave_bgra(bytes(e, e), _mm_set1_epi8(-1)).p[0];
        }
    }

    template <bool Odd>
    void narrow_chroma(const chroma_rows<Odd>& c, const uint8_t* u, const uint8_t* v, uint32_t m, bool last,
                       __m128i& lu, __m128i& lv) const
    {
        lu = narrow_lanes(u, m, last);
        lv = narrow_lanes(v, m, last);
        if constexpr (Odd) {
            lu = _mm_avg_epu16(lu, narrow_lanes(u + c.uNext, m, last));
            lv = _mm_avg_epu16(lv, narrow_lanes(v + c.vNext, m, last));
        }
    }

    template <bool Odd, bool AlignedStore>
    void step4(uint8_t* d, const uint8_t* y, const chroma_rows<Odd>& c, const uint8_t* u, const uint8_t* v) const
    {
        __m128i lu, lv;
        narrow_chroma(c, u, v, 2, false, lu, lv);
        const __m128i p = narrow_pixels(load32(y), lu, lv);
        if constexpr (Bytes == 3) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d), p);
            store32(d + 8, _mm_srli_si128(p, 8));
        } else if constexpr (AlignedStore) {
            _mm_store_si128(reinterpret_cast<__m128i*>(d), p);
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), p);
        }
    }

    template <bool Odd>
    void step2(uint8_t* d, const uint8_t* y, const chroma_rows<Odd>& c, const uint8_t* u, const uint8_t* v,
               bool last) const
    {
        __m128i lu, lv;
        narrow_chroma(c, u, v, 1, last, lu, lv);
        uint16_t yy;
        std::memcpy(&yy, y, 2);
        const __m128i p = narrow_pixels(_mm_cvtsi32_si128(yy), lu, lv);
        if constexpr (Bytes == 3) {
            store32(d, p);
            store32(d + 2, _mm_srli_si128(p, 2));
        } else {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d), p);
        }
    }

    template <bool Odd, bool AlignedLuma, bool Stream, bool Last = false>
    void wide16(uint8_t* d, const uint8_t* y, const chroma_rows<Odd>& c, const uint8_t* u, const uint8_t* v) const
    {
        __m128i ulo, uhi, vlo, vhi;
        wide_chroma<Last>(u, v, ulo, uhi, vlo, vhi);
        if constexpr (Odd) {
            __m128i a, b, e, f;
            wide_chroma<Last>(u + c.uNext, v + c.vNext, a, b, e, f);
            ulo = _mm_avg_epu16(ulo, a);
            uhi = _mm_avg_epu16(uhi, b);
            vlo = _mm_avg_epu16(vlo, e);
            vhi = _mm_avg_epu16(vhi, f);
        }
        const __m128i l = load<AlignedLuma>(y), z = _mm_setzero_si128();
        const bgr16 px = bytes(evaluate(k, _mm_unpacklo_epi8(z, l), ulo, vlo),
                               evaluate(k, _mm_unpackhi_epi8(z, l), uhi, vhi));
        if constexpr (Bytes == 3) {
            __m128i out[3];
            interleave_bgr_ssse3(k, px, out);
            for (int i = 0; i < 3; ++i)
                store<Stream>(d + 16 * i, out[i]);
        } else {
            const bgra16 q = interleave_bgra(px, _mm_set1_epi8(-1));
            for (int i = 0; i < 4; ++i)
                store<Stream>(d + 16 * i, q.p[i]);
        }
    }

#if defined(__AVX2__)
    __m256i slot256(uint32_t i) const { return _mm256_load_si256(reinterpret_cast<const __m256i*>(k + 32 * size_t{i})); }

    // BGRX rows evaluate pixels in quads: lanes 0-3, 8-11 | 4-7, 12-15 of
    // each 16, so that the packing's in-lane unpacks leave 8 pixels in
    // order in every vector and the stores need no cross-lane fixup. BGR
    // rows evaluate pixels 0-7 | 16-23 and 8-15 | 24-31.
    static constexpr bool kQuads = Bytes == 4;
    static_assert(kQuads || !kInterleaved, "interleaved AVX2 rows write BGRX only");

    // Pixel of word j in 128-bit lane h of the vector of pixels first..
    // (first 0 or 8; 0 or 16 in quads).
    static constexpr unsigned lane_pixel(unsigned h, unsigned first, unsigned j)
    {
        return kQuads ? first + 4 * h + (j < 4 ? j : j + 4) : 16 * h + first + j;
    }

    // Byte i of the planar pair gathers over a row's chroma bytes c0..c15
    // (low half) and c1..c16 (high half), or c0..c15 in both halves for the
    // step that ends its row (last): word j of half h is pixel
    // lane_pixel(h, first, j), whose pair takes columns k and k or k + 1,
    // the row's last pixel its own column k alone.
    static constexpr uint8_t planar_pair_byte(unsigned i, unsigned first, bool last)
    {
        const unsigned half = (i / 16) % 2, pixel = lane_pixel(half, first, (i % 16) / 2);
        const unsigned column = pixel / 2 + (i % 2 == 1 && pixel % 2 == 1 && !(last && pixel == 31) ? 1 : 0);
        return static_cast<uint8_t>(last ? column : column - half);
    }

    // Byte i of the quads' luma gather over 16 luma bytes: pixel
    // lane_pixel(h, 0, j) into the high byte of word j, zero below it.
    static constexpr uint8_t quad_luma_byte(unsigned i)
    {
        return i % 2 == 0 ? 0x80 : static_cast<uint8_t>(lane_pixel((i / 16) % 2, 0, (i % 16) / 2));
    }

    // The vectors of a row's 32-pixel steps, loaded once a row. Chroma
    // lanes are pair sums through byte weights of 64 (one chroma row) or
    // 32 (each of two), i.e. C·128 and pair means ·128 at half the 16-byte
    // rows' scale, so their chroma gains are doubled: the
    // products lane·2g equal the portable kernels' (C << (8 - s))·g
    // exactly (every gain is below 2^15).
    // The 3-byte packing gathers sit in it too (from k16), each over both
    // halves, so that the steps' shuffles take them from memory as they
    // are; by 2048 a high-half product is the shift by 5 on the multiply
    // pipes, off the shuffle pipes the packing keeps busy.
    struct wide_block256 {
        __m256i y, uForB, vForR, uForG, vForG, blue, red, green, by2048;
        __m256i pairsA, pairsB, weight; // planar: the two vectors' pair gathers
        __m256i luma;                   // quads: the luma gather
        __m256i bgrPack[3], rPack[3];   // 3-byte rows
    };

    template <bool Odd>
    wide_block256 wide256() const
    {
        static constexpr byte_table kPairsA =
            make_byte_table([](unsigned i) { return planar_pair_byte(i, 0, false); });
        static constexpr byte_table kPairsB =
            make_byte_table([](unsigned i) { return planar_pair_byte(i, kQuads ? 16 : 8, false); });
        static constexpr byte_table kLuma = make_byte_table(quad_luma_byte);
        auto gain = [&](uint32_t i) {
            const __m256i g = slot256(i);
            return _mm256_add_epi16(g, g);
        };
        auto table = [](const byte_table& t) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(t.b)); };
        auto pack = [&](uint32_t i) { return Bytes == 3 ? _mm256_broadcastsi128_si256(slot(k16, i)) : __m256i{}; };
        return {slot256(kY),
                gain(kUForB),
                gain(kVForR),
                gain(kUForG),
                gain(kVForG),
                slot256(kBlue),
                slot256(kRed),
                slot256(kGreen),
                _mm256_set1_epi16(2048),
                table(kPairsA),
                table(kPairsB),
                _mm256_set1_epi8(Odd ? 32 : 64),
                kQuads ? table(kLuma) : __m256i{},
                {pack(kBGRPack0), pack(kBGRPack1), pack(kBGRPack2)},
                {pack(kRPack0), pack(kRPack1), pack(kRPack2)}};
    }

    // Weighted pair sums of the step's two pixel vectors (a, b) from one
    // planar chroma row: columns 0-16 read, never more, and for the step
    // that ends its row (Last) columns 0-15.
    template <bool Last>
    [[gnu::always_inline]] static void planar_sums(const wide_block256& w, const uint8_t* c, __m256i& a, __m256i& b)
    {
        const __m256i low = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c)));
        if constexpr (Last) {
            static constexpr byte_table kLastA =
                make_byte_table([](unsigned i) { return planar_pair_byte(i, 0, true); });
            static constexpr byte_table kLastB =
                make_byte_table([](unsigned i) { return planar_pair_byte(i, kQuads ? 16 : 8, true); });
            auto table = [](const byte_table& t) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(t.b)); };
            a = _mm256_maddubs_epi16(_mm256_shuffle_epi8(low, table(kLastA)), w.weight);
            b = _mm256_maddubs_epi16(_mm256_shuffle_epi8(low, table(kLastB)), w.weight);
            return;
        }
        // Two broadcast loads and a dword blend: no shuffle-pipe insert.
        const __m256i bytes = _mm256_blend_epi32(
            low, _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 1))), 0xF0);
        a = _mm256_maddubs_epi16(_mm256_shuffle_epi8(bytes, w.pairsA), w.weight);
        b = _mm256_maddubs_epi16(_mm256_shuffle_epi8(bytes, w.pairsB), w.weight);
    }

    // Byte i of the interleaved quads' gather of component Comp (0 U, 1 V)
    // for vector Vec (0: pixels 0-15, 1: 16-31) from the bytes loaded at
    // interleaved_base(Vec, lane, last): like planar_pair_byte, over U, V
    // byte pairs.
    static constexpr unsigned interleaved_base(unsigned vec, unsigned lane, bool last)
    {
        return vec == 0 ? 4 * lane : 16 + (lane == 1 && !last ? 2 : 0);
    }
    static constexpr uint8_t interleaved_quad_byte(unsigned i, unsigned vec, unsigned comp, bool last)
    {
        const unsigned lane = (i / 16) % 2, pixel = lane_pixel(lane, 16 * vec, (i % 16) / 2);
        const unsigned column = pixel / 2 + (i % 2 == 1 && pixel % 2 == 1 && !(last && pixel == 31) ? 1 : 0);
        return static_cast<uint8_t>(2 * column + comp - interleaved_base(vec, lane, last));
    }

    // U and V lanes of the quads of one interleaved row: bytes 0-15 | 4-19
    // for pixels 0-15 and 16-31 | 18-33 (16-31 in both halves for the
    // step that ends its row) for pixels 16-31, so nothing past bytes 0-33
    // (0-31) is read.
    template <bool Last>
    [[gnu::always_inline]] static void interleaved_quads256(const wide_block256& w, const uint8_t* c, __m256i& ua,
                                                            __m256i& ub, __m256i& va, __m256i& vb)
    {
        auto at = [&](unsigned offset) {
            return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + offset)));
        };
        const __m256i a = _mm256_blend_epi32(at(0), at(4), 0xF0);
        const __m256i b = Last ? at(16) : _mm256_blend_epi32(at(16), at(18), 0xF0);
        static constexpr byte_table kUa = make_byte_table([](unsigned i) { return interleaved_quad_byte(i, 0, 0, Last); });
        static constexpr byte_table kVa = make_byte_table([](unsigned i) { return interleaved_quad_byte(i, 0, 1, Last); });
        static constexpr byte_table kUb = make_byte_table([](unsigned i) { return interleaved_quad_byte(i, 1, 0, Last); });
        static constexpr byte_table kVb = make_byte_table([](unsigned i) { return interleaved_quad_byte(i, 1, 1, Last); });
        auto lanes = [&](__m256i x, const byte_table& t) {
            return _mm256_maddubs_epi16(_mm256_shuffle_epi8(x, _mm256_load_si256(reinterpret_cast<const __m256i*>(t.b))),
                                        w.weight);
        };
        ua = lanes(a, kUa);
        va = lanes(a, kVa);
        ub = lanes(b, kUb);
        vb = lanes(b, kVb);
    }

    template <bool Odd, bool Last>
    [[gnu::always_inline]] void chroma256(const wide_block256& w, const chroma_rows<Odd>& c, const uint8_t* u,
                                          const uint8_t* v, __m256i& ua, __m256i& ub, __m256i& va, __m256i& vb) const
    {
        if constexpr (kInterleaved) {
            interleaved_quads256<Last>(w, u, ua, ub, va, vb);
            if constexpr (Odd) {
                // Weighted sums of two rows, as in the planar rows.
                __m256i a, b, e, f;
                interleaved_quads256<Last>(w, u + c.uNext, a, b, e, f);
                ua = _mm256_add_epi16(ua, a);
                ub = _mm256_add_epi16(ub, b);
                va = _mm256_add_epi16(va, e);
                vb = _mm256_add_epi16(vb, f);
            }
        } else {
            planar_sums<Last>(w, u, ua, ub);
            planar_sums<Last>(w, v, va, vb);
            if constexpr (Odd) {
                // Sums of the two rows' weighted pair sums: never past 32640.
                __m256i a, b, e, f;
                planar_sums<Last>(w, u + c.uNext, a, b);
                planar_sums<Last>(w, v + c.vNext, e, f);
                ua = _mm256_add_epi16(ua, a);
                ub = _mm256_add_epi16(ub, b);
                va = _mm256_add_epi16(va, e);
                vb = _mm256_add_epi16(vb, f);
            }
        }
    }

    [[gnu::always_inline]] static void eval256(const wide_block256& w, __m256i l, __m256i u, __m256i v, __m256i& b,
                                               __m256i& g, __m256i& r)
    {
        const __m256i t = _mm256_mulhi_epu16(l, w.y);
        const auto back = [&](__m256i x) { return _mm256_mulhi_epi16(x, w.by2048); };
        b = back(_mm256_subs_epi16(_mm256_adds_epi16(t, _mm256_mulhi_epu16(u, w.uForB)), w.blue));
        r = back(_mm256_subs_epi16(_mm256_adds_epi16(t, _mm256_mulhi_epu16(v, w.vForR)), w.red));
        g = back(_mm256_adds_epi16(
            _mm256_subs_epi16(_mm256_subs_epi16(t, _mm256_mulhi_epu16(u, w.uForG)), _mm256_mulhi_epu16(v, w.vForG)),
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

    // Last: the step ends its row, its last pixel on its own chroma column.
    template <bool Odd, bool AlignedLuma, bool Stream, bool Last = false>
    [[gnu::always_inline]] void wide32(const wide_block256& w, uint8_t* d, const uint8_t* y, const chroma_rows<Odd>& c,
                                       const uint8_t* u, const uint8_t* v) const
    {
        __m256i ua, ub, va, vb;
        chroma256<Odd, Last>(w, c, u, v, ua, ub, va, vb);
        __m256i ba, ga, ra, bb, gb, rb;
        if constexpr (kQuads) {
            // Each 16 luma bytes in both halves, gathered into the quads.
            auto luma = [&](const uint8_t* p) {
                return _mm256_shuffle_epi8(
                    _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))), w.luma);
            };
            eval256(w, luma(y), ua, va, ba, ga, ra);
            eval256(w, luma(y + 16), ub, vb, bb, gb, rb);
            // Pixels 0-3, 8-11, 16-19, 24-27 | 4-7, 12-15, 20-23, 28-31:
            // each unpack below leaves 8 pixels in order.
            const __m256i b = _mm256_packus_epi16(ba, bb), g = _mm256_packus_epi16(ga, gb),
                          r = _mm256_packus_epi16(ra, rb), ff = _mm256_set1_epi8(-1);
            const __m256i bgLo = _mm256_unpacklo_epi8(b, g), bgHi = _mm256_unpackhi_epi8(b, g);
            const __m256i raLo = _mm256_unpacklo_epi8(r, ff), raHi = _mm256_unpackhi_epi8(r, ff);
            store256<Stream>(d, _mm256_unpacklo_epi16(bgLo, raLo));
            store256<Stream>(d + 32, _mm256_unpackhi_epi16(bgLo, raLo));
            store256<Stream>(d + 64, _mm256_unpacklo_epi16(bgHi, raHi));
            store256<Stream>(d + 96, _mm256_unpackhi_epi16(bgHi, raHi));
            return;
        }
        const __m256i l = AlignedLuma ? _mm256_load_si256(reinterpret_cast<const __m256i*>(y))
                                      : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y));
        const __m256i z = _mm256_setzero_si256();
        eval256(w, _mm256_unpacklo_epi8(z, l), ua, va, ba, ga, ra);
        eval256(w, _mm256_unpackhi_epi8(z, l), ub, vb, bb, gb, rb);
        // Bytes of pixels 0-15 | 16-31 in order within each half.
        const __m256i b = _mm256_packus_epi16(ba, bb), g = _mm256_packus_epi16(ga, gb), r = _mm256_packus_epi16(ra, rb);
        if constexpr (Bytes == 3) {
            // Each half packs its 16 pixels' 48 bytes, then the halves'
            // runs are joined into the three vectors at bytes 0, 32 and 64.
            const __m256i bg0 = _mm256_unpacklo_epi8(b, g), bg1 = _mm256_unpackhi_epi8(b, g);
            const __m256i o0 =
                _mm256_or_si256(_mm256_shuffle_epi8(bg0, w.bgrPack[0]), _mm256_shuffle_epi8(r, w.rPack[0]));
            const __m256i o1 = _mm256_or_si256(_mm256_shuffle_epi8(_mm256_alignr_epi8(bg1, bg0, 8), w.bgrPack[1]),
                                               _mm256_shuffle_epi8(r, w.rPack[1]));
            const __m256i o2 =
                _mm256_or_si256(_mm256_shuffle_epi8(bg1, w.bgrPack[2]), _mm256_shuffle_epi8(r, w.rPack[2]));
            store256<Stream>(d, _mm256_permute2x128_si256(o0, o1, 0x20));
            store256<Stream>(d + 32, _mm256_permute2x128_si256(o2, o0, 0x30));
            store256<Stream>(d + 64, _mm256_permute2x128_si256(o1, o2, 0x31));
            return;
        }
        const __m256i ff = _mm256_set1_epi8(-1);
        const __m256i bgLo = _mm256_unpacklo_epi8(b, g), bgHi = _mm256_unpackhi_epi8(b, g);
        const __m256i raLo = _mm256_unpacklo_epi8(r, ff), raHi = _mm256_unpackhi_epi8(r, ff);
        const __m256i q0 = _mm256_unpacklo_epi16(bgLo, raLo), q1 = _mm256_unpackhi_epi16(bgLo, raLo);
        const __m256i q2 = _mm256_unpacklo_epi16(bgHi, raHi), q3 = _mm256_unpackhi_epi16(bgHi, raHi);
        store256<Stream>(d, _mm256_permute2x128_si256(q0, q1, 0x20));
        store256<Stream>(d + 32, _mm256_permute2x128_si256(q2, q3, 0x20));
        store256<Stream>(d + 64, _mm256_permute2x128_si256(q0, q1, 0x31));
        store256<Stream>(d + 96, _mm256_permute2x128_si256(q2, q3, 0x31));
    }

    // The 32-pixel steps of a row, in locals: stores through d could alias
    // the references and the block as far as the compiler knows.
    template <bool Odd, bool AlignedLuma, bool Stream>
    static void run_wide256(const i420_row& r, const chroma_rows<Odd>& c, uint8_t*& dRef, const uint8_t*& yRef,
                            const uint8_t*& uRef, const uint8_t*& vRef, uint32_t& nRef)
    {
        const wide_block256 w = r.wide256<Odd>();
        uint8_t* d = dRef;
        const uint8_t *y = yRef, *u = uRef, *v = vRef;
        uint32_t n = nRef;
        for (; n >= kWide + 2; n -= kWide, d += Bytes * kWide, y += kWide, u += Step * kWide / 2, v += Step * kWide / 2) {
            prefetch_ahead(c, y, u, v);
            r.wide32<Odd, AlignedLuma, Stream>(w, d, y, c, u, v);
        }
        // A row whose width ends a step: no narrow steps for its last 32
        // pixels.
        if (n == kWide) {
            r.wide32<Odd, AlignedLuma, Stream, true>(w, d, y, c, u, v);
            n = 0, d += Bytes * kWide, y += kWide, u += Step * kWide / 2, v += Step * kWide / 2;
        }
        dRef = d, yRef = y, uRef = u, vRef = v, nRef = n;
    }
#endif

#if defined(__AVX512VBMI__)
    // The block's 32-byte slots over both halves and the permutes of the
    // 32-pixel step, loaded once a row (stores through d may alias the
    // block as far as the compiler knows).
    struct wide_block {
        weights512 k;
        __m512i ones;
        __m512i luma;             // byte i/2 into the high byte of word i
        __m512i pairs, lastPairs; // columns (k, k) and (k, k + 1) per pixel pair; the last pair (15, 15)
        __m512i out0, out1;
    };

    // Byte i of the chroma pair gathers: pixel i / 2 of 32, whose pair k
    // takes columns k and k or k + 1 (k for the last pair when last), each
    // column Step bytes on from the one before.
    static constexpr uint8_t pair_byte(unsigned i, bool last)
    {
        const unsigned pixel = i / 2, k = pixel / 2;
        const unsigned column = i % 2 == 0 || pixel % 2 == 0 || (last && k == 15) ? k : k + 1;
        return static_cast<uint8_t>(Step * column);
    }

    wide_block wide512() const
    {
        static constexpr byte_table kPairs = make_byte_table([](unsigned i) { return pair_byte(i, false); });
        static constexpr byte_table kLastPairs = make_byte_table([](unsigned i) { return pair_byte(i, true); });
        static constexpr byte_table kLuma = make_byte_table([](unsigned i) { return static_cast<uint8_t>(i / 2); });
        auto s = [&](uint32_t i) { return _mm512_broadcast_i64x4(slot256(i)); };
        return {weights_of(k), s(kOnes), load_table(kLuma), load_table(kPairs), load_table(kLastPairs), load_table(kBgraOutput0),
                load_table(kBgraOutput1)};
    }

    // Lanes C·256 and pair means ·256 of 32 pixels from one chroma row:
    // columns 0-16 (0-15 for the last step of a row) read, never more.
    template <bool Last>
    [[gnu::always_inline]] static __m512i lanes512(const wide_block& w, const uint8_t* c)
    {
        constexpr unsigned kColumns = Last ? 16 : 17;
        constexpr __mmask64 kRead = (__mmask64{1} << (Step * (kColumns - 1) + 1)) - 1;
        const __m512i bytes = _mm512_maskz_loadu_epi8(kRead, c);
        return _mm512_slli_epi16(
            _mm512_maddubs_epi16(_mm512_permutexvar_epi8(Last ? w.lastPairs : w.pairs, bytes), w.ones), 7);
    }

    template <bool Odd, bool Last>
    [[gnu::always_inline]] static void wide64(const wide_block& w, uint8_t* d, const uint8_t* y,
                                              const chroma_rows<Odd>& c, const uint8_t* u, const uint8_t* v,
                                              bool streamed)
    {
        __m512i lu = lanes512<Last>(w, u), lv = lanes512<Last>(w, v);
        if constexpr (Odd) {
            lu = _mm512_avg_epu16(lu, lanes512<Last>(w, u + c.uNext));
            lv = _mm512_avg_epu16(lv, lanes512<Last>(w, v + c.vNext));
        }
        const __m512i l = _mm512_maskz_permutexvar_epi8(
            0xAAAAAAAAAAAAAAAAull, w.luma,
            _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(y))));
        __m512i b, g, r, p0, p1;
        evaluate512(w.k, l, lu, lv, b, g, r);
        bgra512(b, g, r, _mm512_set1_epi16(255), w.out0, w.out1, p0, p1);
        store128(d, p0, p1, streamed);
    }

    // The wide steps of a row, the last also when it ends the row exactly;
    // in locals, since stores through d could alias the references.
    template <bool Odd, bool Stream>
    static void run_wide512(const i420_row& r, const chroma_rows<Odd>& c, uint8_t*& dRef, const uint8_t*& yRef,
                            const uint8_t*& uRef, const uint8_t*& vRef, uint32_t& nRef)
    {
        const wide_block w = r.wide512();
        uint8_t* d = dRef;
        const uint8_t *y = yRef, *u = uRef, *v = vRef;
        uint32_t n = nRef;
        for (; n >= kWide + 2; n -= kWide, d += 4 * kWide, y += kWide, u += Step * kWide / 2, v += Step * kWide / 2) {
            prefetch_ahead(c, y, u, v);
            wide64<Odd, false>(w, d, y, c, u, v, Stream);
        }
        if (n == kWide) {
            wide64<Odd, true>(w, d, y, c, u, v, Stream);
            n = 0, d += 4 * kWide, y += kWide, u += Step * kWide / 2, v += Step * kWide / 2;
        }
        dRef = d, yRef = y, uRef = u, vRef = v, nRef = n;
    }
#endif

    template <bool Odd, bool AlignedLuma, bool Stream>
    static void run_wide(const i420_row& r, const chroma_rows<Odd>& c, uint8_t*& d, const uint8_t*& y,
                         const uint8_t*& u, const uint8_t*& v, uint32_t& n)
    {
        if constexpr (M == method::avx512vbmi) {
#if defined(__AVX512VBMI__)
            run_wide512<Odd, Stream>(r, c, d, y, u, v, n);
#endif
        } else if constexpr (M == method::avx2) {
#if defined(__AVX2__)
            run_wide256<Odd, AlignedLuma, Stream>(r, c, d, y, u, v, n);
#endif
        } else {
            for (; n >= kWide + 2; n -= kWide, d += Bytes * kWide, y += kWide, u += Step * kWide / 2, v += Step * kWide / 2) {
                prefetch_ahead(c, y, u, v);
                r.wide16<Odd, AlignedLuma, Stream>(d, y, c, u, v);
            }
            if constexpr (!kInterleaved) {
                if (n == kWide) {
                    r.wide16<Odd, AlignedLuma, Stream, true>(d, y, c, u, v);
                    n = 0, d += Bytes * kWide, y += kWide, u += kWide / 2, v += kWide / 2;
                }
            }
        }
    }

    template <bool Odd, bool AlignedStore>
    void run_rest(const chroma_rows<Odd>& c, uint8_t*& d, const uint8_t*& y, const uint8_t*& u, const uint8_t*& v,
                  uint32_t& n) const
    {
        for (; n > 4; n -= 4, d += 4 * Bytes, y += 4, u += 2 * Step, v += 2 * Step)
            step4<Odd, AlignedStore>(d, y, c, u, v);
        for (; n > 2; n -= 2, d += 2 * Bytes, y += 2, u += Step, v += Step)
            step2<Odd>(d, y, c, u, v, false);
        if (n == 2) {
            step2<Odd>(d, y, c, u, v, true);
            d += 2 * Bytes, y += 2, u += Step, v += Step;
        }
    }

    // One row of n pixels; d, y, u and v end Bytes·n, n, Step·n/2 and Step·n/2 further.
    template <bool Odd>
    void row(uint8_t*& d, const uint8_t*& y, const uint8_t*& u, const uint8_t*& v, uint32_t n,
             const chroma_rows<Odd>& c) const
    {
        constexpr uintptr_t kLumaAlignment = kWideBlock ? 32 : 16;
        auto on = [](const void* p, uintptr_t a) { return (reinterpret_cast<uintptr_t>(p) & (a - 1)) == 0; };
        if constexpr (Bytes == 3) {
            if (!stream || !on(d, kWideBlock ? 32 : 16))
                run_wide<Odd, false, false>(*this, c, d, y, u, v, n);
            else if (on(y, kLumaAlignment))
                run_wide<Odd, true, true>(*this, c, d, y, u, v, n);
            else
                run_wide<Odd, false, true>(*this, c, d, y, u, v, n);
            run_rest<Odd, false>(c, d, y, u, v, n);
            return;
        }
        if (!on(d, 8)) {
            run_wide<Odd, false, false>(*this, c, d, y, u, v, n);
            run_rest<Odd, false>(c, d, y, u, v, n);
            return;
        }
        if (n >= 4 && !on(d, 64)) {
            if (!on(d, 16)) {
                step2<Odd>(d, y, c, u, v, false);
                n -= 2, d += 8, y += 2, u += Step, v += Step;
            }
            for (; n >= 6 && !on(d, 64); n -= 4, d += 16, y += 4, u += 2 * Step, v += 2 * Step)
                step4<Odd, true>(d, y, c, u, v);
        }
        if (!stream)
            run_wide<Odd, false, false>(*this, c, d, y, u, v, n);
        else if (on(y, kLumaAlignment))
            run_wide<Odd, true, true>(*this, c, d, y, u, v, n);
        else
            run_wide<Odd, false, true>(*this, c, d, y, u, v, n);
        run_rest<Odd, true>(c, d, y, u, v, n);
    }
};

// What the driver hands its workers: the constants block, the call's
// store kind and, for the AVX2 BGR rows, the 16-byte form's block.
struct row_setup {
    const uint8_t* k;
    bool stream;
    const uint8_t* k16 = nullptr;
};

// The driver: row pairs top to bottom into destination rows bottom to top;
// the last pair takes its chroma row for both rows. Workers move the
// pointers past the row; the driver moves them on to the next row.
template <method M, size_t Bytes = 4, class Even, class Odd>
void convert(const IMAGE* pDestination, const IMAGE* pSource, Even even, Odd odd)
{
    // BGR rows stream by the call's size alone: on a descending 1080p walk
    // their ordinary stores measured faster than streaming ones, hot and
    // cold.
    const bool stream =
        Bytes == 4 ? qv_bgrx_rows_stream(pDestination, pSource) : qv_conversion_streams(pDestination, pSource, false);
    const row_setup k{M != method::ssse3 ? qv_get_yuv_to_bgr_constants_avx2_asm(&pSource->format)
                                        : qv_get_yuv_to_bgr_constants_sse2_asm(&pSource->format),
                      stream, Bytes == 3 ? qv_get_yuv_to_bgr_constants_sse2_asm(&pSource->format) : nullptr};
    const uint32_t w = pDestination->format.dimension.width;
    const uint32_t h = pDestination->format.dimension.height;
    if (h >= 2) {
        const ptrdiff_t dStride = pDestination->planeStride[0], yStride = pSource->planeStride[0];
        const ptrdiff_t uStride = pSource->planeStride[1], vStride = pSource->planeStride[2];
        const ptrdiff_t half = w / 2;
        uint8_t* d = static_cast<uint8_t*>(pDestination->pvPlane[0]) + static_cast<ptrdiff_t>(h - 1) * dStride;
        const uint8_t* y = static_cast<const uint8_t*>(pSource->pvPlane[0]);
        const uint8_t* u = static_cast<const uint8_t*>(pSource->pvPlane[1]);
        const uint8_t* v = static_cast<const uint8_t*>(pSource->pvPlane[2]);
        auto next_row = [&] {
            d -= dStride + static_cast<ptrdiff_t>(Bytes * w);
            y += yStride - static_cast<ptrdiff_t>(w);
        };
        for (uint32_t r = 0; r + 2 < h; r += 2) {
            even(d, y, u, v, w, k);
            next_row();
            u -= half;
            v -= half;
            odd(d, y, u, v, w, k, uStride, vStride);
            next_row();
            u += uStride - half;
            v += vStride - half;
        }
        even(d, y, u, v, w, k);
        next_row();
        u -= half;
        v -= half;
        even(d, y, u, v, w, k);
    }
    if constexpr (M != method::ssse3) {
#if defined(__AVX2__)
        _mm256_zeroupper();
#endif
    }
    _mm_sfence();
}

// The NV12 driver: the same walk over one interleaved chroma plane, whose
// rows the workers consume w bytes of.
template <method M, class Even, class Odd>
void convert_interleaved(const IMAGE* pDestination, const IMAGE* pSource, Even even, Odd odd)
{
    const bool stream = qv_bgrx_rows_stream(pDestination, pSource);
    const row_setup k{M != method::ssse3 ? qv_get_yuv_to_bgr_constants_avx2_asm(&pSource->format)
                                        : qv_get_yuv_to_bgr_constants_sse2_asm(&pSource->format),
                      stream};
    const uint32_t w = pDestination->format.dimension.width;
    const uint32_t h = pDestination->format.dimension.height;
    if (h >= 2) {
        const ptrdiff_t dStride = pDestination->planeStride[0], yStride = pSource->planeStride[0];
        const ptrdiff_t cStride = pSource->planeStride[1];
        const ptrdiff_t row = w;
        uint8_t* d = static_cast<uint8_t*>(pDestination->pvPlane[0]) + static_cast<ptrdiff_t>(h - 1) * dStride;
        const uint8_t* y = static_cast<const uint8_t*>(pSource->pvPlane[0]);
        const uint8_t* c = static_cast<const uint8_t*>(pSource->pvPlane[1]);
        auto next_row = [&] {
            d -= dStride + 4 * row;
            y += yStride - row;
        };
        for (uint32_t r = 0; r + 2 < h; r += 2) {
            even(d, y, c, w, k);
            next_row();
            c -= row;
            odd(d, y, c, w, k, cStride);
            next_row();
            c += cStride - row;
        }
        even(d, y, c, w, k);
        next_row();
        c -= row;
        even(d, y, c, w, k);
    }
    if constexpr (M != method::ssse3) {
#if defined(__AVX2__)
        _mm256_zeroupper();
#endif
    }
    _mm_sfence();
}

} // namespace qv_i420_to_bgrx_rows
} // namespace
