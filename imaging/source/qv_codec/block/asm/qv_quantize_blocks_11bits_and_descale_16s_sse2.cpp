// Row qv_quantize_blocks_11bits_and_descale_16s_sse2_asm, one row a vector; equal to the reference for
// table entries -8192..8191: the table is multiplied by 4 in 16 bits, then the high half rounded.
#include "qv_codec/block/asm/qv_codec_quant_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_quantize_blocks_11bits_and_descale_16s_sse2_asm(const QV_QUANTIZE_PARAMETERS* p)
{
    using V = V128;
    using T = V::T;
    quantise_run<V>(p, [&](T x, int i) { return descale15_by_high_half<V>(x, V::template slli16<2>(V::loadu(p->psTable + i))); });
}
