// Lane-wise 16-bit vector operations of the block rows, one struct per
// vector width, so each transform is written once and every row unit
// instantiates it with its own width. Everything here has internal linkage:
// an instruction-set unit must define nothing but its row.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace {

// 128-bit vectors: one block row per vector (SSE2, and AVX's VEX forms).
struct V128 {
    using T = __m128i;
    // Blocks that one load_row or store_row touches, spaced 64 values apart; a caller stepping
    // over whole blocks moves p by 64 * kBlocks.
    static constexpr int kBlocks = 1;
    static T zero() { return _mm_setzero_si128(); }
    static T set16(int16_t v) { return _mm_set1_epi16(v); }
    static T set32(int32_t v) { return _mm_set1_epi32(v); }
    // Puts a in the low half and b in the high half of each 32-bit lane, matching the order
    // lo16(a, b) interleaves values, so madd pairs each value with its own constant. The casts to
    // uint16_t stop a negative a from sign-extending over b: (-1, 1) gives 0x0001FFFF, not
    // 0xFFFFFFFF.
    static T pair16(int16_t a, int16_t b) { return _mm_set1_epi32(static_cast<int32_t>(static_cast<uint16_t>(a) | (uint32_t(static_cast<uint16_t>(b)) << 16))); }
    // Saturates, so 32767 + 1 stays 32767. Swapping it for add16, which wraps to -32768, changes
    // the transforms' bits on extreme input.
    static T adds(T a, T b) { return _mm_adds_epi16(a, b); }
    static T subs(T a, T b) { return _mm_subs_epi16(a, b); }
    static T add16(T a, T b) { return _mm_add_epi16(a, b); }
    // The signed product shifted right by 16, rounded towards minus infinity: 3 * 16384 gives 0,
    // while -3 * 16384 gives -1. Factors therefore act as fractions of 65536.
    static T mulhi(T a, T b) { return _mm_mulhi_epi16(a, b); }
    static T mullo(T a, T b) { return _mm_mullo_epi16(a, b); }
    // Multiplies 16-bit lanes and adds neighbouring products into 32-bit lanes. With a second
    // operand of ones it simply widens and sums pairs, which is how sum_of_abs_8x8 uses it.
    static T madd(T a, T b) { return _mm_madd_epi16(a, b); }
    static T add32(T a, T b) { return _mm_add_epi32(a, b); }
    static T sub32(T a, T b) { return _mm_sub_epi32(a, b); }
    template <int N> static T srai32(T a) { return _mm_srai_epi32(a, N); }
    template <int N> static T srai16(T a) { return _mm_srai_epi16(a, N); }
    template <int N> static T slli16(T a) { return _mm_slli_epi16(a, N); }
    // Takes a count known only at run time, the same for every lane, where slli16 needs a
    // constant. Bits shifted past 16 are lost without saturation, so callers must leave headroom
    // for the prescale.
    static T sll16(T a, int n) { return _mm_sll_epi16(a, _mm_cvtsi32_si128(n)); }
    // The results from a fill the low half and those from b the high half, each saturated to 16
    // bits; this undoes the split that lo16 and hi16 make.
    static T packs32(T a, T b) { return _mm_packs_epi32(a, b); }
    static T lo16(T a, T b) { return _mm_unpacklo_epi16(a, b); }
    static T hi16(T a, T b) { return _mm_unpackhi_epi16(a, b); }
    static T lo32(T a, T b) { return _mm_unpacklo_epi32(a, b); }
    static T hi32(T a, T b) { return _mm_unpackhi_epi32(a, b); }
    static T lo64(T a, T b) { return _mm_unpacklo_epi64(a, b); }
    static T hi64(T a, T b) { return _mm_unpackhi_epi64(a, b); }
    static T and_(T a, T b) { return _mm_and_si128(a, b); }
    // The first operand is the one inverted: (~a) & b. Masks must come first, as in
    // quantise_block, where the lanes equal to zero drop their level.
    static T andnot(T a, T b) { return _mm_andnot_si128(a, b); }
    static T or_(T a, T b) { return _mm_or_si128(a, b); }
    // Arguments run in memory order: a lands in lane 0, the lane that load fills from the lowest
    // address.
    static T setr16(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t f, int16_t g, int16_t h)
    {
        return _mm_setr_epi16(a, b, c, d, e, f, g, h);
    }
    // Row r of the blocks at p (blocks 64 values apart).
    static T load_row(const int16_t* p, int r) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * r)); }
    static void store_row(int16_t* p, int r, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8 * r), v); }
    // Needs a 16-byte aligned address; an unaligned table row can fault here.
    static T load_const(const int16_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
    // Lanes taken from a single block at a time by the quantisers, whose index steps by this much:
    // 64 / 8 makes eight steps per block.
    static constexpr int kLanes = 8;
    // The aligned forms, load and store, are what quantise_block applies to source, destination
    // and level table, so those must be aligned to the vector width. Quantiser tables and the
    // block given to sum_of_abs_8x8 go through loadu and need no alignment.
    static T load(const int16_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
    static T loadu(const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void store(int16_t* p, T v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
    static T cmpeq16(T a, T b) { return _mm_cmpeq_epi16(a, b); }
    static T max16(T a, T b) { return _mm_max_epi16(a, b); }
    static int hmax16(T v)
    {
        // Each step folds the upper half of the remaining lanes onto the lower: 8 lanes to 4, to
        // 2, to 1. The zeros shifted in at the top never reach lane 0, so the result is right for
        // negative lanes too.
        v = _mm_max_epi16(v, _mm_srli_si128(v, 8));
        v = _mm_max_epi16(v, _mm_srli_si128(v, 4));
        v = _mm_max_epi16(v, _mm_srli_si128(v, 2));
        // The low 32 bits still carry lane 1 in their upper half; the cast keeps lane 0 alone and
        // restores its sign.
        return static_cast<int16_t>(_mm_cvtsi128_si32(v));
    }
    static uint32_t hsum32(T v)
    {
        // Folds four 32-bit lanes to two and then one, wrapping modulo 2^32.
        v = _mm_add_epi32(v, _mm_srli_si128(v, 8));
        v = _mm_add_epi32(v, _mm_srli_si128(v, 4));
        return static_cast<uint32_t>(_mm_cvtsi128_si32(v));
    }
    // A mask selecting raster index 0, which quantise_on_value_run uses to pass the DC value
    // through unquantised.
    static T first_lane() { return _mm_setr_epi16(-1, 0, 0, 0, 0, 0, 0, 0); }
#ifdef __SSSE3__
    // Computes (a * b + 16384) >> 15 with the product held in 32 bits. It exists from SSSE3 on, so
    // a plain SSE2 unit can instantiate HighHalfSteps with this width but not ExactSteps.
    static T mulhrs(T a, T b) { return _mm_mulhrs_epi16(a, b); }
    static T abs16(T a) { return _mm_abs_epi16(a); }
#endif
};

#ifdef __AVX2__
// Two blocks side by side: block 0 in the low 128 bits, block 1 in the high.
struct V256 {
    using T = __m256i;
    static constexpr int kBlocks = 2;
    static T zero() { return _mm256_setzero_si256(); }
    static T set16(int16_t v) { return _mm256_set1_epi16(v); }
    static T set32(int32_t v) { return _mm256_set1_epi32(v); }
    static T pair16(int16_t a, int16_t b) { return _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint16_t>(a) | (uint32_t(static_cast<uint16_t>(b)) << 16))); }
    static T adds(T a, T b) { return _mm256_adds_epi16(a, b); }
    static T subs(T a, T b) { return _mm256_subs_epi16(a, b); }
    static T add16(T a, T b) { return _mm256_add_epi16(a, b); }
    static T mulhi(T a, T b) { return _mm256_mulhi_epi16(a, b); }
    static T mullo(T a, T b) { return _mm256_mullo_epi16(a, b); }
    static T madd(T a, T b) { return _mm256_madd_epi16(a, b); }
    static T add32(T a, T b) { return _mm256_add_epi32(a, b); }
    static T sub32(T a, T b) { return _mm256_sub_epi32(a, b); }
    template <int N> static T srai32(T a) { return _mm256_srai_epi32(a, N); }
    template <int N> static T srai16(T a) { return _mm256_srai_epi16(a, N); }
    template <int N> static T slli16(T a) { return _mm256_slli_epi16(a, N); }
    static T sll16(T a, int n) { return _mm256_sll_epi16(a, _mm_cvtsi32_si128(n)); }
    // Packs within each 128-bit lane, as the unpacks below also work. The two blocks thus never
    // mix, and narrowing a Wide restores the original lane order without a permute.
    static T packs32(T a, T b) { return _mm256_packs_epi32(a, b); }
    static T lo16(T a, T b) { return _mm256_unpacklo_epi16(a, b); }
    static T hi16(T a, T b) { return _mm256_unpackhi_epi16(a, b); }
    static T lo32(T a, T b) { return _mm256_unpacklo_epi32(a, b); }
    static T hi32(T a, T b) { return _mm256_unpackhi_epi32(a, b); }
    static T lo64(T a, T b) { return _mm256_unpacklo_epi64(a, b); }
    static T hi64(T a, T b) { return _mm256_unpackhi_epi64(a, b); }
    static T load_row(const int16_t* p, int r)
    {
        // The intrinsic takes the high half's address first, hence block 1 before block 0;
        // store_row follows the same order.
        return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 64 + 8 * r),
                                   reinterpret_cast<const __m128i*>(p + 8 * r));
    }
    static void store_row(int16_t* p, int r, T v)
    {
        _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(p + 64 + 8 * r), reinterpret_cast<__m128i*>(p + 8 * r), v);
    }
    // Sixteen lanes of one block: two of its rows.
    static constexpr int kLanes = 16;
    // Needs 32-byte alignment, which LevelTable's alignas(32) provides for the level table.
    static T load(const int16_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
    static T loadu(const int16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void store(int16_t* p, T v) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }
    static T cmpeq16(T a, T b) { return _mm256_cmpeq_epi16(a, b); }
    static T max16(T a, T b) { return _mm256_max_epi16(a, b); }
    static T and_(T a, T b) { return _mm256_and_si256(a, b); }
    static T andnot(T a, T b) { return _mm256_andnot_si256(a, b); }
    static T or_(T a, T b) { return _mm256_or_si256(a, b); }
    static int hmax16(T v) { return V128::hmax16(_mm_max_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1))); }
    static uint32_t hsum32(T v) { return V128::hsum32(_mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1))); }
    // Set in one lane of the sixteen, not once per 128-bit half: the quantisers see two rows of
    // one block here, so lane 8 is raster index 8 and not a second DC.
    static T first_lane() { return _mm256_setr_epi16(-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }
    static T mulhrs(T a, T b) { return _mm256_mulhrs_epi16(a, b); }
    static T abs16(T a) { return _mm256_abs_epi16(a); }
    // One block's row of constants, or lanes, for both blocks.
    static T load_const(const int16_t* p)
    {
        // Reads just eight values, so 16-byte alignment is enough even at this width.
        return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static T setr16(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t f, int16_t g, int16_t h)
    {
        return _mm256_setr_epi16(a, b, c, d, e, f, g, h, a, b, c, d, e, f, g, h);
    }
};
#endif

#ifdef __AVX512BW__
// Four blocks side by side, one per 128-bit lane.
struct V512 {
    using T = __m512i;
    // This width has row access but no kLanes, load or hmax16, so it serves the transforms and not
    // quantise_block.
    static constexpr int kBlocks = 4;
    static T zero() { return _mm512_setzero_si512(); }
    static T set16(int16_t v) { return _mm512_set1_epi16(v); }
    static T set32(int32_t v) { return _mm512_set1_epi32(v); }
    static T pair16(int16_t a, int16_t b) { return _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint16_t>(a) | (uint32_t(static_cast<uint16_t>(b)) << 16))); }
    static T adds(T a, T b) { return _mm512_adds_epi16(a, b); }
    static T subs(T a, T b) { return _mm512_subs_epi16(a, b); }
    static T add16(T a, T b) { return _mm512_add_epi16(a, b); }
    static T mulhi(T a, T b) { return _mm512_mulhi_epi16(a, b); }
    static T madd(T a, T b) { return _mm512_madd_epi16(a, b); }
    static T add32(T a, T b) { return _mm512_add_epi32(a, b); }
    static T sub32(T a, T b) { return _mm512_sub_epi32(a, b); }
    template <int N> static T srai32(T a) { return _mm512_srai_epi32(a, N); }
    template <int N> static T srai16(T a) { return _mm512_srai_epi16(a, N); }
    template <int N> static T slli16(T a) { return _mm512_slli_epi16(a, N); }
    static T sll16(T a, int n) { return _mm512_sll_epi16(a, _mm_cvtsi32_si128(n)); }
    static T packs32(T a, T b) { return _mm512_packs_epi32(a, b); }
    static T lo16(T a, T b) { return _mm512_unpacklo_epi16(a, b); }
    static T hi16(T a, T b) { return _mm512_unpackhi_epi16(a, b); }
    static T lo32(T a, T b) { return _mm512_unpacklo_epi32(a, b); }
    static T hi32(T a, T b) { return _mm512_unpackhi_epi32(a, b); }
    static T lo64(T a, T b) { return _mm512_unpacklo_epi64(a, b); }
    static T hi64(T a, T b) { return _mm512_unpackhi_epi64(a, b); }
    static T load_row(const int16_t* p, int r)
    {
        // The cast leaves the upper three lanes undefined; the inserts that follow must fill all
        // of them before v is used.
        T v = _mm512_castsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * r)));
        v = _mm512_inserti32x4(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 64 + 8 * r)), 1);
        v = _mm512_inserti32x4(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 128 + 8 * r)), 2);
        return _mm512_inserti32x4(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 192 + 8 * r)), 3);
    }
    static void store_row(int16_t* p, int r, T v)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8 * r), _mm512_castsi512_si128(v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 64 + 8 * r), _mm512_extracti32x4_epi32(v, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 128 + 8 * r), _mm512_extracti32x4_epi32(v, 2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 192 + 8 * r), _mm512_extracti32x4_epi32(v, 3));
    }
    static T and_(T a, T b) { return _mm512_and_si512(a, b); }
    static T andnot(T a, T b) { return _mm512_andnot_si512(a, b); }
    static T or_(T a, T b) { return _mm512_or_si512(a, b); }
    // One block's row of constants, or lanes, for all four blocks.
    static T load_const(const int16_t* p)
    {
        return _mm512_broadcast_i32x4(_mm_load_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static T setr16(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t f, int16_t g, int16_t h)
    {
        return _mm512_broadcast_i32x4(_mm_setr_epi16(a, b, c, d, e, f, g, h));
    }
};
#endif

// 32-bit products of interleaved pairs, in the two halves unpacking makes.
template <class V>
struct Wide {
    // Within each 128-bit lane, lo holds the results of 16-bit lanes 0..3 and hi those of 4..7.
    typename V::T lo, hi;
};

// ka * a + kb * b in 32 bits, lane by lane.
template <class V>
Wide<V> mad(typename V::T a, typename V::T b, int16_t ka, int16_t kb)
{
    // Passing a negated kb yields a scaled difference: a = 100, b = 30, ka = 2, kb = -2 gives 200
    // - 60 = 140, exact in 32 bits with no rounding yet.
    const auto k = V::pair16(ka, kb);
    return {V::madd(V::lo16(a, b), k), V::madd(V::hi16(a, b), k)};
}
template <class V>
Wide<V> wadd(Wide<V> x, Wide<V> y) { return {V::add32(x.lo, y.lo), V::add32(x.hi, y.hi)}; }
template <class V>
Wide<V> wsub(Wide<V> x, Wide<V> y) { return {V::sub32(x.lo, y.lo), V::sub32(x.hi, y.hi)}; }
// Doubling before narrow keeps a bit that doubling afterwards loses: 0x18000 doubled is 0x30000
// and narrows to 3, whereas narrowed first it is 1 and doubles to 2. The two DCT passes differ in
// this, so the order must stay.
template <class V>
Wide<V> wdbl(Wide<V> x) { return {V::add32(x.lo, x.lo), V::add32(x.hi, x.hi)}; }
// Added ahead of narrow's shift by 16, the bias can carry into the kept half: 65535 narrows to 0,
// but 65535 + 1 to 1.
template <class V>
Wide<V> wbias(Wide<V> x, int32_t c) { return {V::add32(x.lo, V::set32(c)), V::add32(x.hi, V::set32(c))}; }
// High halves, back to 16 bits (they always fit).
template <class V>
typename V::T narrow(Wide<V> x) { return V::packs32(V::template srai32<16>(x.lo), V::template srai32<16>(x.hi)); }

// 8x8 transpose of 16-bit values within every 128-bit lane; always inlined,
// so that the rows it takes stay in the caller's registers.
template <class V>
[[gnu::always_inline]] inline void transpose(typename V::T* r)
{
    using T = typename V::T;
    // Interleaves neighbouring rows, so a0 starts with column 0 of rows 0 and 1, then column 1 of
    // both.
    const T a0 = V::lo16(r[0], r[1]), a1 = V::hi16(r[0], r[1]), a2 = V::lo16(r[2], r[3]), a3 = V::hi16(r[2], r[3]);
    const T a4 = V::lo16(r[4], r[5]), a5 = V::hi16(r[4], r[5]), a6 = V::lo16(r[6], r[7]), a7 = V::hi16(r[6], r[7]);
    // Each result now holds two columns of four rows: b0 has columns 0 and 1 of rows 0..3, and b4
    // the same columns of rows 4..7.
    const T b0 = V::lo32(a0, a2), b1 = V::hi32(a0, a2), b2 = V::lo32(a1, a3), b3 = V::hi32(a1, a3);
    const T b4 = V::lo32(a4, a6), b5 = V::hi32(a4, a6), b6 = V::lo32(a5, a7), b7 = V::hi32(a5, a7);
    // Joins the upper and lower four rows of each column. Writing in place is fine because every
    // input row was read into a0..a7 first. The value at row 2, column 5 travels through a3 and b2
    // to r[5], lane 2.
    r[0] = V::lo64(b0, b4);
    r[1] = V::hi64(b0, b4);
    r[2] = V::lo64(b1, b5);
    r[3] = V::hi64(b1, b5);
    r[4] = V::lo64(b2, b6);
    r[5] = V::hi64(b2, b6);
    r[6] = V::lo64(b3, b7);
    r[7] = V::hi64(b3, b7);
}

} // namespace
