// Entry points of the inverse quantiser and the MPEG-2 matrix.
#include "qv_codec/qv_codec.h"
#include "qv_codec/block/qv_codec_block_families.h"

// Passes both calls unchanged to the kernel pointers of their families.
void qvInverseQuantizeBlocks_16s(const QV_INVERSE_QUANTIZING_PARAMETERS* pInverseQuantizingParam)
{
    qv_inverse_quantize_blocks_16s_namespace::impl::p(pInverseQuantizingParam);
}

// In the reference a null psUserMatrix selects the default intra factors, and intra_dc_precision
// has to lie within 0 to 3.
void qvPrepareInverseQuantizingMatrix_MPEG2_16s(int16_t* psMatrix, const int16_t* psUserMatrix,
                                                uint32_t intra_dc_precision, uint32_t quantiser_scale)
{
    qv_prepare_inverse_quantizing_matrix_mpeg2_16s_namespace::impl::p(psMatrix, psUserMatrix, intra_dc_precision,
                                                                      quantiser_scale);
}
