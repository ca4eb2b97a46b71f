// Row 0 of qv_encode_ac_vlc_dv_16s: the AC codes of one block after its
// header, the end of block, and the area's state. An overflowed area is
// stored whole and turned into the reader of its overflow, which begins at
// the first byte after the area (areas are whole 16-bit units).
#include "qv_dv/qv_dv_dif.h"
#include "qv_dv/qv_dv_encode_rows.h"
#include "qv_dv/qv_dv_tables.h"

using namespace QuovantSoftware;

eDVEncodeStatus qv_encode_ac_vlc_dv_16s_reference(DV_STREAM_ENC_CONTEXT* s, const DV_BLOCK_ENC_CONTEXT* b)
{
    const int16_t* block = b->psBlock;
    uint32_t run = 0;
    for (uint32_t i = 1; i < b->numLevels; ++i) {
        const int32_t v = block[DVReorderTable[0][i]];
        if (v == 0) {
            ++run;
            continue;
        }
        const uint32_t sign = v < 0 ? 1 : 0;
        uint32_t m = static_cast<uint32_t>(v < 0 ? -v : v);
        if (m > DV_MAX_ENCODE_AMP)
            m = DV_MAX_ENCODE_AMP;
        if (m <= DVMaxAmp[run]) {
            const DV_ENCODE_ELEMENT& e = DVRunAmpCodes[m][run];
            PutBits(s, e.code | sign, e.length);
        } else {
            if (run != 0)
                PutBits(s, DVRunCodes[run].code, DVRunCodes[run].length);
            if (m > 22) {
                PutBits(s, 0xFE00u | (m << 1) | sign, 16);
            } else {
                const DV_ENCODE_ELEMENT& e = DVRunAmpCodes[m][0];
                PutBits(s, e.code | sign, e.length);
            }
        }
        run = 0;
    }
    PutBits(s, DV_EOB_CODE, DV_EOB_CODE_SIZE);
    if (s->numAvailableBits > 0)
        return DV_ENCODE_STREAM_NOT_FULL;
    qvStoreReadyBits_DV(s);
    if (s->numAvailableBits == 0)
        return DV_ENCODE_STREAM_FULL_STREAM_EMPTY;
    const uint32_t overflow = static_cast<uint32_t>(-s->numAvailableBits);
    s->pbDestination -= ((overflow + 15) / 16) * 2;
    s->readyBits = 0;
    s->numReadyBits = 0;
    s->numAvailableBits = static_cast<int16_t>(overflow);
    return DV_ENCODE_STREAM_FULL;
}
