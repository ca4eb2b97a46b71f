// Row qv_encode_vlc_luma_block_jpeg_16s_sse3s_asm: the non-zero
// coefficients in zig-zag order by byte shuffles, each code written with
// its value bits, the cache stored 8 bytes at a time when it holds no 0xFF.
#include "qv_codec/vlc/asm/qv_codec_vlc_skeleton.h"

void qv_encode_vlc_luma_block_jpeg_16s_sse3s_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                             uint32_t numLevels, int32_t* pDCPrediction)
{
    encode_block<Stream::jpeg, true, true, nonzero_zigzag_ssse3>(pCtx, psBlock, numLevels, pDCPrediction);
}
