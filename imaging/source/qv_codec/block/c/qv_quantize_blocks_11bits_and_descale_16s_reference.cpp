// Row 0 of qv_quantize_blocks_11bits_and_descale_16s: a run of blocks, one table.
#include "qv_codec/block/qv_codec_block_rows.h"

#include <cstddef>

void qv_quantize_blocks_11bits_and_descale_16s_reference(const QV_QUANTIZE_PARAMETERS* p)
{
    for (uint32_t b = 0; b < p->numBlocks; ++b)
        qv_quantize_block_11bits_and_descale_16s_reference(p->psDestination + 64 * size_t{b}, p->pNumLevels + b,
                                                           p->psSource + 64 * size_t{b}, p->psTable);
}
