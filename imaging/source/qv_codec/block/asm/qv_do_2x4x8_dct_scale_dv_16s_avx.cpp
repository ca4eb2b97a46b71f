// Row qv_do_2x4x8_dct_scale_dv_16s_avx_asm: the 128-bit step in VEX forms; the source is read whole first, so it may be the destination.
#include "qv_codec/block/asm/qv_codec_dct_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_do_2x4x8_dct_scale_dv_16s_avx_asm(int16_t* psDestinationBlock, const int16_t* psSourceBlock)
{
    dct_2x4x8<V128>(psDestinationBlock, psSourceBlock);
}
