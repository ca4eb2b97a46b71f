// Row 0 of qv_do_8x8_idct_block_16s: one block of plain coefficients.
#include "qv_codec/block/qv_codec_idct_passes.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_do_8x8_idct_block_16s_reference(int16_t* psBlock, uint32_t numLevels)
{
    QuovantSoftware::codec::idct_ref::do_8x8_idct_block_16s(psBlock, static_cast<int32_t>(numLevels), 0, 0);
}
