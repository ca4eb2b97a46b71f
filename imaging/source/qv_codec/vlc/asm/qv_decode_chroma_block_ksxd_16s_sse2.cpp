// Row qv_decode_chroma_block_ksxd_16s_sse2_asm: 32-bit groups loaded at once
// and put into stream order with one shuffle.
#include "qv_codec/vlc/asm/qv_codec_vlc_skeleton.h"

void qv_decode_chroma_block_ksxd_16s_sse2_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                        QV_DECODE_VLC_CONTEXT* pCtx)
{
    decode_block<ksxd_refill, false>(psBlock, pNumLevels, pDCPrediction, pCtx);
}
