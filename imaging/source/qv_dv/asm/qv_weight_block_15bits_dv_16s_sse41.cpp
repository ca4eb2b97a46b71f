// Row qv_weight_block_15bits_dv_16s_sse41_asm (qv_dv_weight_loop.h).
#include "qv_dv/qv_dv_encode_rows.h"
#include "qv_dv_weight_loop.h"

namespace {
constexpr QuovantSoftware::dv_encode::Weights kWeights = QuovantSoftware::dv_encode::make_weights();
}

void qv_weight_block_15bits_dv_16s_sse41_asm(int16_t* psBlock, uint32_t* pMaxAbsACLevel, uint32_t mode)
{
    *pMaxAbsACLevel = qv_dv_weight::weight_block<qv_dv_weight::Isa::sse41>(psBlock, kWeights.v[mode & 1]);
}
