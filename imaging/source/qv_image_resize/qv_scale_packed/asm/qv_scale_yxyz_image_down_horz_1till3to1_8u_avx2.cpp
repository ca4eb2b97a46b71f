// Packed 4:2:2 area reduction from 1:1 to 3:1, AVX2 row: the records re-laid
// so that one 256-bit load serves pairs k and k + 4 of a block of 8, 16
// pixels a step (two blocks as streaming stores when the row is at a 64-byte
// boundary); then 8-pixel steps and the recurrence finish the row.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_yxyz_1till3to1_wide_body.h"

uint32_t qv_scale_yxyz_row_down_horz_1till3to1_8u_avx2_asm(uint16_t* pDst, const uint8_t*& pSrc, uint32_t srcWidth,
                                                           uint32_t count, const int8_t* pSrcInc,
                                                           const sse3s::const_t* pTable)
{
    return qv_till3_packed::reduce_blocks<qv_till3_packed::V256>(pDst, pSrc, srcWidth, count, pSrcInc, pTable);
}

QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_down_horz_1till3to1_8u_avx2_asm)
{
    qv_till3_packed::reduce_image<8, avx2::RepackConstants>(pDestination, pSource,
                                                            qv_scale_yxyz_row_down_horz_1till3to1_8u_avx2_asm);
}
