// Row qv_quantize_blocks_on_value_16s_sse2_asm, one row a vector; equal to the reference for
// AC sources -8192..8191: the source is multiplied by 4 in 16 bits.
#include "qv_codec/block/asm/qv_codec_quant_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_quantize_blocks_on_value_16s_sse2_asm(const QV_QUANTIZE_PARAMETERS* p)
{
    using V = V128;
    using T = V::T;
    quantise_on_value_run<V>(p, [](T x, T r) { return descale15_by_high_half<V>(V::template slli16<2>(x), r); });
}
