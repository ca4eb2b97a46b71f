// Row qv_encode_vlc_luma_block_jpeg_16s_sse2_asm: the non-zero
// coefficients found with vector compares, each code written with its
// value bits; 4 bytes (and their stuffing) each time the cache empties.
#include "qv_codec/vlc/asm/qv_codec_vlc_skeleton.h"

void qv_encode_vlc_luma_block_jpeg_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                            uint32_t numLevels, int32_t* pDCPrediction)
{
    encode_block<Stream::jpeg, true>(pCtx, psBlock, numLevels, pDCPrediction);
}
