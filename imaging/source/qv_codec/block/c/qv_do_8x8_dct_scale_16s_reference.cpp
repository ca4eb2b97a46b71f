// Row 0 of qv_do_8x8_dct_scale_16s: 16 times the coefficients.
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_do_8x8_dct_scale_16s_reference(int16_t* psBlocks, uint32_t numBlocks)
{
    qv_do_8x8_dct_scale15_16s_reference(psBlocks, numBlocks, 0);
}
