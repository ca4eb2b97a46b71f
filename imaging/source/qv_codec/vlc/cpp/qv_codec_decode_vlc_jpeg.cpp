// JPEG block decoding: stream start and entry points.
#include "qv_codec/qv_codec_vlc.h"
#include "qv_codec/qv_codec_vlc_bits.h"
#include "qv_codec/vlc/qv_codec_vlc_families.h"

using namespace QuovantSoftware::codec::vlc;

void qvInitVLCDecodingOffset_JPEG(QV_DECODE_VLC_CONTEXT* pCtx, const uint8_t* pbStream, size_t streamSize,
                                  uint32_t firstByteValidBits)
{
    // The two start functions call each other: an empty stream goes there, a non-empty one comes
    // back here with 8 valid bits, so the calls end after one hop.
    if (streamSize == 0) {
        qvInitVLCDecoding_JPEG(pCtx, pbStream, 0);
        return;
    }
    pCtx->pbSource = pbStream;
    pCtx->pbSourceEnd = pbStream + streamSize;
    pCtx->readyBits = jpeg_next_byte(pCtx);
    // 0 valid bits load one byte more, so more than 24 are always held.
    uint32_t count = firstByteValidBits;
    // Used bits of the first byte stay in the cache above numBits and are just not counted. With 3
    // valid bits the count runs 11, 19, 27 and four bytes are read; with 0 it runs 8, 16, 24, 32
    // and five are read.
    do {
        count += 8;
        pCtx->readyBits = pCtx->readyBits << 8 | jpeg_next_byte(pCtx);
    } while (count <= 24);
    pCtx->numBits = count;
}

void qvInitVLCDecoding_JPEG(QV_DECODE_VLC_CONTEXT* pCtx, const uint8_t* pbStream, size_t streamSize)
{
    if (streamSize > 0) {
        qvInitVLCDecodingOffset_JPEG(pCtx, pbStream, streamSize, 8);
        return;
    }
    // An empty stream starts with 32 zero bits marked as ready and the source already at its end.
    pCtx->pbSource = pCtx->pbSourceEnd = pbStream;
    pCtx->readyBits = 0;
    pCtx->numBits = 32;
}

void qvDecodeVLCLumaBlock_JPEG_16s(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                   QV_DECODE_VLC_CONTEXT* pCtx)
{
    qv_decode_luma_block_jpeg_16s_namespace::impl::p(psBlock, pNumLevels, pDCPrediction, pCtx);
}

void qvDecodeVLCChromaBlock_JPEG_16s(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                     QV_DECODE_VLC_CONTEXT* pCtx)
{
    qv_decode_chroma_block_jpeg_16s_namespace::impl::p(psBlock, pNumLevels, pDCPrediction, pCtx);
}
