// Row qv_decode_chroma_block_jpeg_16s_sse2_asm: four bytes loaded at once
// when a vector compare finds no 0xFF among them.
#include "qv_codec/vlc/asm/qv_codec_vlc_skeleton.h"

void qv_decode_chroma_block_jpeg_16s_sse2_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                        QV_DECODE_VLC_CONTEXT* pCtx)
{
    decode_block<jpeg_refill, false>(psBlock, pNumLevels, pDCPrediction, pCtx);
}
