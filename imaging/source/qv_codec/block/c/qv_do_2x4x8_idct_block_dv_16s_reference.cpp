// Row 0 of qv_do_2x4x8_idct_block_dv_16s: a field-mode block back to its lines.
#include "qv_codec/block/qv_codec_idct_passes.h"
#include "qv_codec/block/qv_codec_block_rows.h"

// The level count picks one of three paths, all overwriting the block: a flat fill from the first
// coefficient, a short path that transforms rows and then columns, or the full one, columns and
// then rows. Both transforming paths turn sums of the two half-blocks into the even lines and
// differences into the odd ones.
void qv_do_2x4x8_idct_block_dv_16s_reference(int16_t* psBlock, uint32_t numLevels)
{
    using namespace QuovantSoftware::codec;
    using namespace QuovantSoftware::codec::idct_ref;
    int16_t* b = psBlock;
    // The signed compare also sends 0 and counts from 2^31 up this way; a first coefficient of 100
    // fills the block with 104 >> 3 = 13.
    if (static_cast<int32_t>(numLevels) < 2) {
        const auto v = static_cast<int16_t>((int32_t{b[0]} + 4) >> 3);
        for (int i = 0; i < 64; ++i)
            b[i] = v;
        return;
    }
    // Only sixteen coefficients are read on this path, so a nonzero value anywhere else would be
    // lost.
    if (numLevels <= 10) {
        // Rows 0, 1 of each half, columns 0-3; a 4-line frequency h carries A(2h).
        static constexpr int kRows[4] = {0, 1, 4, 5};
        static constexpr int kPrescale[4] = {0, 2, 0, 2};
        int16_t rows[4][8];
        for (int k = 0; k < 4; ++k) {
            int16_t x[4];
            for (int c = 0; c < 4; ++c) {
                const int16_t v = b[8 * kRows[k] + c];
                x[c] = ((kRows[k] & 3) == 0 || c < 3) ? shl(v, 4) : v;
            }
            first_sparse(x, kPrescale[k], rows[k]);
            for (int c = 0; c < 8; ++c)
                rows[k][c] = dbl(rows[k][c]);
        }
        // All four rows are already copied out, so writing columns back over the block loses no
        // input.
        for (int c = 0; c < 8; ++c) {
            const int16_t r0 = rows[0][c], r1 = rows[1][c], r4 = rows[2][c], r5 = rows[3][c];
            const int16_t s0 = add(r0, r4), s1 = add(r1, r5), d0 = sub(r0, r4), d1 = sub(r1, r5);
            const int16_t ms = mulhi(s1, const_cos_6_16_d_cos_2_16_), md = mulhi(d1, const_cos_6_16_d_cos_2_16_);
            const int16_t lines[8] = {add(s0, s1), add(d0, d1), add(s0, ms), add(d0, md),
                                      sub(s0, ms), sub(d0, md), sub(s0, s1), sub(d0, d1)};
            // Adding 16 before the shift rounds to nearest: 112 gives 128 >> 5 = 4, where a bare
            // shift gives 3.
            for (int y = 0; y < 8; ++y)
                b[8 * y + c] = static_cast<int16_t>(add(lines[y], 16) >> 5);
        }
        return;
    }
    for (int c = 0; c < 8; ++c) {
        int16_t X[8];
        for (int r = 0; r < 8; ++r)
            X[r] = shl(b[8 * r + c], 4);
        int16_t p[4], m[4];
        for (int h = 0; h < 4; ++h) {
            p[h] = add(X[h], X[h + 4]);
            m[h] = sub(X[h], X[h + 4]);
        }
        auto four = [c](const int16_t* q, int16_t* out) {
            const int16_t U0 = mulhi(add(q[0], q[2]), K(K_1, c));
            const int16_t U1 = mulhi(sub(q[0], q[2]), K(K_1, c));
            // R is shared by g0 and g1, so the odd pair takes three multiplications instead of
            // four.
            const int16_t R = mulhi(add(q[1], q[3]), K(K_a2, c));
            const int16_t g0 = sub(R, mulhi(q[3], K(K_a2ma6, c)));
            const int16_t g1 = sub(mulhi(q[1], K(K_a2pa6, c)), R);
            out[0] = add(U0, g0);
            out[1] = add(U1, g1);
            out[2] = sub(U1, g1);
            out[3] = sub(U0, g0);
        };
        int16_t ev[4], od[4];
        four(p, ev);
        four(m, od);
        for (int h = 0; h < 4; ++h) {
            b[8 * (2 * h) + c] = dbl(ev[h]);
            b[8 * (2 * h + 1) + c] = dbl(od[h]);
        }
    }
    for (int r = 0; r < 8; ++r) {
        int16_t y[8];
        second(b + 8 * r, y);
        for (int c = 0; c < 8; ++c)
            b[8 * r + c] = static_cast<int16_t>(add(y[c], 16) >> 5);
    }
}
