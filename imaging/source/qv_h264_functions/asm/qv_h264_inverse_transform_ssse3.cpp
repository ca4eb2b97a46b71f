// The SSSE3 rows of the H.264 inverse transforms (scaling or dequantising, then adding
// the residual), both coefficient widths.
// One unit holds an instruction set's rows: its name gives them their compiler options.

#include "qv_h264_inverse_transform_simd.h"

void qv_inverse_quant_transform_luma_dc_block_h264_16s_sse3s_asm(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    itx::luma_dc_16s(pParams);
}
