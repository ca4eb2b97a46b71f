// Row qv_decode_ac_dv_16s_sse2_asm: the register-resident loop of
// qv_dv_ac_decoder_loop.h with plain shifts and masks. The code has no
// lane-parallel work: this row is the loop of the x86-64 baseline.
#include "qv_dv_ac_decoder_loop.h"

namespace {

struct ShiftOps {
    static bool escape(uint64_t acc) { return (acc >> 57) == 0x7F; }
    static uint32_t index1(uint64_t acc) { return static_cast<uint32_t>(acc >> 51) & 511; }
    static uint32_t escape_amp(uint64_t acc) { return static_cast<uint32_t>(acc >> 49) & 0xFF; }
};

} // namespace

QuovantSoftware::eDVDecodeStatus qv_decode_ac_dv_16s_sse2_asm(QuovantSoftware::DV_BLOCK_CONTEXT* pBlock,
                                                              QuovantSoftware::DV_STREAM_CONTEXT* pStream)
{
    return decode_ac<ShiftOps>(pBlock, pStream);
}
