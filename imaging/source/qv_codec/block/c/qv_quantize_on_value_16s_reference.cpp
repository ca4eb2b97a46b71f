// Row 0 of qv_quantize_on_value_16s: one magnitude; unsigned, since 2 * 32767 * 65535 needs 32 bits.
#include "qv_codec/qv_codec_block_constants.h"
#include "qv_codec/block/qv_codec_block_rows.h"

uint16_t qv_quantize_on_value_16s_reference(uint16_t value, uint32_t qValue)
{
    const uint32_t r = QuovantSoftware::codec::InverseQValues[qValue];
    return static_cast<uint16_t>((r * value + 16384u) >> 15);
}
