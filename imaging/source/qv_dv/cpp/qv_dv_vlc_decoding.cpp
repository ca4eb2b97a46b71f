// The variable-length decoding of one video segment: block headers, the AC
// codes and the redistribution of overflow bits, first inside each
// macroblock, then over the whole segment. All state lives on the stack.
#include "qv_dv/qv_dv_block_decoding.h"
#include "qv_dv/qv_dv_block_families.h"
#include "qv_dv/qv_dv_segment_rows.h"

namespace QuovantSoftware {

eDVDecodeStatus qvDecodeACBlock_DV_16s(DV_BLOCK_CONTEXT* pBlock, DV_STREAM_CONTEXT* pStream)
{
    return qv_decode_ac_dv_16s_namespace::impl::p(pBlock, pStream);
}

eDVDecodeStatus qv_decode_block_dv_16s_reference(DV_BLOCK_CONTEXT* pBlock, DV_STREAM_CONTEXT* pStream)
{
    return dv_start_block(pBlock, pStream, false, qvDecodeACBlock_DV_16s);
}

} // namespace QuovantSoftware

// Row 0 of qv_decode_segment_vlc_dv_16s: the walk with the contexts through
// row 0 of the AC decoder.
void qv_decode_segment_vlc_dv_16s_reference(int16_t* psMCU, uint32_t* pNumLevels, const uint8_t* pSegment,
                                            uint32_t kind)
{
    dv_decode_segment_walk(dv_segment_layout(kind), psMCU, pNumLevels, pSegment, qv_decode_ac_dv_16s_reference);
}

namespace QuovantSoftware {

void qvDecodeMCUVLC_DV_16s(int16_t* psMCU, uint32_t* pNumLevels, const DIF_VIDEO_BLOCK* pSegment)
{
    qv_decode_segment_vlc_dv_16s_namespace::impl::p(psMCU, pNumLevels, reinterpret_cast<const uint8_t*>(pSegment),
                                                    kDvSegment25);
}

void qvDecodeMCUVLC_DVCPRO50_16s(int16_t* psMCU, uint32_t* pNumLevels, const DIF_VIDEO_BLOCK* pSegment)
{
    qv_decode_segment_vlc_dv_16s_namespace::impl::p(psMCU, pNumLevels, reinterpret_cast<const uint8_t*>(pSegment),
                                                    kDvSegment50);
}

void qvDecodeMCUVLC_DVCPRO100_16s(int16_t* psMCU, uint32_t* pNumLevels, const DIF_VIDEO_BLOCK* pSegment)
{
    qv_decode_segment_vlc_dv_16s_namespace::impl::p(psMCU, pNumLevels, reinterpret_cast<const uint8_t*>(pSegment),
                                                    kDvSegment100);
}

} // namespace QuovantSoftware
