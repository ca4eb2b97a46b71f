// Row qv_do_2x4x8_dct_scale_dv_16s_sse2_asm: the whole source is read before the destination is written, so it may be the same block.
#include "qv_codec/block/asm/qv_codec_dct_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_do_2x4x8_dct_scale_dv_16s_sse2_asm(int16_t* psDestinationBlock, const int16_t* psSourceBlock)
{
    dct_2x4x8<V128>(psDestinationBlock, psSourceBlock);
}
