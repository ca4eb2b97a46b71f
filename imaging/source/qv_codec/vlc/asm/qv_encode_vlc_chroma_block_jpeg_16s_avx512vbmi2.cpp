// Row qv_encode_vlc_chroma_block_jpeg_16s_avx512vbmi2_asm: zig-zag by word
// permutes, the non-zero coefficients packed by compression.
// GCC 12's own AVX-512 header reads a deliberately undefined vector in some
// forms and then warns about it (its bug 105593).
#pragma GCC diagnostic ignored "-Wuninitialized"
#include "qv_codec/vlc/asm/qv_codec_vlc_avx512_skeleton.h"

void qv_encode_vlc_chroma_block_jpeg_16s_avx512vbmi2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                   uint32_t numLevels, int32_t* pDCPrediction)
{
    encode_block_avx512<false>(pCtx, psBlock, numLevels, pDCPrediction);
}
