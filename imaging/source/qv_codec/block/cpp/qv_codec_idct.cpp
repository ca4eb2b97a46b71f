// Entry points of the inverse transforms.
#include "qv_codec/qv_codec.h"
#include "qv_codec/block/qv_codec_block_families.h"

// Passes each public inverse call unchanged to the kernel pointer of its family, so any
// precondition is the kernel's.
void qvDo8x8IDCT_16s(const QV_IDCT_MCU* pMCU)
{
    qv_do_8x8_idct_16s_namespace::impl::p(pMCU);
}

void qvDo8x8IDCTScaled4Bits_16s(const QV_IDCT_MCU* pMCU)
{
    qv_do_8x8_idct_scaled_4_bits_16s_namespace::impl::p(pMCU);
}

void qvDo8x8IDCTScaled15_16s(const QV_IDCT_MCU* pMCU)
{
    qv_do_8x8_idct_scaled15_16s_namespace::impl::p(pMCU);
}

// numLevels steers the choice of path, so a count that is too low drops coefficients.
void qvDo8x8IDCTBlock_16s(int16_t* psBlock, uint32_t numLevels)
{
    qv_do_8x8_idct_block_16s_namespace::impl::p(psBlock, numLevels);
}

void qvDo2x4x8IDCTBlock_DV_16s(int16_t* psBlock, uint32_t numLevels)
{
    qv_do_2x4x8_idct_block_dv_16s_namespace::impl::p(psBlock, numLevels);
}
