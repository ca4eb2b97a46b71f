// The inverse transforms on 128-bit vectors, one block at a time, on
// 256-bit vectors, two blocks at a time, and on 512-bit vectors, four: the
// same paths and the same fixed-point steps, in the same order, as the
// reference's core, so every row gives its bits.
//
// The loops over a block's rows are unrolled by pragma: at -O2 GCC keeps
// them as loops, and the eight row vectors then live on the stack, each
// step a load and a store, rather than in registers.
#pragma once

#include "qv_basic/qv_compiler.h"
#include "qv_codec/block/asm/qv_codec_simd_vectors.h"
#include "qv_codec/block/qv_codec_block_rows.h"

namespace {

namespace ik = QuovantSoftware::codec::idct;

// The steps for one vector width: V128 holds one block row per vector,
// V256 the same row of two blocks.
//
// Row, the row's own function, is unused but for giving each row instances
// of its own, kept from folding: a unit holds an instruction set's rows, and
// steps shared by several rows would have several callers and constants,
// which GCC would inline and specialise otherwise than each row's own unit
// did.
template <class V, auto Row = nullptr>
struct IdctSteps {
    using T = typename V::T;

    static T krow(int row) { return V::load_const(ik::const_table[row]); }
    static T dbl(T a) { return V::adds(a, a); }

    // Full first pass down the columns: x[r] holds row r, lane j column j.
    static void idct_first_full(T* x)
    {
        const T P = V::mulhi(V::adds(x[1], x[7]), krow(ik::K_a1));
        const T b0 = V::subs(P, V::mulhi(x[7], krow(ik::K_a1ma7)));
        const T b1 = V::subs(V::mulhi(x[1], krow(ik::K_a1pa7)), P);
        const T Q = V::mulhi(V::adds(x[3], x[5]), krow(ik::K_a3));
        const T b2 = V::subs(Q, V::mulhi(x[5], krow(ik::K_a3ma5)));
        const T b3 = V::subs(Q, V::mulhi(x[3], krow(ik::K_a3pa5)));
        const T sqrt2 = V::set16(ik::const_sqrt2);
        const T d02 = V::subs(b0, b2), d13 = V::subs(b1, b3);
        const T op = V::mulhi(dbl(V::adds(d02, d13)), sqrt2);
        const T om = V::mulhi(dbl(V::subs(d02, d13)), sqrt2);
        const T k1 = krow(ik::K_1);
        const T E0 = V::mulhi(V::adds(x[0], x[4]), k1);
        const T E1 = V::mulhi(V::subs(x[0], x[4]), k1);
        const T R = V::mulhi(V::adds(x[2], x[6]), krow(ik::K_a2));
        const T g0 = V::subs(R, V::mulhi(x[6], krow(ik::K_a2ma6)));
        const T g1 = V::subs(V::mulhi(x[2], krow(ik::K_a2pa6)), R);
        const T e0 = V::adds(E0, g0), e3 = V::subs(E0, g0), e1 = V::adds(E1, g1), e2 = V::subs(E1, g1);
        const T s02 = V::adds(b0, b2), s13 = V::adds(b1, b3);
        x[0] = V::adds(e0, s02);
        x[7] = V::subs(e0, s02);
        x[1] = V::adds(e1, op);
        x[6] = V::subs(e1, op);
        x[2] = V::adds(e2, om);
        x[5] = V::subs(e2, om);
        x[3] = V::adds(e3, s13);
        x[4] = V::subs(e3, s13);
    }

    // Sparse first pass: x[0..3] hold inputs 0..3 of each lane's line; the
    // prescale rows K[...] are given per lane; y[0..7] out.
    struct SparseK {
        T a1, a7, a5, a3, a6, one, a2;
    };

    static void idct_first_sparse(const T* x, const SparseK& k, T* y)
    {
        const T A = V::mulhi(x[1], k.a1), B = V::mulhi(x[1], k.a7);
        const T C = V::mulhi(x[3], k.a5), D = V::mulhi(x[3], k.a3);
        const T E = V::mulhi(x[2], k.a6), F = V::mulhi(x[0], k.one), G = V::mulhi(x[2], k.a2);
        const T o0 = V::adds(A, D), o3 = V::subs(B, C);
        const T sqrt2 = V::set16(ik::const_sqrt2);
        const T AmD = V::subs(A, D);
        const T o1 = V::mulhi(dbl(V::adds(V::adds(AmD, B), C)), sqrt2);
        const T o2 = V::mulhi(dbl(V::subs(V::subs(AmD, B), C)), sqrt2);
        const T e0 = V::adds(F, G), e1 = V::adds(F, E), e2 = V::subs(F, E), e3 = V::subs(F, G);
        y[0] = V::adds(e0, o0);
        y[1] = V::adds(e1, o1);
        y[2] = V::adds(e2, o2);
        y[3] = V::adds(e3, o3);
        y[4] = V::subs(e3, o3);
        y[5] = V::subs(e2, o2);
        y[6] = V::subs(e1, o1);
        y[7] = V::subs(e0, o0);
    }

    // Second pass across the eight vectors, in place.
    static void idct_second(T* x)
    {
        const T tan1 = V::set16(ik::const_cos_7_16_d_cos_1_16_), tan2 = V::set16(ik::const_cos_6_16_d_cos_2_16_), tan3 = V::set16(ik::const_cos_5_16_d_cos_3_16_);
        const T sqrt2 = V::set16(ik::const_sqrt2);
        const T tp17 = V::adds(x[1], V::mulhi(x[7], tan1));
        const T tm17 = V::subs(V::mulhi(x[1], tan1), x[7]);
        const T tp35 = V::adds(x[3], V::mulhi(dbl(x[5]), tan3));
        const T tm35 = V::subs(V::mulhi(dbl(x[3]), tan3), x[5]);
        const T b0 = V::adds(tp17, tp35), b3 = V::subs(tm17, tm35);
        const T t1 = V::subs(tp17, tp35), t2 = V::adds(tm17, tm35);
        const T b1 = V::mulhi(dbl(V::adds(t1, t2)), sqrt2);
        const T b2 = V::mulhi(dbl(V::subs(t1, t2)), sqrt2);
        const T tp26 = V::adds(x[2], V::mulhi(x[6], tan2));
        const T tm26 = V::subs(V::mulhi(x[2], tan2), x[6]);
        const T s04 = V::adds(x[0], x[4]), d04 = V::subs(x[0], x[4]);
        const T a0 = V::adds(s04, tp26), a3 = V::subs(s04, tp26), a1 = V::adds(d04, tm26), a2 = V::subs(d04, tm26);
        x[0] = V::adds(a0, b0);
        x[1] = V::adds(a1, b1);
        x[2] = V::adds(a2, b2);
        x[3] = V::adds(a3, b3);
        x[4] = V::subs(a3, b3);
        x[5] = V::subs(a2, b2);
        x[6] = V::subs(a1, b1);
        x[7] = V::subs(a0, b0);
    }

    // (v + 16) >> 5 in 32 bits, without leaving 16: (v >> 5) + ((v >> 4) & 1).
    static T descale5(T v)
    {
        return V::add16(V::template srai16<5>(v), V::and_(V::template srai16<4>(v), V::set16(1)));
    }

    static void store_all(int16_t* p, const T* x)
    {
#pragma GCC unroll 8
        for (int r = 0; r < 8; ++r)
            V::store_row(p, r, x[r]);
    }

    static void fill_block(int16_t* p, int32_t v)
    {
        const T s = V::set16(static_cast<int16_t>(v));
#pragma GCC unroll 8
        for (int r = 0; r < 8; ++r)
            V::store_row(p, r, s);
    }

    // Lanes c <= limit of a row: the coefficients the sparse prescale shifts.
    static T lanes_upto(int limit)
    {
        return V::setr16(limit >= 0 ? -1 : 0, limit >= 1 ? -1 : 0, limit >= 2 ? -1 : 0, limit >= 3 ? -1 : 0, 0, 0, 0, 0);
    }

    // The 8x8 core for plain or four-fraction-bit coefficients at 8 bits:
    // log2DataScaled 0 or 4, so log2Scale is 4 or 0.
    QV_NO_ICF static void idct_8x8_block(int16_t* p, uint32_t numLevels, int log2DataScaled)
    {
        const int log2Scale = 4 - log2DataScaled;
        if (static_cast<int32_t>(numLevels) < 2) {
            fill_block(p, (int32_t{p[0]} + (1 << (2 + log2DataScaled))) >> (3 + log2DataScaled));
            return;
        }
        T x[8];
        if (numLevels <= 10) {
            const T corner = lanes_upto(3);
#pragma GCC unroll 8
            for (int r = 0; r < 4; ++r) {
                const T v = V::and_(V::load_row(p, r), corner);
                if (log2Scale != 0) {
                    const T m = lanes_upto(3 - r);
                    x[r] = V::or_(V::and_(V::sll16(v, log2Scale), m), V::andnot(m, v));
                } else {
                    x[r] = v;
                }
            }
#pragma GCC unroll 8
            for (int r = 4; r < 8; ++r)
                x[r] = V::zero();
            transpose<V>(x); // x[c]: column c of rows 0..3 in lanes 0..3, prescale j = lane
            const SparseK k{krow(ik::K_a1), krow(ik::K_a7), krow(ik::K_a5), krow(ik::K_a3),
                            krow(ik::K_a6), krow(ik::K_1),  krow(ik::K_a2)};
            T y[8];
            idct_first_sparse(x, k, y);
#pragma GCC unroll 8
            for (int c = 0; c < 8; ++c)
                y[c] = dbl(y[c]);
            transpose<V>(y); // y[r]: row r, rows 4..7 zero
            idct_second(y);
#pragma GCC unroll 8
            for (int r = 0; r < 8; ++r)
                y[r] = descale5(y[r]);
            store_all(p, y);
            return;
        }
#pragma GCC unroll 8
        for (int r = 0; r < 8; ++r)
            x[r] = V::sll16(V::load_row(p, r), log2Scale);
        idct_first_full(x);
#pragma GCC unroll 8
        for (int r = 0; r < 8; ++r)
            x[r] = dbl(x[r]);
        transpose<V>(x);
        idct_second(x);
        transpose<V>(x);
#pragma GCC unroll 8
        for (int r = 0; r < 8; ++r)
            x[r] = descale5(x[r]);
        store_all(p, x);
    }

    // The 2-4-8 inverse of one block in place.
    QV_NO_ICF static void idct_2x4x8_block(int16_t* p, uint32_t numLevels)
    {
        if (static_cast<int32_t>(numLevels) < 2) {
            fill_block(p, (int32_t{p[0]} + 4) >> 3);
            return;
        }
        const T sixteen = V::set16(16);
        T x[8];
        if (numLevels <= 10) {
            const T all4 = lanes_upto(3), first3 = lanes_upto(2);
            const int rows[4] = {0, 1, 4, 5};
#pragma GCC unroll 8
            for (int k = 0; k < 4; ++k) {
                const T v = V::and_(V::load_row(p, rows[k]), all4);
                const T m = (rows[k] & 3) == 0 ? all4 : first3;
                x[k] = V::or_(V::and_(V::template slli16<4>(v), m), V::andnot(m, v));
            }
#pragma GCC unroll 8
            for (int k = 4; k < 8; ++k)
                x[k] = V::zero();
            transpose<V>(x); // lanes 0..3: rows 0, 1, 4, 5; a 4-line frequency h carries A(2h)
            auto lanes = [](int row) {
                const int16_t j0 = ik::const_table[row][0], j2 = ik::const_table[row][2];
                return V::setr16(j0, j2, j0, j2, 0, 0, 0, 0);
            };
            const SparseK k{lanes(ik::K_a1), lanes(ik::K_a7), lanes(ik::K_a5), lanes(ik::K_a3),
                            lanes(ik::K_a6), lanes(ik::K_1),  lanes(ik::K_a2)};
            T y[8];
            idct_first_sparse(x, k, y);
#pragma GCC unroll 8
            for (int c = 0; c < 8; ++c)
                y[c] = dbl(y[c]);
            transpose<V>(y); // y[0], y[1], y[2], y[3]: rows 0, 1, 4, 5
            const T s0 = V::adds(y[0], y[2]), s1 = V::adds(y[1], y[3]);
            const T d0 = V::subs(y[0], y[2]), d1 = V::subs(y[1], y[3]);
            const T tan2 = V::set16(ik::const_cos_6_16_d_cos_2_16_);
            const T ms = V::mulhi(s1, tan2), md = V::mulhi(d1, tan2);
            T lines[8] = {V::adds(s0, s1), V::adds(d0, d1), V::adds(s0, ms), V::adds(d0, md),
                          V::subs(s0, ms), V::subs(d0, md), V::subs(s0, s1), V::subs(d0, d1)};
#pragma GCC unroll 8
            for (int r = 0; r < 8; ++r)
                lines[r] = V::template srai16<5>(V::adds(lines[r], sixteen));
            store_all(p, lines);
            return;
        }
#pragma GCC unroll 8
        for (int r = 0; r < 8; ++r)
            x[r] = V::template slli16<4>(V::load_row(p, r));
        const T k1 = krow(ik::K_1), ka2 = krow(ik::K_a2), ka2m = krow(ik::K_a2ma6), ka2p = krow(ik::K_a2pa6);
        auto four = [&](const T* q, T* out) {
            const T U0 = V::mulhi(V::adds(q[0], q[2]), k1);
            const T U1 = V::mulhi(V::subs(q[0], q[2]), k1);
            const T R = V::mulhi(V::adds(q[1], q[3]), ka2);
            const T g0 = V::subs(R, V::mulhi(q[3], ka2m));
            const T g1 = V::subs(V::mulhi(q[1], ka2p), R);
            out[0] = V::adds(U0, g0);
            out[1] = V::adds(U1, g1);
            out[2] = V::subs(U1, g1);
            out[3] = V::subs(U0, g0);
        };
        T pq[4], mq[4], ev[4], od[4];
#pragma GCC unroll 8
        for (int h = 0; h < 4; ++h) {
            pq[h] = V::adds(x[h], x[h + 4]);
            mq[h] = V::subs(x[h], x[h + 4]);
        }
        four(pq, ev);
        four(mq, od);
#pragma GCC unroll 8
        for (int h = 0; h < 4; ++h) {
            x[2 * h] = dbl(ev[h]);
            x[2 * h + 1] = dbl(od[h]);
        }
        transpose<V>(x);
        idct_second(x);
        transpose<V>(x);
#pragma GCC unroll 8
        for (int r = 0; r < 8; ++r)
            x[r] = V::template srai16<5>(V::adds(x[r], sixteen));
        store_all(p, x);
    }

};

template <auto Row = nullptr>
inline void idct_8x8_block(int16_t* p, uint32_t numLevels, int log2DataScaled)
{
    IdctSteps<V128, Row>::idct_8x8_block(p, numLevels, log2DataScaled);
}

template <auto Row = nullptr>
inline void idct_2x4x8_block(int16_t* p, uint32_t numLevels)
{
    IdctSteps<V128, Row>::idct_2x4x8_block(p, numLevels);
}

// An MCU's blocks one at a time in 128-bit vectors, coefficients with
// log2DataScaled fraction bits.
template <auto Row>
inline void idct_8x8_mcu(const QV_IDCT_MCU* pMCU, int log2DataScaled)
{
    for (uint32_t i = 0; i < pMCU->numBlocks; ++i)
        idct_8x8_block<Row>(pMCU->psMCU + 64 * size_t{i}, pMCU->pNumLevels[i], log2DataScaled);
}

// Plain coefficients of 8-bit samples as idct_8x8_mcu; deeper samples go to
// the reference, which honours their bit depth.
template <auto Row>
inline void idct_8x8_mcu_8bit(const QV_IDCT_MCU* pMCU)
{
    if (pMCU->bitDepthMinus8 != 0) {
        qv_do_8x8_idct_16s_reference(pMCU);
        return;
    }
    idct_8x8_mcu<Row>(pMCU, 0);
}

#ifdef __AVX2__
// Blocks in pairs, both through one 256-bit pass when they take the same
// path (the path is all a block's number of levels decides); one at a time
// otherwise. Each lane does what the 128-bit steps do, so the bits agree.
template <auto Row = nullptr>
inline void idct_8x8_blocks_avx2(int16_t* p, const uint32_t* pNumLevels, uint32_t numBlocks, int log2DataScaled)
{
    auto path = [](uint32_t n) { return static_cast<int32_t>(n) < 2 ? 0 : n <= 10 ? 1 : 2; };
    uint32_t i = 0;
    for (; i + 1 < numBlocks; i += 2) {
        int16_t* pair = p + 64 * size_t{i};
        const int a = path(pNumLevels[i]), b = path(pNumLevels[i + 1]);
        if (a == b && a != 0) {
            IdctSteps<V256, Row>::idct_8x8_block(pair, pNumLevels[i], log2DataScaled);
        } else {
            IdctSteps<V128, Row>::idct_8x8_block(pair, pNumLevels[i], log2DataScaled);
            IdctSteps<V128, Row>::idct_8x8_block(pair + 64, pNumLevels[i + 1], log2DataScaled);
        }
    }
    if (i < numBlocks)
        IdctSteps<V128, Row>::idct_8x8_block(p + 64 * size_t{i}, pNumLevels[i], log2DataScaled);
}
#endif

#ifdef __AVX512BW__
// Blocks in fours through one 512-bit pass when all four take the same
// path; any other four, and the blocks past the last four, as the AVX2 row
// does them.
template <auto Row = nullptr>
inline void idct_8x8_blocks_avx512(int16_t* p, const uint32_t* pNumLevels, uint32_t numBlocks, int log2DataScaled)
{
    auto path = [](uint32_t n) { return static_cast<int32_t>(n) < 2 ? 0 : n <= 10 ? 1 : 2; };
    uint32_t i = 0;
    for (; i + 3 < numBlocks; i += 4) {
        int16_t* four = p + 64 * size_t{i};
        const int a = path(pNumLevels[i]);
        if (a != 0 && path(pNumLevels[i + 1]) == a && path(pNumLevels[i + 2]) == a && path(pNumLevels[i + 3]) == a)
            IdctSteps<V512, Row>::idct_8x8_block(four, pNumLevels[i], log2DataScaled);
        else
            idct_8x8_blocks_avx2<Row>(four, pNumLevels + i, 4, log2DataScaled);
    }
    if (i < numBlocks)
        idct_8x8_blocks_avx2<Row>(p + 64 * size_t{i}, pNumLevels + i, numBlocks - i, log2DataScaled);
}
#endif
} // namespace
