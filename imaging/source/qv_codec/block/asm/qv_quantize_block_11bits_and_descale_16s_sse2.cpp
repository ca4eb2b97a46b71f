// Row qv_quantize_block_11bits_and_descale_16s_sse2_asm, one row a vector; equal to the reference for
// table entries -8192..8191: the table is multiplied by 4 in 16 bits, then the high half rounded.
#include "qv_codec/block/asm/qv_codec_quant_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_quantize_block_11bits_and_descale_16s_sse2_asm(int16_t* psDestination, uint32_t* pNumLevels,
                                                       const int16_t* psSource, const int16_t* psTable)
{
    using V = V128;
    using T = V::T;
    *pNumLevels = quantise_block<V>(psSource, psDestination, [&](T x, int i) { return descale15_by_high_half<V>(x, V::template slli16<2>(V::loadu(psTable + i))); });
}
