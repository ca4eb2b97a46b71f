// The AVX-512 VBMI rows of the BGRX to 4:2:0 (I420, NV12) conversions. One unit holds an
// instruction set's rows: its name gives them their compiler options.
// GCC 12 takes the undefined first operand its own 512-bit intrinsics
// start from for an uninitialised read.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "qv_bgrx_to_420_ops.h"

// BGRX to I420 and NV12, AVX-512 VBMI rows (permuted luma).
void qv_convert_bgrx_to_i420_8u_avx512vbmi_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint8_t* block = qv_get_bgr_to_yuv_constants_avx2_asm(&pDestination->format);
    to_420_kernel<avx512vbmi_vectors, false>::convert(pDestination, pSource, block);
}

void qv_convert_bgrx_to_nv12_8u_avx512vbmi_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint8_t* block = qv_get_bgr_to_yuv_constants_avx2_asm(&pDestination->format);
    to_420_kernel<avx512vbmi_vectors, true>::convert(pDestination, pSource, block);
}
