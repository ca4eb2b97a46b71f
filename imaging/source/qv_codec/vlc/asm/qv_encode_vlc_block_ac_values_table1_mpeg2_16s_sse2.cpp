// Row qv_encode_vlc_block_ac_values_table1_mpeg2_16s_sse2_asm: one pass
// over the scan up to numLevels, the cache in registers, one lookup a code.
#include "qv_codec/vlc/asm/qv_codec_vlc_mpeg2_ac_skeleton.h"

namespace {
constexpr AcEncodeTable kAcCodes = ac_encode_table();
}

void qv_encode_vlc_block_ac_values_table1_mpeg2_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                             uint32_t numLevels, const uint8_t* pReorderTable)
{
    encode_ac_scan(kAcCodes, pCtx, psBlock, numLevels < 64 ? numLevels : 64, pReorderTable);
}
