// Row qv_weight_block_15bits_dv100_16s_sse41_asm (qv_dv_weight_loop.h).
#include "qv_dv/qv_dv_encode_rows.h"
#include "qv_dv_weight_loop.h"

namespace {
constexpr QuovantSoftware::dv_encode::DV100Weights kWeights = QuovantSoftware::dv_encode::make_dv100_weights();
}

void qv_weight_block_15bits_dv100_16s_sse41_asm(int16_t* psBlocks, uint32_t* pMaxAbsACLevels,
                                               QuovantSoftware::eDV100WeightingType type, uint32_t numBlocks)
{
    for (uint32_t k = 0; k < numBlocks; ++k)
        pMaxAbsACLevels[k] = qv_dv_weight::weight_block<qv_dv_weight::Isa::sse41>(psBlocks + 64 * k, kWeights.v[type & 3]);
}
