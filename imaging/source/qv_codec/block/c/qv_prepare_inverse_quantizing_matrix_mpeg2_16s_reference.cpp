// Row 0 of qv_prepare_inverse_quantizing_matrix_mpeg2_16s: 16 times the intra factors.
#include "qv_codec/qv_codec_block_constants.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_prepare_inverse_quantizing_matrix_mpeg2_16s_reference(int16_t* psMatrix, const int16_t* psUserMatrix,
                                                              uint32_t intra_dc_precision, uint32_t quantiser_scale)
{
    // MPEG-2 fixes the intra DC multiplier by precision; the matrix's own
    // entry 0 is never used.
    psMatrix[0] = static_cast<int16_t>(16 << (3 - intra_dc_precision));
    for (int i = 1; i < 64; ++i) {
        const uint32_t m = psUserMatrix ? static_cast<uint16_t>(psUserMatrix[i])
                                        : QuovantSoftware::codec::DefaultQuantizingMaxtrix[i];
        psMatrix[i] = static_cast<int16_t>(static_cast<uint16_t>(m * quantiser_scale));
    }
}
