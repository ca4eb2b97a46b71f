// Row qv_decode_segment_vlc_dv_16s_bmi2_asm: the BMI row's loop with the
// shifts by a count in any register (SHLX, SHRX). The loop that runs two
// blocks at once needs every register; with the count tied to CL it
// spills a window word onto its dependent chain.
#include "qv_dv_ac_decoder_loop.h"

#include <immintrin.h>

namespace {

struct BmiOps {
    static bool escape(uint64_t acc) { return _lzcnt_u64(~acc) >= 7; }
    static uint32_t index1(uint64_t acc) { return static_cast<uint32_t>(_bextr_u64(acc, 51, 9)); }
    static uint32_t escape_amp(uint64_t acc) { return static_cast<uint32_t>(_bextr_u64(acc, 49, 8)); }
};

} // namespace

void qv_decode_segment_vlc_dv_16s_bmi2_asm(int16_t* psMCU, uint32_t* pNumLevels, const uint8_t* pSegment,
                                           uint32_t kind)
{
    decode_segment<BmiOps>(psMCU, pNumLevels, pSegment, kind);
}
