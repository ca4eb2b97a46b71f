// Row qv_quantize_block_11bits_and_descale_16s_avx2_asm, two rows a vector; equal to the reference for
// every input: the rounding multiply is exactly (x t + 16384) >> 15.
#include "qv_codec/block/asm/qv_codec_quant_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_quantize_block_11bits_and_descale_16s_avx2_asm(int16_t* psDestination, uint32_t* pNumLevels,
                                                       const int16_t* psSource, const int16_t* psTable)
{
    using V = V256;
    using T = V::T;
    *pNumLevels = quantise_block<V>(psSource, psDestination, [&](T x, int i) { return V::mulhrs(x, V::loadu(psTable + i)); });
}
