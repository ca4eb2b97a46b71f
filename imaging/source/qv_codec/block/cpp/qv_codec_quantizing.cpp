// Entry points of the quantisers.
#include "qv_codec/qv_codec.h"
#include "qv_codec/block/qv_codec_block_families.h"

// Sends each quantiser call, arguments unchanged, to the kernel pointer of its family. Levels and
// counts come back through the caller's pointers, except in the single-value form, which returns
// its result.
void qvQuantizeBlocks14Bits_16s(const QV_QUANTIZE_PARAMETERS* pQuantizeParams)
{
    qv_quantize_blocks_14bits_16s_namespace::impl::p(pQuantizeParams);
}

void qvQuantizeBlocks11BitsAndDescale_16s(const QV_QUANTIZE_PARAMETERS* pQuantizeParams)
{
    qv_quantize_blocks_11bits_and_descale_16s_namespace::impl::p(pQuantizeParams);
}

void qvQuantizeBlock11BitsAndDescale_16s(int16_t* psDestination, uint32_t* pNumLevels, const int16_t* psSource,
                                         const int16_t* psTable)
{
    qv_quantize_block_11bits_and_descale_16s_namespace::impl::p(psDestination, pNumLevels, psSource, psTable);
}

// The reference takes its multiplier from qValue and does not read psTable.
void qvQuantizeBlocksOnValue_16s(const QV_QUANTIZE_PARAMETERS* pQuantizeParams)
{
    qv_quantize_blocks_on_value_16s_namespace::impl::p(pQuantizeParams);
}

// Works on a magnitude; the sign is the caller's to restore.
uint16_t qvQuantizeOnValue_16s(uint16_t value, uint32_t qValue)
{
    return qv_quantize_on_value_16s_namespace::impl::p(value, qValue);
}
