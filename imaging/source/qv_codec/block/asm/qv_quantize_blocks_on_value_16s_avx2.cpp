// Row qv_quantize_blocks_on_value_16s_avx2_asm, two rows a vector; equal to the reference for
// every input: the rounding multiply is exactly the reference's step.
#include "qv_codec/block/asm/qv_codec_quant_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_quantize_blocks_on_value_16s_avx2_asm(const QV_QUANTIZE_PARAMETERS* p)
{
    using V = V256;
    using T = V::T;
    quantise_on_value_run<V>(p, [](T x, T r) { return V::mulhrs(x, r); });
}
