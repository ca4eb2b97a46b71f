// The one core the four 8x8 inverse references run.
#include "qv_codec/block/qv_codec_idct_passes.h"

namespace QuovantSoftware::codec::idct_ref {

void do_8x8_idct_block_16s(int16_t* psBlock, int32_t numLevels, uint32_t bitDepthMinus8, uint32_t log2DataScaled)
{
    // Left shift that brings the coefficients to the working scale: 4 for unscaled 8-bit data, 0
    // once log2DataScaled is 4. The subtraction is unsigned, so the two parameters may add up to 4
    // at most.
    const unsigned log2Scale = 4 - log2DataScaled - bitDepthMinus8;
    const unsigned log2InvScale = QV_IDCT_DATA_SCALE - bitDepthMinus8;
    if (numLevels < 2) {
        // A lone DC gives 64 equal samples: 80 with log2DataScaled 0 becomes 84 >> 3 = 10.
        const auto v = static_cast<int16_t>((int32_t{psBlock[0]} + (1 << (2 + log2DataScaled))) >> (3 + log2DataScaled));
        for (int i = 0; i < 64; ++i)
            psBlock[i] = v;
        return;
    }
    int16_t* b = psBlock;
    // Ten levels fill the triangle r + c <= 3 (4 + 3 + 2 + 1), the start of the zigzag scan, so
    // rows 4 to 7 count as zero and are skipped.
    if (numLevels <= 10) {
        int16_t corner[4][4];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                corner[r][c] = (r + c <= 3 && log2Scale != 0) ? shl(b[8 * r + c], log2Scale) : b[8 * r + c];
        int16_t rows[4][8];
        for (int r = 0; r < 4; ++r) {
            first_sparse(corner[r], r, rows[r]);
            for (int c = 0; c < 8; ++c)
                rows[r][c] = dbl(rows[r][c]);
        }
        for (int c = 0; c < 8; ++c) {
            const int16_t x[8] = {rows[0][c], rows[1][c], rows[2][c], rows[3][c], 0, 0, 0, 0};
            int16_t y[8];
            second(x, y);
            for (int r = 0; r < 8; ++r)
                b[8 * r + c] = descale(y[r], log2InvScale);
        }
        return;
    }
    for (int c = 0; c < 8; ++c) {
        int16_t x[8], y[8];
        for (int r = 0; r < 8; ++r)
            x[r] = shl(b[8 * r + c], log2Scale);
        // Columns go first here, rows first in the sparse path; the index passed selects the
        // weights the second pass relies on.
        first_full(x, c, y);
        for (int r = 0; r < 8; ++r)
            b[8 * r + c] = dbl(y[r]);
    }
    for (int r = 0; r < 8; ++r) {
        int16_t y[8];
        second(b + 8 * r, y);
        for (int c = 0; c < 8; ++c)
            b[8 * r + c] = descale(y[c], log2InvScale);
    }
}

} // namespace QuovantSoftware::codec::idct_ref
