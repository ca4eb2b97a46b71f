// The quantisers on vectors: each block in one pass that quantises, stores
// and finds the number of levels (the largest 1 + scan position among the
// non-zero results), for every vector width.
#pragma once

#include "qv_codec/block/asm/qv_codec_simd_vectors.h"
#include "qv_codec/block/qv_codec_block_rows.h"

namespace {

// 1 + the zig-zag position of each raster index, as 16-bit lanes.
struct LevelTable {
    alignas(32) int16_t v[64];
};
constexpr LevelTable kLevels = [] {
    LevelTable t{};
    for (int i = 0; i < 64; ++i)
        t.v[i] = QuovantSoftware::codec::kLevelOfIndex[i];
    return t;
}();

// The rows' own copy of the reciprocals, as a plain array: a standard
// container's accessors would be instantiated under this unit's options.
struct Reciprocals {
    int16_t v[128];
};
constexpr Reciprocals kReciprocals = [] {
    Reciprocals r{};
    for (int q = 0; q < 128; ++q)
        r.v[q] = static_cast<int16_t>(QuovantSoftware::codec::InverseQValues[q]);
    return r;
}();

// quantise(x, i) gives the results of the lanes at raster index i.. of one
// block; source and destination may be the same block.
template <class V, class Quantise>
uint32_t quantise_block(const int16_t* src, int16_t* dst, Quantise&& quantise)
{
    using T = typename V::T;
    T acc = V::zero();
    for (int i = 0; i < 64; i += V::kLanes) {
        const T y = quantise(V::load(src + i), i);
        V::store(dst + i, y);
        acc = V::max16(acc, V::andnot(V::cmpeq16(y, V::zero()), V::load(kLevels.v + i)));
    }
    return static_cast<uint32_t>(V::hmax16(acc));
}

template <class V, class Quantise>
void quantise_run(const QV_QUANTIZE_PARAMETERS* p, Quantise&& quantise)
{
    for (uint32_t b = 0; b < p->numBlocks; ++b)
        p->pNumLevels[b] = quantise_block<V>(p->psSource + 64 * size_t{b}, p->psDestination + 64 * size_t{b}, quantise);
}

// (x t + 16384) >> 15 without a rounding multiply: the table times 4 (in 16
// bits, so entries -8192..8191), the high half, then half up.
template <class V>
typename V::T descale15_by_high_half(typename V::T x, typename V::T t4)
{
    return V::template srai16<1>(V::add16(V::mulhi(x, t4), V::set16(1)));
}

// The block quantisers by one value: DC kept for q >= 2, all kept below.
template <class V, class Quantise>
void quantise_on_value_run(const QV_QUANTIZE_PARAMETERS* p, Quantise&& quantise)
{
    using T = typename V::T;
    if (p->qValue <= 1) {
        quantise_run<V>(p, [](T x, int) { return x; });
        return;
    }
    const T r = V::set16(kReciprocals.v[p->qValue]);
    const T dc = V::first_lane();
    quantise_run<V>(p, [&](T x, int i) {
        const T q = quantise(x, r);
        return i == 0 ? V::or_(V::and_(dc, x), V::andnot(dc, q)) : q;
    });
}

// The multiplies of the rows from SSSE3 on: an absolute value and a rounding
// multiply that is exactly (x t + 16384) >> 15, so every quantiser matches the
// reference for every input (the 14-bit one for sources -16384..16383, whose
// doubling fits 16 bits); -32768 counts -32768 in the sums (0x8000 stays).
template <class V>
struct ExactSteps {
    using T = typename V::T;
    static T abs(T x) { return V::abs16(x); }
    static T by_table(T x, T t) { return V::mulhrs(x, t); }
    static T doubled_by_table(T x, T t) { return V::mulhrs(V::template slli16<1>(x), t); }
    static T by_value(T x, T r) { return V::mulhrs(x, r); }
};

// The SSE2 multiplies, without a rounding multiply: the high half of a product
// scaled up in 16 bits, so the rows match the reference for table entries
// -8192..8191, 14-bit sources -4096..4095 and AC sources by one value
// -8192..8191; -32768 counts 32767 in the sums (a saturating negation).
template <class V>
struct HighHalfSteps {
    using T = typename V::T;
    static T abs(T x) { return V::max16(x, V::subs(V::zero(), x)); }
    static T by_table(T x, T t) { return descale15_by_high_half<V>(x, V::template slli16<2>(t)); }
    static T doubled_by_table(T x, T t) { return descale15_by_high_half<V>(V::template slli16<3>(x), t); }
    static T by_value(T x, T r) { return descale15_by_high_half<V>(V::template slli16<2>(x), r); }
};

// The block sum and the quantisers of a vector width V with the multiplies S:
// each row of the units is one of these.
template <class V, class S>
struct BlockRows {
    using T = typename V::T;

    static uint32_t sum_of_abs_8x8(const int16_t* block)
    {
        T sum = V::zero();
        for (int i = 0; i < 64; i += V::kLanes) {
            const T x = V::loadu(block + i);
            sum = V::add32(sum, V::madd(S::abs(x), V::set16(1)));
        }
        return V::hsum32(sum);
    }

    static void quantize_block_11bits(int16_t* dst, uint32_t* numLevels, const int16_t* src, const int16_t* table)
    {
        *numLevels = quantise_block<V>(src, dst, [&](T x, int i) { return S::by_table(x, V::loadu(table + i)); });
    }

    static void quantize_blocks_11bits(const QV_QUANTIZE_PARAMETERS* p)
    {
        quantise_run<V>(p, [&](T x, int i) { return S::by_table(x, V::loadu(p->psTable + i)); });
    }

    static void quantize_blocks_14bits(const QV_QUANTIZE_PARAMETERS* p)
    {
        quantise_run<V>(p, [&](T x, int i) { return S::doubled_by_table(x, V::loadu(p->psTable + i)); });
    }

    static void quantize_blocks_on_value(const QV_QUANTIZE_PARAMETERS* p)
    {
        quantise_on_value_run<V>(p, [](T x, T r) { return S::by_value(x, r); });
    }
};

} // namespace
