// Reference MPEG-2 intra AC decoders: Table B-15 (intra_vlc_format 1) and
// Table B-14 (intra_vlc_format 0).
#include "qv_codec/qv_codec_vlc_bits.h"
#include "qv_codec/vlc/qv_codec_vlc_rows.h"

using namespace QuovantSoftware::codec;
using namespace QuovantSoftware::codec::vlc;

namespace {

// Both tables share the escape and the three lookup levels; only the items
// differ. Zero bits past the stream's end read as end of block, so a
// stream that runs out ends every block.
void decode_ac(const std::array<DECODE_ELEMENT, 1152>& table, int16_t* psBlock, uint32_t* pNumLevels,
               QV_DECODE_VLC_CONTEXT* pCtx, const uint8_t* pReorderTable)
{
    uint32_t idx = 0;
    for (;;) {
        mpeg2_check_bits_available(pCtx, 24);
        const uint32_t w = peek_bits(pCtx, 9);
        uint32_t pos;
        int32_t level;
        if ((w >> 4) != 0 || (w >> 3) == 0) {
            DECODE_ELEMENT item;
            if ((w >> 4) != 0) {
                item = table[w];
            } else {
                const uint32_t v = peek_bits(pCtx, 15);
                item = v >= 32 ? table[512 + v] : table[1024 + peek_bits(pCtx, 17)];
            }
            skip_bits(pCtx, item.length);
            pos = idx + item.run;
            level = item.amp;
        } else {
            const uint32_t e = peek_bits(pCtx, 24);
            skip_bits(pCtx, 24);
            pos = idx + ((e >> 12) & 63) + 1;
            level = static_cast<int32_t>(e << 20) >> 20;
        }
        if (pos > 63)
            break;
        psBlock[pReorderTable[pos]] = static_cast<int16_t>(level);
        idx = pos;
    }
    *pNumLevels = idx + 1;
}

} // namespace

void qv_decode_vlc_block_ac_values_table1_mpeg2_16s_reference(int16_t* psBlock, uint32_t* pNumLevels,
                                                              QV_DECODE_VLC_CONTEXT* pCtx,
                                                              const uint8_t* pReorderTable)
{
    decode_ac(mpeg2_decode::vlcDecTable, psBlock, pNumLevels, pCtx, pReorderTable);
}

void qv_decode_vlc_block_ac_values_table0_mpeg2_16s_reference(int16_t* psBlock, uint32_t* pNumLevels,
                                                              QV_DECODE_VLC_CONTEXT* pCtx,
                                                              const uint8_t* pReorderTable)
{
    decode_ac(mpeg2_decode::vlcDecTable0, psBlock, pNumLevels, pCtx, pReorderTable);
}
