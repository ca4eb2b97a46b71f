// Row qv_decode_vlc_block_ac_values_table1_mpeg2_16s_sse2_asm: Table B-15,
// the cache in registers for the whole block, 32-bit refills.
#include "qv_codec/vlc/asm/qv_codec_vlc_mpeg2_ac_skeleton.h"

namespace {
constexpr AcDecodeTable vlcDecTable1Mpeg2 = ac_decode_table();
}

void qv_decode_vlc_block_ac_values_table1_mpeg2_16s_sse2_asm(int16_t* psBlock, uint32_t* pNumLevels,
                                                             QV_DECODE_VLC_CONTEXT* pCtx,
                                                             const uint8_t* pReorderTable)
{
    decode_ac_block(vlcDecTable1Mpeg2, psBlock, pNumLevels, pCtx, pReorderTable);
}
