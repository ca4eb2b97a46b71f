// The BMI rows of the JPEG block decoders: every look at the cache one
// bit-field extraction. One unit holds an instruction set's rows: its name
// gives them their compiler options.

#include "qv_codec/vlc/asm/qv_codec_vlc_skeleton.h"

#include <immintrin.h>

// Every look at the cache is one bit-field extraction, the chroma DC count one
// leading-zero count.
namespace {
uint32_t peek_bmi(const QV_DECODE_VLC_CONTEXT* c, uint32_t n)
{
    return static_cast<uint32_t>(_bextr_u64(c->readyBits, c->numBits - n, n));
}
} // namespace

void qv_decode_chroma_block_jpeg_16s_bmi_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                             QV_DECODE_VLC_CONTEXT* pCtx)
{
    decode_block<jpeg_refill, false, peek_bmi>(psBlock, pNumLevels, pDCPrediction, pCtx);
}

void qv_decode_luma_block_jpeg_16s_bmi_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                           QV_DECODE_VLC_CONTEXT* pCtx)
{
    decode_block<jpeg_refill, true, peek_bmi>(psBlock, pNumLevels, pDCPrediction, pCtx);
}
