// Row 0 of qv_quantize_block_11bits_and_descale_16s: one block, 15-bit descale.
#include "qv_codec/block/qv_codec_levels.h"
#include "qv_codec/block/qv_codec_block_rows.h"

// Scales 64 coefficients by their own table entries, then counts the levels on the finished
// output.
void qv_quantize_block_11bits_and_descale_16s_reference(int16_t* psDestination, uint32_t* pNumLevels,
                                                        const int16_t* psSource, const int16_t* psTable)
{
    // Adding 16384 rounds halves upward: 3 * 16384 becomes 65536 >> 15 = 2.
    for (int i = 0; i < 64; ++i)
        psDestination[i] = static_cast<int16_t>((int32_t{psSource[i]} * psTable[i] + 16384) >> 15);
    *pNumLevels = QuovantSoftware::codec::number_of_levels(psDestination);
}
