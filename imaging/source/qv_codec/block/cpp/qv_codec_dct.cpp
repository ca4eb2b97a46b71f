// Entry points of the forward transforms.
#include "qv_codec/qv_codec.h"
#include "qv_codec/block/qv_codec_block_families.h"

// Passes each public call, arguments unchanged, to the kernel pointer of the matching family.
void qvDo8x8DCT_16s(int16_t* psBlocks, uint32_t numBlocks)
{
    qv_do_8x8_dct_16s_namespace::impl::p(psBlocks, numBlocks);
}

void qvDo8x8DCTScale_16s(int16_t* psBlocks, uint32_t numBlocks)
{
    qv_do_8x8_dct_scale_16s_namespace::impl::p(psBlocks, numBlocks);
}

// bitDepthMinus8 is 0 for 8-bit samples and 2 for 10-bit ones.
void qvDo8x8DCTScale15_16s(int16_t* psBlocks, uint32_t numBlocks, uint32_t bitDepthMinus8)
{
    qv_do_8x8_dct_scale15_16s_namespace::impl::p(psBlocks, numBlocks, bitDepthMinus8);
}

// One block per call, and the source is left alone, unlike the in-place calls above.
void qvDo2x4x8DCTScale_DV_16s(int16_t* psDestinationBlock, const int16_t* psSourceBlock)
{
    qv_do_2x4x8_dct_scale_dv_16s_namespace::impl::p(psDestinationBlock, psSourceBlock);
}
