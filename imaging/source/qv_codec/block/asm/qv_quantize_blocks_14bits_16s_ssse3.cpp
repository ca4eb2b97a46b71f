// Row qv_quantize_blocks_14bits_16s_sse3s_asm, one row a vector; equal to the reference for
// sources -16384..16383: the source is doubled in 16 bits before the rounding multiply.
#include "qv_codec/block/asm/qv_codec_quant_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_quantize_blocks_14bits_16s_sse3s_asm(const QV_QUANTIZE_PARAMETERS* p)
{
    using V = V128;
    using T = V::T;
    quantise_run<V>(p, [&](T x, int i) { return V::mulhrs(V::template slli16<1>(x), V::loadu(p->psTable + i)); });
}
