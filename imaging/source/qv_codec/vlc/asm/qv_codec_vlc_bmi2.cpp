// The BMI2 rows of the JPEG block decoders. One unit holds an instruction
// set's rows: its name gives them their compiler options.

#include "qv_codec/vlc/asm/qv_codec_vlc_jpeg_wide_skeleton.h"

// The cache kept above 32 bits by refills of up to seven bytes, one look-up of
// 11 bits a code and value.
void qv_decode_chroma_block_jpeg_16s_bmi2_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                              QV_DECODE_VLC_CONTEXT* pCtx)
{
    wide::decode_block<false>(psBlock, pNumLevels, pDCPrediction, pCtx);
}

void qv_decode_luma_block_jpeg_16s_bmi2_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                            QV_DECODE_VLC_CONTEXT* pCtx)
{
    wide::decode_block<true>(psBlock, pNumLevels, pDCPrediction, pCtx);
}
