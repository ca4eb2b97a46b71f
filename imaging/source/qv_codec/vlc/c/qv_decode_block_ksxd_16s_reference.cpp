// Reference KSXD block decoders: the luma and chroma rows and their AC routine.
#include "qv_codec/vlc/qv_codec_vlc_reference_core.h"
#include "qv_codec/vlc/qv_codec_vlc_rows.h"

using namespace QuovantSoftware::codec::vlc;

// Both block rows below hand this routine to decode_block by name, so the reference path stays on
// the plain AC loop and makes no use of the dispatched variants.
void qv_decode_block_ksxd_16s_reference(int16_t* psBlock, uint32_t* pNumLevels, QV_DECODE_VLC_CONTEXT* pCtx,
                                        const QV_VLC_AC_DECODE_ITEM_8U* pVlcTable)
{
    decode_ac<ksxd_check_bits_available>(psBlock, pNumLevels, pCtx, pVlcTable);
}

void qv_decode_luma_block_ksxd_16s_reference(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                             QV_DECODE_VLC_CONTEXT* pCtx)
{
    // The bool is all that sets luma apart from chroma here. The refill routine and the AC routine
    // are the same, so a change to either reaches both rows.
    decode_block<ksxd_check_bits_available, true>(psBlock, pNumLevels, pDCPrediction, pCtx,
                                                  qv_decode_block_ksxd_16s_reference);
}

void qv_decode_chroma_block_ksxd_16s_reference(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                               QV_DECODE_VLC_CONTEXT* pCtx)
{
    decode_block<ksxd_check_bits_available, false>(psBlock, pNumLevels, pDCPrediction, pCtx,
                                                   qv_decode_block_ksxd_16s_reference);
}
