// KSXD block encoding: stream functions and entry points.
#include "qv_codec/qv_codec_vlc.h"
#include "qv_codec/qv_codec_vlc_bits.h"
#include "qv_codec/vlc/qv_codec_vlc_families.h"

#include <cstdint>
#include <cstring>

void qvInitVLCEncoding_KSXD(QV_ENCODE_VLC_CONTEXT* pCtx, uint16_t* psBuffer)
{
    pCtx->psDestination = pCtx->psDestinationBeginning = psBuffer;
    pCtx->readyBits = 0;
    // Free bits in the 64-bit cache, so 64 is empty; codes are placed from the top down.
    pCtx->numBits = 64;
}

void qvFlushVLCEncoding_KSXD(QV_ENCODE_VLC_CONTEXT* pCtx)
{
    while (pCtx->numBits < 64) {
        const uint16_t w = static_cast<uint16_t>(pCtx->readyBits >> 48);
        // The word is stored in the machine's own byte order, unlike the byte-wise JPEG and MPEG-2
        // output.
        std::memcpy(pCtx->psDestination++, &w, 2);
        pCtx->readyBits <<= 16;
        // With 50 free bits, 14 are held; they go out in one word with zeros below, and 66 is
        // capped to 64.
        pCtx->numBits = pCtx->numBits + 16 > 64 ? 64 : pCtx->numBits + 16;
    }
    // Output advances in 2-byte words, so for a 2-byte aligned buffer one zero word is enough to
    // reach a 4-byte boundary.
    if (reinterpret_cast<uintptr_t>(pCtx->psDestination) % 4 != 0) {
        const uint16_t zero = 0;
        std::memcpy(pCtx->psDestination++, &zero, 2);
    }
}

void qvEncodeVLCLumaBlock_KSXD_16s(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,
                                   int32_t* pDCPrediction)
{
    qv_encode_luma_block_ksxd_16s_namespace::impl::p(pCtx, psBlock, numLevels, pDCPrediction);
}

void qvEncodeVLCChromaBlock_KSXD_16s(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,
                                     int32_t* pDCPrediction)
{
    qv_encode_chroma_block_ksxd_16s_namespace::impl::p(pCtx, psBlock, numLevels, pDCPrediction);
}
