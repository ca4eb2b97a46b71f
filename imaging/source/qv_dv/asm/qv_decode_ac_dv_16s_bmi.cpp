// Rows qv_decode_ac_dv_16s_bmi_asm and qv_decode_segment_vlc_dv_16s_bmi_asm:
// the loop of qv_dv_ac_decoder_loop.h with the escape told by the leading ones (LZCNT of the inverted window)
// and the window's fields cut with BEXTR.
#include "qv_dv_ac_decoder_loop.h"

#include <immintrin.h>

namespace {

struct BmiOps {
    static bool escape(uint64_t acc) { return _lzcnt_u64(~acc) >= 7; }
    static uint32_t index1(uint64_t acc) { return static_cast<uint32_t>(_bextr_u64(acc, 51, 9)); }
    static uint32_t escape_amp(uint64_t acc) { return static_cast<uint32_t>(_bextr_u64(acc, 49, 8)); }
};

} // namespace

QuovantSoftware::eDVDecodeStatus qv_decode_ac_dv_16s_bmi_asm(QuovantSoftware::DV_BLOCK_CONTEXT* pBlock,
                                                             QuovantSoftware::DV_STREAM_CONTEXT* pStream)
{
    return decode_ac<BmiOps>(pBlock, pStream);
}

void qv_decode_segment_vlc_dv_16s_bmi_asm(int16_t* psMCU, uint32_t* pNumLevels, const uint8_t* pSegment,
                                          uint32_t kind)
{
    decode_segment<BmiOps>(psMCU, pNumLevels, pSegment, kind);
}
