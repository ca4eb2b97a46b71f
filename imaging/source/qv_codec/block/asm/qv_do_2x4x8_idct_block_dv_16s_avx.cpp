// Row qv_do_2x4x8_idct_block_dv_16s_avx_asm: one field-mode block, in the 128-bit steps in VEX forms.
#include "qv_codec/block/asm/qv_codec_idct_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_do_2x4x8_idct_block_dv_16s_avx_asm(int16_t* psBlock, uint32_t numLevels)
{
    idct_2x4x8_block(psBlock, numLevels);
}
