// The two passes of the forward transforms, shared by the four references.
#pragma once

#include "qv_codec/block/qv_codec_fixed_point.h"
#include "qv_codec/qv_codec_block_constants.h"

#include <cstdint>

namespace QuovantSoftware::codec::dct_ref {

using namespace fixed;
using namespace dct;

// x[0..7] -> X[0..7] of the first (column) pass.
inline void first_pass(const int16_t* x, int16_t* X)
{
    // Folding the input splits the work: the sums s feed the even outputs, the differences d the
    // odd ones.
    int16_t s[4], d[4];
    for (int k = 0; k < 4; ++k) {
        s[k] = add(x[k], x[7 - k]);
        d[k] = sub(x[k], x[7 - k]);
    }
    // P is shared by two rotations to save a multiplication: e becomes d0 * cos1 + d3 * cos7, and
    // b becomes d0 * cos7 - d3 * cos1.
    const int16_t P = mulhi32(int32_t{d[0]} + d[3], const_cos_1_16);
    const int16_t e = sub(P, mulhi(d[3], const_cos_1_16_m_cos_7_16));
    // cos1 + cos7 is about 1.18, above 1, so its constant is paired with a doubled operand.
    // Doubling in 32 bits avoids saturation.
    const int16_t b = sub(mulhi32(2 * int32_t{d[0]}, const_cos_1_16_p_cos_7_16), P);
    const int16_t U = mulhi32(int32_t{d[1]} + d[2], const_cos_3_16);
    const int16_t o = sub(U, mulhi(d[2], const_cos_3_16_m_cos_5_16));
    const int16_t w = sub(U, mulhi32(2 * int32_t{d[1]}, const_cos_3_16_p_cos_5_16));
    X[1] = add(e, o);
    X[7] = add(b, w);
    // Uses (cos1 + cos7) / sqrt(2) = cos3, so X[3] and X[5] come from the rotations already made
    // instead of two new ones. The added 1 biases the truncating product.
    X[3] = mulhi32(2 * ((int32_t{e} - o) + (int32_t{b} - w)) + 1, const_sqrt2);
    X[5] = mulhi32(2 * ((int32_t{e} - o) - (int32_t{b} - w)) + 1, const_sqrt2);
    const int16_t t0 = sub(s[0], s[3]);
    const int16_t t1 = sub(s[1], s[2]);
    const int16_t R = mulhi32(int32_t{t0} + t1, const_cos_2_16);
    X[2] = sub(R, mulhi(t1, const_cos_2_16_m_cos_6_16));
    X[6] = sub(mulhi32(2 * int32_t{t0}, const_cos_2_16_p_cos_6_16), R);
    // The four sums are added in 32 bits, where 16-bit additions could saturate.
    X[0] = mulhi32((int32_t{s[0]} + s[3]) + (int32_t{s[1]} + s[2]) + 1, const_sqrt2);
    X[4] = mulhi32((int32_t{s[0]} + s[3]) - (int32_t{s[1]} + s[2]) + 1, const_sqrt2);
}

// x[0..7] -> X[0..7] of the second (row) pass.
inline void second_pass(const int16_t* x, int16_t* X)
{
    int16_t s[4], d[4];
    for (int k = 0; k < 4; ++k) {
        s[k] = add(x[k], x[7 - k]);
        d[k] = sub(x[k], x[7 - k]);
    }
    const int16_t P = mulhi32(int32_t{d[0]} + d[3], const_cos_1_16);
    const int16_t e = sub(P, mulhi(d[3], const_cos_1_16_m_cos_7_16));
    // Doubles after the product, unlike first_pass, and so loses the low bit: for 3 * 16384 this
    // order gives 0, while doubling first gives 1. Swapping the forms changes the output bits.
    const int16_t b = sub(dbl(mulhi(d[0], const_cos_1_16_p_cos_7_16)), P);
    const int16_t U = mulhi32(int32_t{d[1]} + d[2], const_cos_3_16);
    const int16_t o = sub(U, mulhi(d[2], const_cos_3_16_m_cos_5_16));
    const int16_t w = sub(U, dbl(mulhi(d[1], const_cos_3_16_p_cos_5_16)));
    X[1] = add(e, o);
    X[7] = add(b, w);
    X[3] = dbl(mulhi32((int32_t{e} - o) + (int32_t{b} - w), const_sqrt2));
    X[5] = dbl(mulhi32((int32_t{e} - o) - (int32_t{b} - w), const_sqrt2));
    const int16_t t0 = sub(s[0], s[3]);
    const int16_t t1 = sub(s[1], s[2]);
    // Two truncated products, not one product of the sum as in first_pass; the results can differ
    // by one.
    const int16_t R = add(mulhi(t0, const_cos_2_16), mulhi(t1, const_cos_2_16));
    X[2] = sub(R, mulhi(t1, const_cos_2_16_m_cos_6_16));
    X[6] = sub(dbl(mulhi(t0, const_cos_2_16_p_cos_6_16)), R);
    // Adds the inputs again in 32 bits rather than using s, which may have saturated. The biases,
    // 2 for one pair and 1 for the others, are part of the exact result.
    const int16_t A = add(mulhi32(int32_t{x[0]} + x[7] + 1, const_sqrt2), mulhi32(int32_t{x[3]} + x[4] + 1, const_sqrt2));
    const int16_t B = add(mulhi32(int32_t{x[1]} + x[6] + 2, const_sqrt2), mulhi32(int32_t{x[2]} + x[5] + 1, const_sqrt2));
    X[0] = add(A, B);
    X[4] = sub(A, B);
}

// Second pass over every row of a block in place.
inline void rows_pass(int16_t* block)
{
    for (int r = 0; r < 8; ++r) {
        // A separate buffer is required: second_pass stores X[1] to X[3] before its last reads of
        // x, so writing straight into the block would corrupt X[0] and X[4].
        int16_t out[8];
        second_pass(block + 8 * r, out);
        for (int c = 0; c < 8; ++c)
            block[8 * r + c] = out[c];
    }
}

// The 8x8 transform of one block in place, samples prescaled by 2^prescale.
inline void dct_8x8(int16_t* block, unsigned prescale)
{
    // Columns must go first, because the two passes round differently.
    for (int c = 0; c < 8; ++c) {
        int16_t in[8], out[8];
        // The shift drops high bits without saturating. With prescale 4 the input has to lie
        // within -2048 to 2047; 2048 would wrap to -32768.
        for (int r = 0; r < 8; ++r)
            in[r] = shl(block[8 * r + c], prescale);
        first_pass(in, out);
        for (int r = 0; r < 8; ++r)
            block[8 * r + c] = out[r];
    }
    rows_pass(block);
}

// The four-point transform of the 2-4-8 first pass.
inline void four_point(const int16_t* q, int16_t* out)
{
    // The even half of first_pass on four inputs, with out[0..3] matching X[0], X[2], X[4] and
    // X[6]. Here a and c saturate to 16 bits before they are combined.
    const int16_t a = add(q[0], q[3]);
    const int16_t c = add(q[1], q[2]);
    const int16_t t0 = sub(q[0], q[3]);
    const int16_t t1 = sub(q[1], q[2]);
    const int16_t R = mulhi32(int32_t{t0} + t1, const_cos_2_16);
    out[0] = mulhi32(int32_t{a} + c + 1, const_sqrt2);
    out[1] = sub(R, mulhi(t1, const_cos_2_16_m_cos_6_16));
    out[2] = mulhi32(int32_t{a} - c + 1, const_sqrt2);
    out[3] = sub(mulhi32(2 * int32_t{t0}, const_cos_2_16_p_cos_6_16), R);
}

} // namespace QuovantSoftware::codec::dct_ref
