// The SSE2 rows of the block VLC coding. One unit holds an instruction set's
// rows: its name gives them their compiler options.

#include "qv_codec/vlc/asm/qv_codec_vlc_skeleton.h"
#include "qv_codec/vlc/asm/qv_codec_vlc_mpeg2_ac_skeleton.h"
#include "qv_codec/vlc/asm/qv_codec_vlc_mpeg2_skeleton.h"

// Four bytes loaded at once when a vector compare finds no 0xFF among them.
void qv_decode_chroma_block_jpeg_16s_sse2_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                              QV_DECODE_VLC_CONTEXT* pCtx)
{
    decode_block<jpeg_refill, false>(psBlock, pNumLevels, pDCPrediction, pCtx);
}

void qv_decode_luma_block_jpeg_16s_sse2_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                            QV_DECODE_VLC_CONTEXT* pCtx)
{
    decode_block<jpeg_refill, true>(psBlock, pNumLevels, pDCPrediction, pCtx);
}

// 32-bit groups loaded at once and put into stream order with one shuffle.
void qv_decode_chroma_block_ksxd_16s_sse2_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                              QV_DECODE_VLC_CONTEXT* pCtx)
{
    decode_block<ksxd_refill, false>(psBlock, pNumLevels, pDCPrediction, pCtx);
}

void qv_decode_luma_block_ksxd_16s_sse2_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                            QV_DECODE_VLC_CONTEXT* pCtx)
{
    decode_block<ksxd_refill, true>(psBlock, pNumLevels, pDCPrediction, pCtx);
}

// Table B-15, the cache in registers for the whole block, 32-bit refills.
namespace {
namespace decode_vlc_block_ac_values_table1_mpeg2_16s {
constexpr AcDecodeTable vlcDecTable1Mpeg2 = ac_decode_table();
} // namespace decode_vlc_block_ac_values_table1_mpeg2_16s
} // namespace

void qv_decode_vlc_block_ac_values_table1_mpeg2_16s_sse2_asm(int16_t* psBlock, uint32_t* pNumLevels,
                                                             QV_DECODE_VLC_CONTEXT* pCtx,
                                                             const uint8_t* pReorderTable)
{
    using namespace decode_vlc_block_ac_values_table1_mpeg2_16s;
    decode_ac_block(vlcDecTable1Mpeg2, psBlock, pNumLevels, pCtx, pReorderTable);
}

// The non-zero coefficients found with vector compares, each code written with
// its value bits.
void qv_encode_chroma_block_ksxd_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,
                                              int32_t* pDCPrediction)
{
    encode_block<Stream::ksxd, false>(pCtx, psBlock, numLevels, pDCPrediction);
}

void qv_encode_luma_block_ksxd_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,
                                            int32_t* pDCPrediction)
{
    encode_block<Stream::ksxd, true>(pCtx, psBlock, numLevels, pDCPrediction);
}

// One pass over the scan up to numLevels, the cache in registers, one lookup a
// code.
namespace {
namespace encode_vlc_block_ac_values_table1_mpeg2_16s {
constexpr AcEncodeTable kAcCodes = ac_encode_table();
} // namespace encode_vlc_block_ac_values_table1_mpeg2_16s
} // namespace

void qv_encode_vlc_block_ac_values_table1_mpeg2_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                             uint32_t numLevels, const uint8_t* pReorderTable)
{
    using namespace encode_vlc_block_ac_values_table1_mpeg2_16s;
    encode_ac_scan(kAcCodes, pCtx, psBlock, numLevels < 64 ? numLevels : 64, pReorderTable);
}

// The non-zero coefficients found with vector compares, each code written with
// its value bits; 4 bytes (and their stuffing) each time the cache empties.
void qv_encode_vlc_chroma_block_jpeg_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                  uint32_t numLevels, int32_t* pDCPrediction)
{
    encode_block<Stream::jpeg, false>(pCtx, psBlock, numLevels, pDCPrediction);
}

void qv_encode_vlc_luma_block_jpeg_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,
                                                int32_t* pDCPrediction)
{
    encode_block<Stream::jpeg, true>(pCtx, psBlock, numLevels, pDCPrediction);
}

// One step a differential; the cache may be left full.
void qv_encode_vlc_chroma_dc_value_mpeg2_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, int32_t* pDcPredictor,
                                                      const int16_t* psDcValue)
{
    encode_dc_mpeg2<false>(pCtx, pDcPredictor, psDcValue);
}

void qv_encode_vlc_luma_dc_value_mpeg2_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, int32_t* pDcPredictor,
                                                    const int16_t* psDcValue)
{
    encode_dc_mpeg2<true>(pCtx, pDcPredictor, psDcValue);
}
