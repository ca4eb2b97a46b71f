// Row 0 of qv_do_2x4x8_dct_scale_dv_16s: field sums in rows 0-3, differences in rows 4-7.
#include "qv_codec/block/qv_codec_dct_passes.h"
#include "qv_codec/block/qv_codec_block_rows.h"

// Each column is split into line pairs whose sums and differences go through separate four-point
// transforms, then the row pass finishes the local block; the source is fully read before the
// destination is written, so the two may be the same.
void qv_do_2x4x8_dct_scale_dv_16s_reference(int16_t* psDestinationBlock, const int16_t* psSourceBlock)
{
    using namespace QuovantSoftware::codec;
    using namespace QuovantSoftware::codec::fixed;
    int16_t work[64];
    for (int c = 0; c < 8; ++c) {
        int16_t S[4], D[4], out[4];
        for (int z = 0; z < 4; ++z) {
            // Four fraction bits are added here: a sample of 100 enters as 1600.
            const int16_t even = shl(psSourceBlock[8 * (2 * z) + c], 4);
            const int16_t odd = shl(psSourceBlock[8 * (2 * z + 1) + c], 4);
            S[z] = add(even, odd);
            D[z] = sub(even, odd);
        }
        dct_ref::four_point(S, out);
        for (int h = 0; h < 4; ++h)
            work[8 * h + c] = out[h];
        dct_ref::four_point(D, out);
        for (int h = 0; h < 4; ++h)
            work[8 * (h + 4) + c] = out[h];
    }
    dct_ref::rows_pass(work);
    for (int i = 0; i < 64; ++i)
        psDestinationBlock[i] = work[i];
}
