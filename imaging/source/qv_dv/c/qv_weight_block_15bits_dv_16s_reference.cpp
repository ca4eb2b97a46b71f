// Row 0 of qv_weight_block_15bits_dv_16s and of its DVCPRO100 twin: every
// coefficient times its Q15 weight, rounded, and the largest AC magnitude.
#include "qv_dv/qv_dv_encode_rows.h"

using namespace QuovantSoftware;

namespace {

uint32_t weight(int16_t* b, const int16_t* w)
{
    uint32_t maxAC = 0;
    for (int p = 0; p < 64; ++p) {
        const auto v = static_cast<int16_t>((int32_t{b[p]} * w[p] + 16384) >> 15);
        b[p] = v;
        const uint32_t m = static_cast<uint32_t>(v < 0 ? -int32_t{v} : int32_t{v});
        if (p != 0 && m > maxAC)
            maxAC = m;
    }
    return maxAC;
}

} // namespace

void qv_weight_block_15bits_dv_16s_reference(int16_t* psBlock, uint32_t* pMaxAbsACLevel, uint32_t mode)
{
    *pMaxAbsACLevel = weight(psBlock, DVWeightingTable[mode & 1]);
}

void qv_weight_block_15bits_dv100_16s_reference(int16_t* psBlocks, uint32_t* pMaxAbsACLevels,
                                                eDV100WeightingType type, uint32_t numBlocks)
{
    for (uint32_t k = 0; k < numBlocks; ++k)
        pMaxAbsACLevels[k] = weight(psBlocks + 64 * k, DV100WeightTable[type & 3]);
}
