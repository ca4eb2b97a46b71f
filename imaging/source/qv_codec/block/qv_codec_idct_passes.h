// The passes of the inverse transforms and the 8x8 core, shared by the
// reference rows of the five inverse families.
#pragma once

#include "qv_codec/block/qv_codec_fixed_point.h"
#include "qv_codec/qv_codec_block_constants.h"

#include <cstdint>

namespace QuovantSoftware::codec::idct_ref {

using namespace fixed;
using namespace idct;

// The row names a cosine factor and j the position along the other direction, so one
// multiplication applies both weights.
inline int16_t K(int row, int j) { return const_table[row][j]; }

// Eight inputs along one direction, prescaled by column j of the other.
inline void first_full(const int16_t* x, int j, int16_t* y)
{
    // With shared products, b0 becomes x1 * a1 + x7 * a7 and b1 becomes x1 * a7 - x7 * a1. The sum
    // x1 + x7 saturates.
    const int16_t P = mulhi(add(x[1], x[7]), K(K_a1, j));
    const int16_t b0 = sub(P, mulhi(x[7], K(K_a1ma7, j)));
    const int16_t b1 = sub(mulhi(x[1], K(K_a1pa7, j)), P);
    const int16_t Q = mulhi(add(x[3], x[5]), K(K_a3, j));
    const int16_t b2 = sub(Q, mulhi(x[5], K(K_a3ma5, j)));
    const int16_t b3 = sub(Q, mulhi(x[3], K(K_a3pa5, j)));
    // op and om are the odd parts of outputs 1 and 2, taken from b0 to b3 by a factor of 1/sqrt(2)
    // instead of further table products.
    const int16_t op = mulhi(dbl(add(sub(b0, b2), sub(b1, b3))), const_sqrt2);
    const int16_t om = mulhi(dbl(sub(sub(b0, b2), sub(b1, b3))), const_sqrt2);
    const int16_t E0 = mulhi(add(x[0], x[4]), K(K_1, j));
    const int16_t E1 = mulhi(sub(x[0], x[4]), K(K_1, j));
    const int16_t R = mulhi(add(x[2], x[6]), K(K_a2, j));
    const int16_t g0 = sub(R, mulhi(x[6], K(K_a2ma6, j)));
    const int16_t g1 = sub(mulhi(x[2], K(K_a2pa6, j)), R);
    const int16_t e0 = add(E0, g0), e3 = sub(E0, g0), e1 = add(E1, g1), e2 = sub(E1, g1);
    const int16_t s02 = add(b0, b2), s13 = add(b1, b3);
    // Outputs k and 7 - k share an even part and differ in the sign of the odd part.
    y[0] = add(e0, s02);
    y[7] = sub(e0, s02);
    y[1] = add(e1, op);
    y[6] = sub(e1, op);
    y[2] = add(e2, om);
    y[5] = sub(e2, om);
    y[3] = add(e3, s13);
    y[4] = sub(e3, s13);
}

// Four inputs (the rest zero), prescaled by column j.
inline void first_sparse(const int16_t* x, int j, int16_t* y)
{
    // Multiplies each input on its own instead of sharing products, so its rounding can differ
    // from first_full on the same data; the two are not interchangeable.
    const int16_t A = mulhi(x[1], K(K_a1, j));
    const int16_t B = mulhi(x[1], K(K_a7, j));
    const int16_t C = mulhi(x[3], K(K_a5, j));
    const int16_t D = mulhi(x[3], K(K_a3, j));
    const int16_t E = mulhi(x[2], K(K_a6, j));
    const int16_t F = mulhi(x[0], K(K_1, j));
    const int16_t G = mulhi(x[2], K(K_a2, j));
    const int16_t o0 = add(A, D), o3 = sub(B, C);
    // Gives x1 * cos3 - x3 * cos7, since (cos1 + cos7) / sqrt(2) = cos3 and (cos3 - cos5) /
    // sqrt(2) = cos7.
    const int16_t o1 = mulhi(dbl(add(add(sub(A, D), B), C)), const_sqrt2);
    const int16_t o2 = mulhi(dbl(sub(sub(sub(A, D), B), C)), const_sqrt2);
    const int16_t e0 = add(F, G), e1 = add(F, E), e2 = sub(F, E), e3 = sub(F, G);
    y[0] = add(e0, o0);
    y[1] = add(e1, o1);
    y[2] = add(e2, o2);
    y[3] = add(e3, o3);
    y[4] = sub(e3, o3);
    y[5] = sub(e2, o2);
    y[6] = sub(e1, o1);
    y[7] = sub(e0, o0);
}

// The closing pass for both paths of the core. It multiplies by cosine ratios only, because the
// first pass has already applied the weights of this direction; input that skipped that pass comes
// out wrong.
inline void second(const int16_t* x, int16_t* y)
{
    const int16_t tp17 = add(x[1], mulhi(x[7], const_cos_7_16_d_cos_1_16_));
    const int16_t tm17 = sub(mulhi(x[1], const_cos_7_16_d_cos_1_16_), x[7]);
    // mulhi by a signed constant scales by less than 0.5, so cos5 / cos3, about 0.67, needs a
    // doubled operand. The ratios 0.20 and 0.41 used for the other pairs do not.
    const int16_t tp35 = add(x[3], mulhi(dbl(x[5]), const_cos_5_16_d_cos_3_16_));
    const int16_t tm35 = sub(mulhi(dbl(x[3]), const_cos_5_16_d_cos_3_16_), x[5]);
    const int16_t b0 = add(tp17, tp35), b3 = sub(tm17, tm35);
    const int16_t t1 = sub(tp17, tp35), t2 = add(tm17, tm35);
    const int16_t b1 = mulhi(dbl(add(t1, t2)), const_sqrt2);
    const int16_t b2 = mulhi(dbl(sub(t1, t2)), const_sqrt2);
    const int16_t tp26 = add(x[2], mulhi(x[6], const_cos_6_16_d_cos_2_16_));
    const int16_t tm26 = sub(mulhi(x[2], const_cos_6_16_d_cos_2_16_), x[6]);
    const int16_t s04 = add(x[0], x[4]), d04 = sub(x[0], x[4]);
    const int16_t a0 = add(s04, tp26), a3 = sub(s04, tp26), a1 = add(d04, tm26), a2 = sub(d04, tm26);
    // These additions saturate, so an overshoot stays at the limit instead of changing sign.
    y[0] = add(a0, b0);
    y[1] = add(a1, b1);
    y[2] = add(a2, b2);
    y[3] = add(a3, b3);
    y[4] = sub(a3, b3);
    y[5] = sub(a2, b2);
    y[6] = sub(a1, b1);
    y[7] = sub(a0, b0);
}

// (v + 2^(shift-1)) >> shift on the sign-extended value.
inline int16_t descale(int16_t v, unsigned shift)
{
    // The shift must be at least 1, as the rounding term uses shift - 1. With shift 5, 48 gives 64
    // >> 5 = 2 and -48 gives -32 >> 5 = -1, so halves round upward. The 32-bit sum keeps values
    // near 32767 from overflowing.
    return static_cast<int16_t>((int32_t{v} + (1 << (shift - 1))) >> shift);
}

// The inverse 8x8 transform of one block: DC-only, sparse or full by numLevels.
void do_8x8_idct_block_16s(int16_t* psBlock, int32_t numLevels, uint32_t bitDepthMinus8, uint32_t log2DataScaled);

} // namespace QuovantSoftware::codec::idct_ref
