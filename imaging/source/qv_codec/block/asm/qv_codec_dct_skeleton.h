// The forward transforms on vectors of eight lanes per block row, written
// once for every vector width: the same operations, in the same order, as
// the reference's fixed-point steps, so every row gives its bits.
#pragma once

#include "qv_basic/qv_compiler.h"
#include "qv_codec/block/asm/qv_codec_simd_vectors.h"
#include "qv_codec/block/qv_codec_block_rows.h"

namespace {

namespace dk = QuovantSoftware::codec::dct;

// The steps take Row, the row's own function, unused but for giving each
// row instances of its own, kept from folding: a unit holds an instruction
// set's rows, and steps shared by several rows would have several callers
// and constants, which GCC would inline and specialise otherwise than each
// row's own unit did.

// Column pass: x[r] holds row r; the outputs replace it.
template <class V, auto Row = nullptr>
QV_NO_ICF void dct_first_pass(typename V::T* x)
{
    using T = typename V::T;
    T s[4], d[4];
    for (int k = 0; k < 4; ++k) {
        s[k] = V::adds(x[k], x[7 - k]);
        d[k] = V::subs(x[k], x[7 - k]);
    }
    const T P = narrow<V>(mad<V>(d[0], d[3], dk::const_cos_1_16, dk::const_cos_1_16));
    const T e = V::subs(P, V::mulhi(d[3], V::set16(dk::const_cos_1_16_m_cos_7_16)));
    const T b = V::subs(narrow<V>(mad<V>(d[0], d[0], dk::const_cos_1_16_p_cos_7_16, dk::const_cos_1_16_p_cos_7_16)), P);
    const T U = narrow<V>(mad<V>(d[1], d[2], dk::const_cos_3_16, dk::const_cos_3_16));
    const T o = V::subs(U, V::mulhi(d[2], V::set16(dk::const_cos_3_16_m_cos_5_16)));
    const T w = V::subs(U, narrow<V>(mad<V>(d[1], d[1], dk::const_cos_3_16_p_cos_5_16, dk::const_cos_3_16_p_cos_5_16)));
    x[1] = V::adds(e, o);
    x[7] = V::adds(b, w);
    const Wide<V> eo = mad<V>(e, o, dk::const_sqrt2, -dk::const_sqrt2), bw = mad<V>(b, w, dk::const_sqrt2, -dk::const_sqrt2);
    x[3] = narrow<V>(wbias<V>(wdbl<V>(wadd<V>(eo, bw)), dk::const_sqrt2));
    x[5] = narrow<V>(wbias<V>(wdbl<V>(wsub<V>(eo, bw)), dk::const_sqrt2));
    const T t0 = V::subs(s[0], s[3]);
    const T t1 = V::subs(s[1], s[2]);
    const T R = narrow<V>(mad<V>(t0, t1, dk::const_cos_2_16, dk::const_cos_2_16));
    x[2] = V::subs(R, V::mulhi(t1, V::set16(dk::const_cos_2_16_m_cos_6_16)));
    x[6] = V::subs(narrow<V>(mad<V>(t0, t0, dk::const_cos_2_16_p_cos_6_16, dk::const_cos_2_16_p_cos_6_16)), R);
    const Wide<V> s03 = mad<V>(s[0], s[3], dk::const_sqrt2, dk::const_sqrt2), s12 = mad<V>(s[1], s[2], dk::const_sqrt2, dk::const_sqrt2);
    x[0] = narrow<V>(wbias<V>(wadd<V>(s03, s12), dk::const_sqrt2));
    x[4] = narrow<V>(wbias<V>(wsub<V>(s03, s12), dk::const_sqrt2));
}

// Row pass on transposed data: x[k] holds column k of every row.
template <class V, auto Row = nullptr>
QV_NO_ICF void dct_second_pass(typename V::T* x)
{
    using T = typename V::T;
    T s[4], d[4];
    for (int k = 0; k < 4; ++k) {
        s[k] = V::adds(x[k], x[7 - k]);
        d[k] = V::subs(x[k], x[7 - k]);
    }
    const T A = V::adds(narrow<V>(wbias<V>(mad<V>(x[0], x[7], dk::const_sqrt2, dk::const_sqrt2), dk::const_sqrt2)),
                        narrow<V>(wbias<V>(mad<V>(x[3], x[4], dk::const_sqrt2, dk::const_sqrt2), dk::const_sqrt2)));
    const T B = V::adds(narrow<V>(wbias<V>(mad<V>(x[1], x[6], dk::const_sqrt2, dk::const_sqrt2), 2 * dk::const_sqrt2)),
                        narrow<V>(wbias<V>(mad<V>(x[2], x[5], dk::const_sqrt2, dk::const_sqrt2), dk::const_sqrt2)));
    const T P = narrow<V>(mad<V>(d[0], d[3], dk::const_cos_1_16, dk::const_cos_1_16));
    const T e = V::subs(P, V::mulhi(d[3], V::set16(dk::const_cos_1_16_m_cos_7_16)));
    const T m0 = V::mulhi(d[0], V::set16(dk::const_cos_1_16_p_cos_7_16));
    const T b = V::subs(V::adds(m0, m0), P);
    const T U = narrow<V>(mad<V>(d[1], d[2], dk::const_cos_3_16, dk::const_cos_3_16));
    const T o = V::subs(U, V::mulhi(d[2], V::set16(dk::const_cos_3_16_m_cos_5_16)));
    const T m1 = V::mulhi(d[1], V::set16(dk::const_cos_3_16_p_cos_5_16));
    const T w = V::subs(U, V::adds(m1, m1));
    x[1] = V::adds(e, o);
    x[7] = V::adds(b, w);
    const Wide<V> eo = mad<V>(e, o, dk::const_sqrt2, -dk::const_sqrt2), bw = mad<V>(b, w, dk::const_sqrt2, -dk::const_sqrt2);
    const T x3 = narrow<V>(wadd<V>(eo, bw)), x5 = narrow<V>(wsub<V>(eo, bw));
    x[3] = V::adds(x3, x3);
    x[5] = V::adds(x5, x5);
    const T t0 = V::subs(s[0], s[3]);
    const T t1 = V::subs(s[1], s[2]);
    const T c2 = V::set16(dk::const_cos_2_16);
    const T R = V::adds(V::mulhi(t0, c2), V::mulhi(t1, c2));
    x[2] = V::subs(R, V::mulhi(t1, V::set16(dk::const_cos_2_16_m_cos_6_16)));
    const T m6 = V::mulhi(t0, V::set16(dk::const_cos_2_16_p_cos_6_16));
    x[6] = V::subs(V::adds(m6, m6), R);
    x[0] = V::adds(A, B);
    x[4] = V::subs(A, B);
}

// V::kBlocks blocks at p in place, samples prescaled by 2^prescale; with
// descale the four fraction bits are rounded away.
template <class V, auto Row = nullptr>
QV_NO_ICF void dct_8x8_step(int16_t* p, int prescale, bool descale)
{
    using T = typename V::T;
    T x[8];
    for (int r = 0; r < 8; ++r)
        x[r] = V::sll16(V::load_row(p, r), prescale);
    dct_first_pass<V, Row>(x);
    transpose<V>(x);
    dct_second_pass<V, Row>(x);
    transpose<V>(x);
    if (descale)
        for (int r = 0; r < 8; ++r)
            x[r] = V::template srai16<4>(V::adds(x[r], V::set16(8)));
    for (int r = 0; r < 8; ++r)
        V::store_row(p, r, x[r]);
}

// numBlocks blocks at p one at a time in 128-bit vectors, as dct_8x8_step;
// always inlined, so the step is inlined into the row and its constants
// loaded once for all blocks, as when the row held the loop.
template <auto Row>
[[gnu::always_inline]] inline void dct_8x8_blocks(int16_t* p, uint32_t numBlocks, int prescale, bool descale)
{
    for (uint32_t b = 0; b < numBlocks; ++b)
        dct_8x8_step<V128, Row>(p + 64 * size_t{b}, prescale, descale);
}

// The four-point field transform: q[0..3] in, out[0..3].
template <class V, auto Row = nullptr>
QV_NO_ICF void dct_four_point(const typename V::T* q, typename V::T* out)
{
    using T = typename V::T;
    const T a = V::adds(q[0], q[3]), c = V::adds(q[1], q[2]);
    const T t0 = V::subs(q[0], q[3]), t1 = V::subs(q[1], q[2]);
    const T R = narrow<V>(mad<V>(t0, t1, dk::const_cos_2_16, dk::const_cos_2_16));
    const Wide<V> ac = mad<V>(a, c, dk::const_sqrt2, dk::const_sqrt2), amc = mad<V>(a, c, dk::const_sqrt2, -dk::const_sqrt2);
    out[0] = narrow<V>(wbias<V>(ac, dk::const_sqrt2));
    out[1] = V::subs(R, V::mulhi(t1, V::set16(dk::const_cos_2_16_m_cos_6_16)));
    out[2] = narrow<V>(wbias<V>(amc, dk::const_sqrt2));
    out[3] = V::subs(narrow<V>(mad<V>(t0, t0, dk::const_cos_2_16_p_cos_6_16, dk::const_cos_2_16_p_cos_6_16)), R);
}

// One 2-4-8 block; dst may be src.
template <class V, auto Row = nullptr>
QV_NO_ICF void dct_2x4x8(int16_t* dst, const int16_t* src)
{
    using T = typename V::T;
    T S[4], D[4], x[8];
    for (int z = 0; z < 4; ++z) {
        const T even = V::template slli16<4>(V::load_row(src, 2 * z));
        const T odd = V::template slli16<4>(V::load_row(src, 2 * z + 1));
        S[z] = V::adds(even, odd);
        D[z] = V::subs(even, odd);
    }
    dct_four_point<V, Row>(S, x);
    dct_four_point<V, Row>(D, x + 4);
    transpose<V>(x);
    dct_second_pass<V, Row>(x);
    transpose<V>(x);
    for (int r = 0; r < 8; ++r)
        V::store_row(dst, r, x[r]);
}

} // namespace
