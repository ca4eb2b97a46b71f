// MPEG-2 intra VLC: stream functions and the DC entry points.
#include "qv_codec/qv_codec_vlc.h"
#include "qv_codec/qv_codec_vlc_bits.h"
#include "qv_codec/vlc/qv_codec_vlc_families.h"

#include <cstdint>

// Bytes up to the first 4-byte boundary, so later refills load aligned words.
void qvInitVLCDecoding_MPEG2(QV_DECODE_VLC_CONTEXT* pCtx, const uint8_t* psStream, size_t streamSize)
{
    // On a null pointer or an empty stream the context is left untouched, so a fresh one is still
    // uninitialised after this call.
    if (pCtx == nullptr || psStream == nullptr || streamSize == 0)
        return;
    pCtx->pbSource = psStream;
    pCtx->pbSourceEnd = psStream + streamSize;
    pCtx->readyBits = 0;
    pCtx->numBits = 0;
    // Loads 0 to 3 bytes: an address with remainder 1 takes three, giving 24 bits, and an aligned
    // one takes none, leaving the cache empty until the first refill. A very short stream may end
    // before the boundary.
    while (reinterpret_cast<uintptr_t>(pCtx->pbSource) % 4 != 0 && pCtx->pbSource < pCtx->pbSourceEnd) {
        // Earlier bytes end up in higher bits, so codes are read from the most significant bit on.
        pCtx->readyBits = pCtx->readyBits << 8 | *pCtx->pbSource++;
        pCtx->numBits += 8;
    }
}

void qvInitVLCEncoding_MPEG2(QV_ENCODE_VLC_CONTEXT* pCtx, uint8_t* psBuffer)
{
    pCtx->pbDestination = pCtx->pbDestinationBeginning = psBuffer;
    pCtx->readyBits = 0;
    // The encoder counts free bits, 64 when empty, whereas the decoder's numBits counts bits held.
    pCtx->numBits = 64;
}

void qvFlushVLCEncoding_MPEG2(QV_ENCODE_VLC_CONTEXT* pCtx)
{
    // Bytes go out as they are, with no stuffing after 0xFF as in JPEG. The last one is filled up
    // with zero bits.
    while (pCtx->numBits < 64) {
        *pCtx->pbDestination++ = static_cast<uint8_t>(pCtx->readyBits >> 56);
        pCtx->readyBits <<= 8;
        pCtx->numBits = pCtx->numBits + 8 > 64 ? 64 : pCtx->numBits + 8;
    }
    if (reinterpret_cast<uintptr_t>(pCtx->pbDestination) % 4 != 0)
        *pCtx->pbDestination++ = 0;
}

// The predictor is read and updated through the pointer, so the caller keeps one per component and
// resets it where prediction restarts.
void qvDecodeVLCLumaDCValue_MPEG2_16s(int16_t* psDcValue, int32_t* pDcPredictor, QV_DECODE_VLC_CONTEXT* pCtx)
{
    qv_decode_vlc_luma_dc_value_mpeg2_16s_namespace::impl::p(psDcValue, pDcPredictor, pCtx);
}

void qvDecodeVLCChromaDCValue_MPEG2_16s(int16_t* psDcValue, int32_t* pDcPredictor, QV_DECODE_VLC_CONTEXT* pCtx)
{
    qv_decode_vlc_chroma_dc_value_mpeg2_16s_namespace::impl::p(psDcValue, pDcPredictor, pCtx);
}

void qvEncodeVLCLumaDCValue_MPEG2_16s(QV_ENCODE_VLC_CONTEXT* pCtx, int32_t* pDcPredictor, const int16_t* psDcValue)
{
    // The encoders take the context first, the decoders last.
    qv_encode_vlc_luma_dc_value_mpeg2_16s_namespace::impl::p(pCtx, pDcPredictor, psDcValue);
}

void qvEncodeVLCChromaDCValue_MPEG2_16s(QV_ENCODE_VLC_CONTEXT* pCtx, int32_t* pDcPredictor, const int16_t* psDcValue)
{
    qv_encode_vlc_chroma_dc_value_mpeg2_16s_namespace::impl::p(pCtx, pDcPredictor, psDcValue);
}

// The reference writes just the coefficients it finds, at the positions pReorderTable gives, so
// the block must be zeroed beforehand. Index 0 belongs to the DC value. The level count is the
// last scan position plus one, or 1 when there are no AC values.
void qvDecodeVLCBlockACValuesTable1_MPEG2_16s(int16_t* psBlock, uint32_t* pNumLevels, QV_DECODE_VLC_CONTEXT* pCtx,
                                              const uint8_t* pReorderTable)
{
    qv_decode_vlc_block_ac_values_table1_mpeg2_16s_namespace::impl::p(psBlock, pNumLevels, pCtx, pReorderTable);
}

void qvDecodeVLCBlockACValuesTable0_MPEG2_16s(int16_t* psBlock, uint32_t* pNumLevels, QV_DECODE_VLC_CONTEXT* pCtx,
                                              const uint8_t* pReorderTable)
{
    qv_decode_vlc_block_ac_values_table0_mpeg2_16s_namespace::impl::p(psBlock, pNumLevels, pCtx, pReorderTable);
}

// Scanning starts at position 1, so the DC value has to be coded first by its own function. Zeros
// after the last nonzero level are covered by the end-of-block code.
void qvEncodeVLCBlockACValuesTable1_MPEG2_16s(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,
                                              const uint8_t* pReorderTable)
{
    qv_encode_vlc_block_ac_values_table1_mpeg2_16s_namespace::impl::p(pCtx, psBlock, numLevels, pReorderTable);
}
