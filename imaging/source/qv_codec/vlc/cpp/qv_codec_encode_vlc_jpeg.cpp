// JPEG block encoding: stream functions, entry points and the stream join.
#include "qv_codec/qv_codec_vlc.h"
#include "qv_codec/qv_codec_vlc_bits.h"
#include "qv_codec/vlc/qv_codec_vlc_families.h"

#include <cstdint>
#include <cstring>

using namespace QuovantSoftware::codec::vlc;

void qvInitVLCEncoding_JPEG(QV_ENCODE_VLC_CONTEXT* pCtx, uint8_t* pbBuffer)
{
    pCtx->pbDestination = pCtx->pbDestinationBeginning = pbBuffer;
    pCtx->readyBits = 0;
    // numBits counts the free bits of the 64-bit cache, which fills from the top, so 64 means
    // empty.
    pCtx->numBits = 64;
}

void qvRefreshVCLEncoding_JPEG(QV_ENCODE_VLC_CONTEXT* pCtx)
{
    // At 56 or fewer free bits at least one whole byte is waiting. With 40 free, three bytes go
    // out and the count returns to 64.
    while (pCtx->numBits <= 56) {
        jpeg_save_byte(pCtx, static_cast<uint32_t>(pCtx->readyBits >> 56));
        pCtx->readyBits <<= 8;
        pCtx->numBits += 8;
    }
    // The partial byte is shown, unstuffed, and overwritten later.
    if (pCtx->numBits < 64)
        *pCtx->pbDestination = static_cast<uint8_t>(pCtx->readyBits >> 56);
}

// Unlike the refresh, this also writes the partial byte for good and leaves the cache empty.
void qvFlushVLCEncoding_JPEG(QV_ENCODE_VLC_CONTEXT* pCtx)
{
    while (pCtx->numBits < 64) {
        jpeg_save_byte(pCtx, static_cast<uint32_t>(pCtx->readyBits >> 56));
        pCtx->readyBits <<= 8;
        // With 61 free bits, 3 are held; they go out as the top of one byte, and the cap turns 69
        // back into 64.
        pCtx->numBits = pCtx->numBits + 8 > 64 ? 64 : pCtx->numBits + 8;
    }
    // Between 8 and 11 zero bytes follow the data. The buffer needs that room, and pbDestination
    // moves past them.
    const size_t n = 8 + reinterpret_cast<uintptr_t>(pCtx->pbDestination) % 4;
    std::memset(pCtx->pbDestination, 0, n);
    pCtx->pbDestination += n;
}

void qvEncodeVLCLumaBlock_JPEG_16s(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,
                                   int32_t* pDCPrediction)
{
    qv_encode_vlc_luma_block_jpeg_16s_namespace::impl::p(pCtx, psBlock, numLevels, pDCPrediction);
}

void qvEncodeVLCChromaBlock_JPEG_16s(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,
                                     int32_t* pDCPrediction)
{
    qv_encode_vlc_chroma_block_jpeg_16s_namespace::impl::p(pCtx, psBlock, numLevels, pDCPrediction);
}

// Byte-aligned streams are copied here; only a partly filled first byte
// goes to the family.
void qvCopyBitStream_JPEG(uint8_t** ppDst, uint32_t* pFirstDstByteFreeBitsRight, const uint8_t* pSrc, size_t srcSize,
                          uint32_t lastSrcByteValidBitsLeft)
{
    const uint32_t f = *pFirstDstByteFreeBitsRight;
    // Free counts 1 to 7 need every byte shifted, which can create or remove 0xFF bytes and so
    // changes the stuffing.
    if (f % 8 != 0) {
        qv_copy_bit_stream_jpeg_namespace::impl::p(ppDst, pFirstDstByteFreeBitsRight, pSrc, srcSize,
                                                   lastSrcByteValidBitsLeft);
        return;
    }
    // With 0 free bits the current byte is full and copying starts at the next one; with 8 it is
    // empty and gets overwritten.
    uint8_t* dst = *ppDst + (f == 0 ? 1 : 0);
    // Bytes keep their alignment, so the source's stuffing stays valid and a plain copy will do.
    // Afterwards ppDst points at the last byte written, not past it: 3 valid bits there leave 5
    // free.
    std::memcpy(dst, pSrc, srcSize);
    *ppDst = dst + srcSize - 1;
    *pFirstDstByteFreeBitsRight = 8 - lastSrcByteValidBitsLeft;
}
