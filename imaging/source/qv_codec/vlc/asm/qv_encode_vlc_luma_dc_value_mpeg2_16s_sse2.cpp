// Row qv_encode_vlc_luma_dc_value_mpeg2_16s_sse2_asm: one step a
// differential; the cache may be left full.
#include "qv_codec/vlc/asm/qv_codec_vlc_mpeg2_skeleton.h"

void qv_encode_vlc_luma_dc_value_mpeg2_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, int32_t* pDcPredictor,
                                                const int16_t* psDcValue)
{
    encode_dc_mpeg2<true>(pCtx, pDcPredictor, psDcValue);
}
