// KSXD block decoding: stream start and entry points.
#include "qv_codec/qv_codec_vlc.h"
#include "qv_codec/qv_codec_vlc_bits.h"
#include "qv_codec/vlc/qv_codec_vlc_families.h"

#include <cstdint>

using namespace QuovantSoftware::codec::vlc;

// Two words, and a third when that leaves later refills 4-byte aligned;
// only words inside the stream are read.
void qvInitVLCDecoding_KSXD(QV_DECODE_VLC_CONTEXT* pCtx, const uint16_t* psStream, size_t streamSize)
{
    pCtx->psSource = psStream;
    pCtx->psSourceEnd = psStream + streamSize;
    const uint32_t hi = ksxd_next_word(pCtx);
    const uint32_t lo = ksxd_next_word(pCtx);
    pCtx->readyBits = hi << 16 | lo;
    pCtx->numBits = 32;
    if ((reinterpret_cast<uintptr_t>(psStream) + 4) % 4 != 0) {
        pCtx->readyBits = pCtx->readyBits << 16 | ksxd_next_word(pCtx);
        pCtx->numBits = 48;
    }
}

void qvDecodeVLCLumaBlock_KSXD_16s(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                   QV_DECODE_VLC_CONTEXT* pCtx)
{
    qv_decode_luma_block_ksxd_16s_namespace::impl::p(psBlock, pNumLevels, pDCPrediction, pCtx);
}

void qvDecodeVLCChromaBlock_KSXD_16s(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                     QV_DECODE_VLC_CONTEXT* pCtx)
{
    qv_decode_chroma_block_ksxd_16s_namespace::impl::p(psBlock, pNumLevels, pDCPrediction, pCtx);
}
