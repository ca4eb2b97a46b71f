// Reference KSXD block encoders: the luma and chroma rows and their AC routine.
#include "qv_codec/vlc/qv_codec_vlc_reference_core.h"
#include "qv_codec/vlc/qv_codec_vlc_rows.h"

using namespace QuovantSoftware::codec;
using namespace QuovantSoftware::codec::vlc;

void qv_encode_block_ksxd_16s_reference(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,
                                            const QV_VLC_AC_ENCODE_ITEM* vlcTable)
{
    encode_ac<ksxd_check_space_available>(pCtx, psBlock, numLevels, vlcTable);
}

void qv_encode_luma_block_ksxd_16s_reference(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                 uint32_t numLevels, int32_t* pDCPrediction)
{
    encode_dc<ksxd_check_space_available, true>(pCtx, psBlock, pDCPrediction);
    qv_encode_block_ksxd_16s_reference(pCtx, psBlock, numLevels, jpeg_encode::vlcLumaACTable.data());
}

void qv_encode_chroma_block_ksxd_16s_reference(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                   uint32_t numLevels, int32_t* pDCPrediction)
{
    encode_dc<ksxd_check_space_available, false>(pCtx, psBlock, pDCPrediction);
    qv_encode_block_ksxd_16s_reference(pCtx, psBlock, numLevels, jpeg_encode::vlcChromaACTable.data());
}
