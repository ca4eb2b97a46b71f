// Row qv_encode_vlc_block_ac_values_table1_mpeg2_16s_sse2_asm: the block
// gathered into scan order, its non-zero coefficients found by vector
// compares, only those coded. Positions from numLevels on are not coded.
#include "qv_codec/asm/qv_codec_vlc_mpeg2_ac_skeleton.h"

#include <emmintrin.h>

namespace {
// Codes the AC values of one block by building a 64-bit mask of its non-zero coefficients in scan
// order and handing it, with the scanned values, to encode_ac_nonzero.
constexpr AcEncodeTable kAcCodes = ac_encode_table();
}

void qv_encode_vlc_block_ac_values_table1_mpeg2_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                             uint32_t numLevels, const uint8_t* pReorderTable)
{
    uint64_t mask = 0;
    alignas(16) int16_t scanned[64];
    if (numLevels > 1) {
        for (int k = 0; k < 64; ++k)
            scanned[k] = psBlock[pReorderTable[k]];
        const __m128i zero = _mm_setzero_si128();
        for (int i = 0; i < 64; i += 16) {
            const __m128i a = _mm_cmpeq_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(scanned + i)), zero);
            const __m128i b = _mm_cmpeq_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(scanned + i + 8)), zero);
            // Signed saturation keeps the compare results 0 and -1 intact, so movemask yields one
            // bit a coefficient, set where it is zero.
            const uint32_t zeros = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
            mask |= static_cast<uint64_t>(~zeros & 0xFFFF) << i;
        }
        // Shifting by 64 is undefined, so 64 levels or more take the full mask. With numLevels 5
        // coded is 0x1F, and dropping bit 0, the DC, leaves 0x1E.
        const uint64_t coded = numLevels >= 64 ? ~uint64_t{0} : (uint64_t{1} << numLevels) - 1;
        mask &= coded & ~uint64_t{1};
    }
    encode_ac_nonzero(kAcCodes, pCtx, mask, scanned);
}
