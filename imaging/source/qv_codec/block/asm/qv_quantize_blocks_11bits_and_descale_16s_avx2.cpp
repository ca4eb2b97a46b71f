// Row qv_quantize_blocks_11bits_and_descale_16s_avx2_asm, two rows a vector; equal to the reference for
// every input: the rounding multiply is exactly (x t + 16384) >> 15.
#include "qv_codec/block/asm/qv_codec_quant_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_quantize_blocks_11bits_and_descale_16s_avx2_asm(const QV_QUANTIZE_PARAMETERS* p)
{
    using V = V256;
    using T = V::T;
    quantise_run<V>(p, [&](T x, int i) { return V::mulhrs(x, V::loadu(p->psTable + i)); });
}
