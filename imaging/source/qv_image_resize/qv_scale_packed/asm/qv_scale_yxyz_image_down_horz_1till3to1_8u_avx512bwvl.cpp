// Packed 4:2:2 area reduction from 1:1 to 3:1, AVX-512 row: the records
// re-laid so that one 512-bit load serves pairs k, k + 4, k + 8 and k + 12 of
// a block of 16, 32 pixels a step (streamed when the row is at a 64-byte
// boundary); then 8-pixel steps and the recurrence finish the row.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_yxyz_1till3to1_wide_body.h"

uint32_t qv_scale_yxyz_row_down_horz_1till3to1_8u_avx512bwvl_asm(uint16_t* pDst, const uint8_t*& pSrc,
                                                                 uint32_t srcWidth, uint32_t count,
                                                                 const int8_t* pSrcInc, const sse3s::const_t* pTable)
{
    return qv_till3_packed::reduce_blocks<qv_till3_packed::V512>(pDst, pSrc, srcWidth, count, pSrcInc, pTable);
}

QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_down_horz_1till3to1_8u_avx512bwvl_asm)
{
    qv_till3_packed::reduce_image<16, avx512bw::RepackConstants>(pDestination, pSource,
                                                                 qv_scale_yxyz_row_down_horz_1till3to1_8u_avx512bwvl_asm);
}
