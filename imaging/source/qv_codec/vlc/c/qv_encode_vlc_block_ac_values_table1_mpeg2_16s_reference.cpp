// Reference MPEG-2 intra AC encoder, Table B-15 with the 24-bit escape.
#include "qv_codec/qv_codec_vlc_bits.h"
#include "qv_codec/vlc/qv_codec_vlc_rows.h"

using namespace QuovantSoftware::codec;
using namespace QuovantSoftware::codec::vlc;

namespace {
// The cache is emptied on the Part's margin (24 free bits before a code, 4
// before end of block); the bits then always fit.
inline void put(QV_ENCODE_VLC_CONTEXT* pCtx, uint32_t bits, uint32_t n)
{
    pCtx->numBits -= n;
    pCtx->readyBits |= static_cast<uint64_t>(bits) << pCtx->numBits;
}
} // namespace

void qv_encode_vlc_block_ac_values_table1_mpeg2_16s_reference(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                              uint32_t numLevels, const uint8_t* pReorderTable)
{
    uint32_t run = 0;
    for (uint32_t k = 1; k < numLevels && k < 64; ++k) {
        const int16_t v = psBlock[pReorderTable[k]];
        if (v == 0) {
            ++run;
            continue;
        }
        const uint16_t a = static_cast<uint16_t>(v < 0 ? -v : v);
        mpeg2_check_space_available(pCtx, 24);
        if (a > mpeg2_encode::vlcMaxAmpOnRunTable[run]) {
            put(pCtx, mpeg2_tables::kEscapeCode << 18 | run << 12 | (static_cast<uint32_t>(v) & 4095), 24);
        } else {
            const ENCODE_ELEMENT e = mpeg2_encode::vlcEncTable[run][a];
            put(pCtx, static_cast<uint16_t>(e.code) | (v < 0 ? 1u : 0u),
                                                  e.codeLength);
        }
        run = 0;
    }
    mpeg2_check_space_available(pCtx, 4);
    put(pCtx, 0b0110, 4);
}
