// Row qv_encode_ac_vlc_dv_16s_bmi_asm: the codes of row 0, but the block's
// non-zero scan positions are gathered into a mask without a branch and
// visited by TZCNT, so that the zeros between them, in no order a predictor
// learns, cost no mispredicted branch each; and the area's state is worked
// on in registers and stored once.
#include "qv_dv/qv_dv_dif.h"
#include "qv_dv/qv_dv_encode_rows.h"
#include "qv_dv/qv_dv_tables.h"

#include <immintrin.h>

using namespace QuovantSoftware;

namespace {
// The unit's own copies of the shared tables, as plain arrays: reading the
// inline ones (or calling std::array's accessors) would emit them here, and an
// instruction-set unit must define nothing but its row.
struct Scan {
    uint8_t at[64];
};
constexpr Scan MakeScan()
{
    Scan s{};
    for (int i = 0; i < 64; ++i)
        s.at[i] = DVReorderTable[0][i];
    return s;
}
constexpr Scan kScan = MakeScan();
constexpr dv_encode::Codes kCodes = dv_encode::kCodes;
} // namespace

eDVEncodeStatus qv_encode_ac_vlc_dv_16s_bmi_asm(DV_STREAM_ENC_CONTEXT* pStream, const DV_BLOCK_ENC_CONTEXT* b)
{
    const int16_t* block = b->psBlock;
    const uint32_t numLevels = b->numLevels < 64 ? b->numLevels : 64;
    uint64_t nonZero = 0;
    for (uint32_t i = 1; i < numLevels; ++i)
        nonZero |= uint64_t{block[kScan.at[i]] != 0} << i;
    DV_STREAM_ENC_CONTEXT w = *pStream;
    DV_STREAM_ENC_CONTEXT* s = &w;
    uint32_t last = 0;
    for (; nonZero != 0; nonZero = _blsr_u64(nonZero)) {
        const auto i = static_cast<uint32_t>(_tzcnt_u64(nonZero));
        const uint32_t run = i - last - 1;
        last = i;
        const int32_t v = block[kScan.at[i]];
        const uint32_t sign = v < 0 ? 1 : 0;
        uint32_t m = static_cast<uint32_t>(v < 0 ? -v : v);
        if (m > DV_MAX_ENCODE_AMP)
            m = DV_MAX_ENCODE_AMP;
        if (m <= kCodes.maxAmp[run]) {
            const DV_ENCODE_ELEMENT& e = kCodes.runAmp[m][run];
            PutBits(s, e.code | sign, e.length);
        } else {
            if (run != 0)
                PutBits(s, kCodes.run[run].code, kCodes.run[run].length);
            if (m > 22) {
                PutBits(s, 0xFE00u | (m << 1) | sign, 16);
            } else {
                const DV_ENCODE_ELEMENT& e = kCodes.runAmp[m][0];
                PutBits(s, e.code | sign, e.length);
            }
        }
    }
    PutBits(s, DV_EOB_CODE, DV_EOB_CODE_SIZE);
    eDVEncodeStatus status = DV_ENCODE_STREAM_NOT_FULL;
    if (s->numAvailableBits <= 0) {
        qvStoreReadyBits_DV(s);
        if (s->numAvailableBits == 0) {
            status = DV_ENCODE_STREAM_FULL_STREAM_EMPTY;
        } else {
            const uint32_t overflow = static_cast<uint32_t>(-s->numAvailableBits);
            s->pbDestination -= ((overflow + 15) / 16) * 2;
            s->readyBits = 0;
            s->numReadyBits = 0;
            s->numAvailableBits = static_cast<int16_t>(overflow);
            status = DV_ENCODE_STREAM_FULL;
        }
    }
    *pStream = w;
    return status;
}
